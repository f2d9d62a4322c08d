#pragma once

#include "generation/answer.h"
#include "generation/limits.h"
#include "generation/paper_blanks.h"
#include "generation/paper_request.h"
#include "generation/random_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace mivora {

// One problem of a composed paper.
struct ComposedProblem
{
    int number = 0; // from 1, across the whole paper
    int group = 0;  // from 0, the request's group it was drawn for
    ProblemShape shape;
    std::array<int, 3> operands{};  // a, b, c; c is 0 in two-number shapes
    AnswerValue answer;             // of the problem itself, 填空 or not
    std::optional<BlankSlot> blank; // the number a 填空 leaves out; none for 求结果

    bool operator==(const ComposedProblem&) const = default;
};

// A composed paper as data: what was asked for and the problems drawn, in paper order. Its
// texts are spelled from it (paper_spelling.h).
struct ComposedPaper
{
    PaperRequest request;
    std::vector<ComposedProblem> problems;
};

// A group has fewer different acceptable problems than it asks for (where repeats are not
// wanted, fewer than those the groups before it have not already taken), or none at all.
struct GroupRefusal
{
    int group = 0;             // from 0
    std::size_t available = 0; // the different acceptable problems left to it; 0 when none

    bool operator==(const GroupRefusal&) const = default;
};

using PaperOutcome = std::variant<ComposedPaper, GroupRefusal>;

// The problems the request asks for, over all its groups.
std::uint64_t PaperProblemCount(const PaperRequest& request);

// How many different problems a group's rules accept over its shapes.
std::uint64_t AcceptableProblemCount(const ProblemGroup& group);

// The paper the request asks for: each problem drawn uniformly from every acceptable problem
// of its group, from `source` alone (the same place in the stream gives the same paper), or the
// first group that cannot be served. A group of 0 problems is empty, never refused.
PaperOutcome ComposePaper(const PaperRequest& request, RandomSource& source);

} // namespace mivora
