/*
 * Tells whether the options affect an operation by asking for the name of its option's choice,
 * where an empty name means the default.
 */
#include "generation/problem_options.h"

#include <utility>

namespace mivora {

bool ProblemOptions::concern(Operation operation) const
{
    // noRepeats counts for every operation, even one whose option is None.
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
        // Decimal is the default here, so 小数 is never returned; Exact, at index 1, gives 只出整除.
        return division == DivisionForm::Decimal ? std::string_view()
                                                 : DivisionNames[std::size_t(division)];
    }
    return {};
}

} // namespace mivora
