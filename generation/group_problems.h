#pragma once

#include "generation/paper_request.h"
#include "generation/shape_problems.h"

#include <cstdint>
#include <vector>

namespace mivora {

// A problem as its shape and its operands.
struct ShapedProblem
{
    ProblemShape shape;
    Operands operands{};

    bool operator==(const ShapedProblem&) const = default;
};

// A problem's shape and operands in one number, to tell whether a paper holds it already.
std::uint64_t ProblemKey(const ShapedProblem& problem);

// Every problem a group's rules accept, of all its shapes, numbered from 0: the problems of
// the first shape, then those of the next. Different shapes never give the same problem, so
// the count is the sum of theirs.
class GroupProblems
{
public:
    // A shape the list names twice counts once.
    GroupProblems(const std::vector<ProblemShape>& shapes, const GroupRules& rules);

    std::uint64_t count() const { return shapeEnds_.empty() ? 0 : shapeEnds_.back(); }

    // Problem `index`, below count().
    ShapedProblem ProblemAt(std::uint64_t index) const;

    // Whether `problem` is among them.
    bool Holds(const ShapedProblem& problem) const;

    // The different shapes, in the group's order, and each one's problems.
    const std::vector<ProblemShape>& shapes() const { return shapes_; }
    const ShapeProblems& ProblemsOf(std::size_t shape) const { return byShape_[shape]; }

private:
    GroupRules rules_;
    std::vector<ProblemShape> shapes_; // different ones, in the group's order
    std::vector<ShapeProblems> byShape_;
    std::vector<std::uint64_t> shapeEnds_; // running sum of the shapes' counts
};

} // namespace mivora
