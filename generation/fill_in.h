#pragma once

#include "generation/operation.h"

namespace mivora {

struct SheetProblem;

// Which number of a problem a 填空 leaves out.
enum class BlankPlace { Left, Right, Result };

// The number a 填空 leaves out, the same each time for the same problem: the first operand, the
// second or the result, by the problem's own numbers; an operand only where the rest of the
// problem determines it as one whole number (not beside a decimal quotient, a factor 0, or a
// divisor above its dividend), the result otherwise.
BlankPlace BlankFor(Operation operation, const SheetProblem& problem);

} // namespace mivora
