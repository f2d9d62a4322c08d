#include "generation/paper_blanks.h"

#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "generation/fill_in.h"
#include "generation/group_rules_check.h"

namespace mivora {
namespace {

constexpr int ThreeNumberPlaces = 4; // a, b, c, the result

BlankSlot TwoNumberBlank(const ShapedProblem& problem, const AnswerValue& answer)
{
    // The problem alone decides, not where it stands on the paper.
    const SheetProblem alone{0, static_cast<std::int16_t>(problem.operands[0]),
                             static_cast<std::int16_t>(problem.operands[1]), answer};
    switch (BlankFor(problem.shape.first, alone)) {
    case BlankPlace::Left:
        return BlankSlot::FirstOperand;
    case BlankPlace::Right:
        return BlankSlot::SecondOperand;
    case BlankPlace::Result:
        return BlankSlot::Result;
    }
    return BlankSlot::Result;
}

// Whether a step's result tells one operand given the other, `known`. Every step but × by 0
// does: + and − always, and ÷ inside three numbers always comes out whole with a dividend
// and so a quotient above 0.
bool TellsOperand(Operation operation, int known)
{
    return operation != Operation::Multiplication || known != 0;
}

} // namespace

BlankSlot ChosenBlank(const ShapedProblem& problem, const AnswerValue& answer)
{
    const ProblemShape& shape = problem.shape;
    if (!shape.second)
        return TwoNumberBlank(problem, answer);
    const auto [a, b, c] = problem.operands;
    const int place = (a + b + c) % ThreeNumberPlaces;
    if (place == static_cast<int>(BlankSlot::Result))
        return BlankSlot::Result;
    // The step worked first, on `inner`, and the one after, on its result and `outer`.
    const bool leftFirst = shape.order == StepOrder::LeftFirst;
    const Operation firstStep = leftFirst ? shape.first : *shape.second;
    const Operation secondStep = leftFirst ? *shape.second : shape.first;
    const int innerPlace = leftFirst ? 0 : 1; // the first of the two
    const int innerLeft = problem.operands[static_cast<std::size_t>(innerPlace)];
    const int innerRight = problem.operands[static_cast<std::size_t>(innerPlace + 1)];
    const int outer = leftFirst ? c : a;
    bool told = false;
    if (place == innerPlace) {
        told = TellsOperand(firstStep, innerRight) && TellsOperand(secondStep, outer);
    } else if (place == innerPlace + 1) {
        told = TellsOperand(firstStep, innerLeft) && TellsOperand(secondStep, outer);
    } else {
        told = TellsOperand(secondStep, Worked(firstStep, innerLeft, innerRight));
    }
    return told ? static_cast<BlankSlot>(place) : BlankSlot::Result;
}

AnswerValue SoughtAnswer(const ComposedProblem& problem)
{
    if (!problem.blank || *problem.blank == BlankSlot::Result)
        return problem.answer;
    return WholeAnswer{problem.operands[static_cast<std::size_t>(*problem.blank)]};
}

} // namespace mivora
