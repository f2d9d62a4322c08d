#include "generation/group_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>
#include <array>
#include <memory>

namespace mivora {
namespace {

constexpr std::uint64_t Power(std::uint64_t base, int exponent)
{
    std::uint64_t power = 1;
    for (int time = 0; time < exponent; ++time)
        power *= base;
    return power;
}

} // namespace

std::uint64_t ProblemKey(const ShapedProblem& problem)
{
    constexpr std::uint64_t OperationValues = Operations.size();
    constexpr std::uint64_t TurnValues = MostSteps;
    constexpr std::uint64_t OperandValues = LargestNumber + 1;
    static_assert((MostSteps + 1) * Power(OperationValues * TurnValues, MostSteps) *
                      Power(OperandValues, MostNumbers) <
                  (std::uint64_t{1} << 63));
    const ProblemShape& shape = problem.shape;
    auto key = static_cast<std::uint64_t>(shape.steps);
    for (std::size_t place = 0; place < MostSteps; ++place) {
        key = key * OperationValues + static_cast<std::uint64_t>(shape.operations[place]);
        key = key * TurnValues + static_cast<std::uint64_t>(shape.turns[place]);
    }
    for (const int operand : problem.operands)
        key = key * OperandValues + static_cast<std::uint64_t>(operand);
    return key;
}

GroupProblems::GroupProblems(const std::vector<ProblemShape>& shapes, const GroupRules& rules)
    : rules_(rules)
{
    // The third operands of each second step, by operation and side: the eight shapes of
    // 两步混合运算 share four.
    constexpr std::size_t Sides = 2;
    std::array<std::shared_ptr<const ThirdOperands>, Operations.size() * Sides> thirds;
    for (const ProblemShape& shape : shapes) {
        if (std::find(shapes_.begin(), shapes_.end(), shape) != shapes_.end())
            continue;
        std::shared_ptr<const ThirdOperands> shared;
        if (shape.steps == 2) {
            const SecondStep step = SecondStepOf(shape);
            auto& slot =
                thirds[static_cast<std::size_t>(step.operation) * Sides + step.thirdOnLeft];
            if (!slot)
                slot = std::make_shared<const ThirdOperands>(step, rules);
            shared = slot;
        }
        shapes_.push_back(shape);
        byShape_.emplace_back(shape, rules, std::move(shared));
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
    return std::find(shapes_.begin(), shapes_.end(), problem.shape) != shapes_.end() &&
           AnswerIfAcceptable(problem.shape, problem.operands, rules_).has_value();
}

} // namespace mivora
