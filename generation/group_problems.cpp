#include "generation/group_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>

namespace mivora {

ProblemShape Normalized(ProblemShape shape)
{
    if (!shape.second)
        shape.order = StepOrder::LeftFirst;
    return shape;
}

GroupProblems::GroupProblems(const std::vector<ProblemShape>& shapes, const GroupRules& rules)
    : rules_(rules)
{
    for (const ProblemShape& given : shapes) {
        const ProblemShape shape = Normalized(given);
        if (std::find(shapes_.begin(), shapes_.end(), shape) != shapes_.end())
            continue;
        shapes_.push_back(shape);
        byShape_.emplace_back(shape, rules);
        shapeEnds_.push_back(count() + byShape_.back().count());
    }
}

ShapedProblem GroupProblems::ProblemAt(std::uint64_t index) const
{
    const auto shape = static_cast<std::size_t>(
        std::upper_bound(shapeEnds_.begin(), shapeEnds_.end(), index) - shapeEnds_.begin());
    const std::uint64_t before = shape == 0 ? 0 : shapeEnds_[shape - 1];
    return {shapes_[shape], byShape_[shape].OperandsAt(index - before)};
}

bool GroupProblems::Holds(const ShapedProblem& problem) const
{
    return std::find(shapes_.begin(), shapes_.end(), Normalized(problem.shape)) != shapes_.end() &&
           AnswerIfAcceptable(problem.shape, problem.operands, rules_).has_value();
}

} // namespace mivora
