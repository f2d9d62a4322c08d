/*
 * Picks the value the pupil must write, wrapping a left-out operand as a WholeAnswer.
 */
#include "generation/problem.h"

namespace mivora {

AnswerValue SoughtAnswer(const Problem& problem)
{
    if (!problem.blank || *problem.blank == BlankSlot::Result)
        return problem.answer;
    return WholeAnswer{OperandIn(problem, *problem.blank)};
}

} // namespace mivora
