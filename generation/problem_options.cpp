#include "generation/problem_options.h"

#include <utility>

namespace mivora {

bool ProblemOptions::concern(Operation operation) const
{
    switch (operation) {
    case Operation::Addition:
        return noRepeats || carry != CarryRule::Any;
    case Operation::Subtraction:
        return noRepeats || borrow != BorrowRule::Any;
    case Operation::Multiplication:
        return noRepeats;
    case Operation::Division:
        return noRepeats || division != DivisionForm::Decimal;
    }
    return false;
}

// The first column that carries (or borrows) takes none in from the column before it, so there
// is one somewhere exactly where some column's own digits call for it.
bool Carries(int a, int b)
{
    for (; a > 0 || b > 0; a /= 10, b /= 10) {
        if (a % 10 + b % 10 >= 10)
            return true;
    }
    return false;
}

bool Borrows(int a, int b)
{
    if (a < b)
        std::swap(a, b);
    for (; b > 0; a /= 10, b /= 10) {
        if (a % 10 < b % 10)
            return true;
    }
    return false;
}

std::string WholeQuotientText(int quotient, int remainder)
{
    std::string text = std::to_string(quotient);
    if (remainder != 0)
        text += "……" + std::to_string(remainder);
    return text;
}

} // namespace mivora
