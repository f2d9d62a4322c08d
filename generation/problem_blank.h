#pragma once

#include "generation/problem.h"
#include "generation/random_source.h"

namespace mivora {

// The number a 填空 leaves out of `problem`, the same each time for the same problem and `salt`:
// the place (salt + the sum of its operands) mod (its numbers + 1), counting the result last; an
// operand only where the rest of the problem determines it as one whole number (not beside a
// decimal quotient, a factor 0, or a quotient of 0: 7÷(    )=0……7), the result otherwise. A
// paper passes 0, so that the problem alone decides; a plain sheet passes the problem's number.
BlankSlot ChosenBlank(const Problem& problem, int salt);

// The number a 填空 leaves out of a composed paper's `problem`, drawn from `source` with every
// place alike among those it may take: the result, and each operand the rest of the problem
// determines as one whole number.
BlankSlot DrawnBlank(const Problem& problem, RandomSource& source);

} // namespace mivora
