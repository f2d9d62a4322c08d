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

// A group that cannot be served: its rules accept no problem, or (where repeats are not
// wanted) fewer different ones than it asks for beside those the groups before it need,
// whatever those draw.
struct GroupRefusal
{
    int group = 0;              // from 0
    std::size_t available = 0;  // the most problems it could have beside the groups before it
    std::size_t acceptable = 0; // the different problems its rules accept

    bool operator==(const GroupRefusal&) const = default;
};

using PaperOutcome = std::variant<ComposedPaper, GroupRefusal>;

// The problems the request asks for, over all its groups.
std::uint64_t PaperProblemCount(const PaperRequest& request);

// How many different problems a group's rules accept over its shapes.
std::uint64_t AcceptableProblemCount(const ProblemGroup& group);

// The paper the request asks for, from `source` alone (the same place in the stream gives the
// same paper), or the first group that cannot be served. Each shape of a group gives its share
// of the group's problems (ShapeShares), each drawn uniformly from the shape's problems; without
// repeats, whether the paper can be composed is decided before anything is drawn, and problems
// are drawn so that every group keeps enough. A group of 0 problems is empty, never refused. A
// request of the first edition is drawn as that edition drew it.
PaperOutcome ComposePaper(const PaperRequest& request, RandomSource& source);

// Every problem of `paper`, its order kept or shuffled as its request says, numbered from 1.
void ShuffleAndNumber(ComposedPaper& paper, RandomSource& source);

} // namespace mivora
