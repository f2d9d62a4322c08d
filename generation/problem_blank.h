#pragma once

#include "generation/problem.h"

namespace mivora {

// The number a 填空 leaves out of `problem`, the same each time for the same problem and `salt`:
// the place (salt + the sum of its operands) mod (its numbers + 1), counting the result last; an
// operand only where the rest of the problem determines it as one whole number (not beside a
// decimal quotient, a factor 0, or a quotient of 0: 7÷(    )=0……7), the result otherwise. A
// paper passes 0, so that the problem alone decides; a plain sheet passes the problem's number.
BlankSlot ChosenBlank(const Problem& problem, int salt);

} // namespace mivora
