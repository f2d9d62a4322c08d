#include "generation/problem_options.h"

#include <utility>

namespace mivora {

bool ProblemOptions::concern(Operation operation) const
{
    return noRepeats || !choiceName(FactsOf(operation).option).empty();
}

std::string_view ProblemOptions::choiceName(OperationOption option) const
{
    switch (option) {
    case OperationOption::None:
        return {};
    case OperationOption::Carry:
        return carry == CarryRule::Any ? std::string_view() : CarryNames[std::size_t(carry)];
    case OperationOption::Borrow:
        return borrow == BorrowRule::Any ? std::string_view() : BorrowNames[std::size_t(borrow)];
    case OperationOption::DivisionForm:
        return division == DivisionForm::Decimal ? std::string_view()
                                                 : DivisionNames[std::size_t(division)];
    }
    return {};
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

} // namespace mivora
