#pragma once

#include "generation/answer.h"
#include "generation/group_problems.h"

namespace mivora {

struct ComposedProblem;

// Which number of a composed problem a 填空 leaves out: an operand by its place, or the result.
enum class BlankSlot { FirstOperand, SecondOperand, ThirdOperand, Result };

// The number a 填空 leaves out, the same each time for the same problem, chosen by its own
// numbers: an operand only where the rest of the problem determines it as one whole number (for
// two numbers as BlankFor has it; for three, not where a factor 0 hides it), the result
// otherwise.
BlankSlot ChosenBlank(const ShapedProblem& problem, const AnswerValue& answer);

// What the pupil writes: the number the 填空 leaves out, or the answer where there is none.
AnswerValue SoughtAnswer(const ComposedProblem& problem);

} // namespace mivora
