#include "generation/step_tree_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>

namespace mivora {
namespace {

constexpr std::size_t ValueSlots = 2 * LargestNumber + 1;

std::size_t SlotOf(int value)
{
    return static_cast<std::size_t>(value + LargestNumber);
}

} // namespace

std::uint64_t StepTreeProblems::Ways::of(int value) const
{
    return value < -LargestNumber || value > LargestNumber ? 0 : ways[SlotOf(value)];
}

StepTreeProblems::StepTreeProblems(const ProblemShape& shape, const GroupRules& rules)
    : shape_(shape), rules_(rules), worked_(WorkedSteps(shape))
{
    for (const auto& [side, first] : {std::pair{&firstNumber_, true}, {&otherNumber_, false}}) {
        side->ways.assign(ValueSlots, 0);
        side->values = AllowedOperands(rules, first);
        for (const int value : side->values)
            side->ways[SlotOf(value)] = 1;
    }
    for (int turn = 0; turn < shape.steps; ++turn)
        steps_.push_back(Combined(worked_[static_cast<std::size_t>(turn)]));
    std::uint64_t total = 0;
    for (const int value : steps_.back().values) {
        total += steps_.back().of(value);
        answers_.push_back(value);
        answerEnds_.push_back(total);
    }
}

const StepTreeProblems::Ways& StepTreeProblems::SideOf(int earlier, int place) const
{
    if (earlier != NoStep)
        return steps_[static_cast<std::size_t>(earlier)];
    return place == 0 ? firstNumber_ : otherNumber_;
}

StepTreeProblems::Ways StepTreeProblems::Combined(const WorkedStep& step) const
{
    const Operation operation = OperationAt(shape_, step.place);
    const Ways& left = SideOf(step.left, step.place);
    const Ways& right = SideOf(step.right, step.place + 1);
    Ways combined;
    combined.ways.assign(ValueSlots, 0);
    for (const int x : left.values) {
        for (const int y : right.values) {
            if (const auto value = AcceptedStep(operation, x, y, rules_))
                combined.ways[SlotOf(*value)] += left.of(x) * right.of(y);
            else if (NoneAcceptedFrom(operation, x, y, false, rules_))
                break;
        }
    }
    for (int value = -LargestNumber; value <= LargestNumber; ++value)
        if (combined.ways[SlotOf(value)] > 0)
            combined.values.push_back(value);
    return combined;
}

Operands StepTreeProblems::OperandsAt(std::uint64_t index) const
{
    const auto answer = static_cast<std::size_t>(
        std::upper_bound(answerEnds_.begin(), answerEnds_.end(), index) - answerEnds_.begin());
    const std::uint64_t before = answer == 0 ? 0 : answerEnds_[answer - 1];
    Operands operands{};
    Choose(shape_.steps - 1, answers_[answer], index - before, operands);
    return operands;
}

void StepTreeProblems::ChooseSide(int earlier, int place, int value, std::uint64_t index,
                                  Operands& operands) const
{
    if (earlier == NoStep)
        operands[static_cast<std::size_t>(place)] = value; // a number gives its value one way
    else
        Choose(earlier, value, index, operands);
}

void StepTreeProblems::Choose(int turn, int value, std::uint64_t index, Operands& operands) const
{
    const WorkedStep& step = worked_[static_cast<std::size_t>(turn)];
    const Operation operation = OperationAt(shape_, step.place);
    const Ways& left = SideOf(step.left, step.place);
    const Ways& right = SideOf(step.right, step.place + 1);
    // The right sides that give `value` with x on the left: one, but for 0 times anything and
    // 0 divided by anything.
    const auto take = [&](int x, int y) {
        const auto worked = AcceptedStep(operation, x, y, rules_);
        const std::uint64_t ways = worked == value ? left.of(x) * right.of(y) : 0;
        if (index >= ways) {
            index -= ways;
            return false;
        }
        const std::uint64_t rightWays = right.of(y);
        ChooseSide(step.left, step.place, x, index / rightWays, operands);
        ChooseSide(step.right, step.place + 1, y, index % rightWays, operands);
        return true;
    };
    for (const int x : left.values) {
        const bool tight =
            operation == Operation::Multiplication || operation == Operation::Division;
        if (tight && x == 0) {
            for (const int y : right.values)
                if (take(x, y))
                    return;
            continue;
        }
        std::optional<int> y;
        switch (operation) {
        case Operation::Addition:
            y = value - x;
            break;
        case Operation::Subtraction:
            y = x - value;
            break;
        case Operation::Multiplication:
            if (value % x == 0)
                y = value / x;
            break;
        case Operation::Division: // a quotient of 0 has a dividend of 0
            if (value != 0 && x % value == 0)
                y = x / value;
            break;
        }
        if (y && *y >= -LargestNumber && *y <= LargestNumber && take(x, *y))
            return;
    }
}

} // namespace mivora
