#include "generation/problem_blank.h"

#include "generation/group_rules_check.h"

#include <array>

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

// Whether the operand at `place` is told by the rest of the problem: each step that takes it
// in, from the one worked first up to the whole problem, tells the side it stands on from the
// other side's value and its own.
bool OperandTold(const Problem& problem, int place)
{
    const ProblemShape& shape = problem.shape;
    const std::array<WorkedStep, MostSteps> worked = WorkedSteps(shape);
    std::array<int, MostSteps> values{};
    const auto valueOf = [&](int taken, int number) {
        return taken == NoStep ? problem.operands[static_cast<std::size_t>(number)]
                               : values[static_cast<std::size_t>(taken)];
    };
    for (int turn = 0; turn < shape.steps; ++turn) {
        const WorkedStep& step = worked[static_cast<std::size_t>(turn)];
        const Operation operation = OperationAt(shape, step.place);
        const int left = valueOf(step.left, step.place);
        const int right = valueOf(step.right, step.place + 1);
        const bool whole = turn == shape.steps - 1;
        if (!whole)
            values[static_cast<std::size_t>(turn)] = Worked(operation, left, right);
        if (place < step.from || place > step.to)
            continue;
        const bool onLeft = place <= step.place;
        const AnswerValue value =
            whole ? problem.answer
                  : AnswerValue{WholeAnswer{values[static_cast<std::size_t>(turn)]}};
        if (!TellsOperand(operation, onLeft, onLeft ? right : left, value))
            return false;
    }
    return true;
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
    const bool told = OperandTold(problem, place);
    return told ? static_cast<BlankSlot>(place) : BlankSlot::Result;
}

BlankSlot DrawnBlank(const Problem& problem, RandomSource& source)
{
    std::array<BlankSlot, MostNumbers + 1> places{};
    std::size_t count = 0;
    for (int place = 0; place < NumberCount(problem.shape); ++place) {
        if (OperandTold(problem, place))
            places[count++] = static_cast<BlankSlot>(place);
    }
    places[count++] = BlankSlot::Result;
    return places[static_cast<std::size_t>(DrawBelow(count, source))];
}

} // namespace mivora
