#pragma once

#include "generation/paper_request.h"
#include "generation/shape_problems.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mivora {

// A problem as its shape and its operands (c is 0 in two-number shapes).
struct ShapedProblem
{
    ProblemShape shape;
    std::array<int, 3> operands{};

    bool operator==(const ShapedProblem&) const = default;
};

// Every problem a group's rules accept, of all its shapes, numbered from 0: the problems of
// the first shape, then those of the next. Different shapes never give the same problem, so
// the count is the sum of theirs.
class GroupProblems
{
public:
    // A shape the list names twice counts once; a two-number shape's order is not looked at.
    GroupProblems(const std::vector<ProblemShape>& shapes, const GroupRules& rules);

    std::uint64_t count() const { return shapeEnds_.empty() ? 0 : shapeEnds_.back(); }

    // Problem `index`, below count().
    ShapedProblem ProblemAt(std::uint64_t index) const;

    // Whether `problem` is among them.
    bool Holds(const ShapedProblem& problem) const;

private:
    GroupRules rules_;
    std::vector<ProblemShape> shapes_; // different ones, in the group's order
    std::vector<ShapeProblems> byShape_;
    std::vector<std::uint64_t> shapeEnds_; // running sum of the shapes' counts
};

// The shape as the paper keeps it: a two-number shape is worked left to right.
ProblemShape Normalized(ProblemShape shape);

} // namespace mivora
