/*
 * Numbers all the problems a group's rules accept, across its shapes, so that one can be drawn by
 * index and recognised again. The constructor builds each different shape's problems once and
 * keeps a running sum of their counts; ProblemAt searches that sum to turn an index into a shape
 * and an index within it. Holds answers the reverse question by checking the rules directly, and
 * ProblemKey packs a problem into one integer for sets of problems already taken.
 */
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

constexpr std::uint64_t OperationValues = Operations.size();
constexpr std::uint64_t ShapeNumbers = OperationValues + OperationValues * OperationValues * 2 +
                                       Power(OperationValues, 3) * std::uint64_t{TurnOrders};

// A shape as one number below ShapeNumbers: its signs, and which step is worked when.
std::uint64_t ShapeNumber(const ProblemShape& shape)
{
    // The signs are read as digits in base 4: − then × is 1 × 4 + 2 = 6. Shapes of one step take
    // 0–3 and those of two start at 4, so with a turns[0] of 0 this one is 4 + 6 × 2 = 16.
    std::uint64_t signs = 0;
    for (int place = 0; place < shape.steps; ++place)
        signs = signs * OperationValues + static_cast<std::uint64_t>(OperationAt(shape, place));
    if (shape.steps == 1)
        return signs;
    if (shape.steps == 2)
        return OperationValues + signs * 2 + static_cast<std::uint64_t>(shape.turns[0]);
    return OperationValues + OperationValues * OperationValues * 2 + signs * TurnOrders +
           static_cast<std::uint64_t>(TurnOrderOf(shape.turns));
}

} // namespace

std::uint64_t ProblemKey(const ShapedProblem& problem)
{
    constexpr std::uint64_t OperandValues = LargestNumber + 1;
    // Keeps the key from overflowing, which could give two problems the same key. A larger
    // LargestNumber or more operations must still pass here.
    static_assert(ShapeNumbers * Power(OperandValues, MostNumbers) < (std::uint64_t{1} << 63));
    std::uint64_t key = ShapeNumber(problem.shape);
    // Each operand is a digit in base 10000, so it must lie in 0–9999. Every place of the array
    // counts, including those beyond the shape's own numbers; equal problems must hold equal
    // values there too.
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
        if (shape.steps == 2 && !CountedBySteps(shape, rules)) {
            const SecondStep step = SecondStepOf(shape);
            // Two slots for each operation: − with the third operand on the left is 1 × 2 + 1 = 3.
            auto& slot =
                thirds[static_cast<std::size_t>(step.operation) * Sides + step.thirdOnLeft];
            if (!slot)
                slot = std::make_shared<const ThirdOperands>(step, rules);
            shared = slot;
        }
        shapes_.push_back(shape);
        byShape_.emplace_back(shape, rules, std::move(shared));
        // count() still gives the end of the previous shape here, as the new end is not pushed
        // yet.
        shapeEnds_.push_back(count() + byShape_.back().count());
    }
}

// The shape is the first whose end lies above the index. With ends 5, 5, 12, index 5 goes to the
// third shape as its problem 0, and the empty second shape is skipped. An index of count() or more
// would run past the shapes.
ShapedProblem GroupProblems::ProblemAt(std::uint64_t index) const
{
    const auto shape = static_cast<std::size_t>(
        std::upper_bound(shapeEnds_.begin(), shapeEnds_.end(), index) - shapeEnds_.begin());
    const std::uint64_t before = shape == 0 ? 0 : shapeEnds_[shape - 1];
    return {shapes_[shape], byShape_[shape].OperandsAt(index - before)};
}

// DrawGroup subtracts the problems held from count(), so this must accept exactly the problems
// that ProblemAt numbers.
bool GroupProblems::Holds(const ShapedProblem& problem) const
{
    return std::find(shapes_.begin(), shapes_.end(), problem.shape) != shapes_.end() &&
           AnswerIfAcceptable(problem.shape, problem.operands, rules_).has_value();
}

} // namespace mivora
