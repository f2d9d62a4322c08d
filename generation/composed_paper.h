#pragma once

#include "generation/answer.h"
#include "generation/limits.h"
#include "generation/paper_request.h"
#include "generation/problem.h"
#include "generation/random_source.h"

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace mivora {

// A composed paper as data: what was asked for and the problems drawn, in paper order. Its
// texts are spelled from its problems (problem_spelling.h).
struct ComposedPaper
{
    PaperRequest request;
    std::vector<Problem> problems;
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
