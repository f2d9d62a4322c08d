#include "generation/problem_blank.h"

#include "generation/group_rules_check.h"

namespace mivora {
namespace {

int WholePart(const AnswerValue& value)
{
    if (const auto* whole = std::get_if<WholeAnswer>(&value))
        return whole->value;
    if (const auto* quotient = std::get_if<QuotientAnswer>(&value))
        return quotient->quotient;
    return 0;
}

// Whether a step of `operation` whose value is `value` tells the operand on its left (or its
// right), given the other one, `known`.
bool TellsOperand(Operation operation, bool left, int known, const AnswerValue& value)
{
    switch (operation) {
    case Operation::Addition:
    case Operation::Subtraction:
        return true;
    case Operation::Multiplication:
        return known != 0;
    case Operation::Division:
        return !std::holds_alternative<DecimalAnswer>(value) && (left || WholePart(value) != 0);
    }
    return false;
}

// In a three-number problem, whether the operand at `place` is told: through the step worked
// first, then through the step that takes that step's value and the remaining operand.
bool ThreeNumberOperandTold(const Problem& problem, int place)
{
    const ProblemShape& shape = problem.shape;
    const bool leftFirst = shape.order == StepOrder::LeftFirst;
    const Operation firstStep = leftFirst ? shape.first : *shape.second;
    const Operation secondStep = leftFirst ? *shape.second : shape.first;
    const int innerPlace = leftFirst ? 0 : 1; // the first of the two the first step takes
    const int innerLeft = problem.operands[static_cast<std::size_t>(innerPlace)];
    const int innerRight = problem.operands[static_cast<std::size_t>(innerPlace + 1)];
    const int outer = problem.operands[leftFirst ? 2 : 0];
    const int innerValue = Worked(firstStep, innerLeft, innerRight);
    if (place == innerPlace || place == innerPlace + 1) {
        const bool left = place == innerPlace;
        return TellsOperand(firstStep, left, left ? innerRight : innerLeft,
                            WholeAnswer{innerValue}) &&
               TellsOperand(secondStep, leftFirst, outer, problem.answer);
    }
    return TellsOperand(secondStep, !leftFirst, innerValue, problem.answer);
}

} // namespace

BlankSlot ChosenBlank(const Problem& problem, int salt)
{
    const int numbers = NumberCount(problem.shape);
    int sum = salt;
    for (int index = 0; index < numbers; ++index)
        sum += problem.operands[static_cast<std::size_t>(index)];
    const int place = sum % (numbers + 1);
    if (place == numbers)
        return BlankSlot::Result;
    const bool told = numbers == 2
                          ? TellsOperand(problem.shape.first, place == 0,
                                         problem.operands[place == 0 ? 1 : 0], problem.answer)
                          : ThreeNumberOperandTold(problem, place);
    return told ? static_cast<BlankSlot>(place) : BlankSlot::Result;
}

} // namespace mivora
