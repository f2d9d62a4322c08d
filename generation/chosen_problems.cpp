#include "generation/chosen_problems.h"

#include "generation/operation_rules.h"

#include <algorithm>
#include <unordered_map>

namespace mivora {
namespace {

bool PassesOptions(Operation operation, const GenerationParameters& parameters,
                   const ProblemOptions& options, int a, int b)
{
    switch (FactsOf(operation).option) {
    case OperationOption::Carry:
        return options.carry == CarryRule::Any ||
               Carries(a, b) == (options.carry == CarryRule::Always);
    case OperationOption::Borrow:
        return options.borrow == BorrowRule::Any ||
               Borrows(a, b) == (options.borrow == BorrowRule::Always);
    case OperationOption::None:
        return true;
    case OperationOption::DivisionForm:
        // The whole forms keep their quotient within the result range too; a division with a
        // remainder, as taught, has a dividend at least its divisor (a quotient of 1 or more).
        switch (options.division) {
        case DivisionForm::Decimal:
            return true;
        case DivisionForm::Exact:
            return a / b <= parameters.resultLimit && a % b == 0;
        case DivisionForm::Remainder:
            return a / b <= parameters.resultLimit && a >= b && a % b != 0;
        }
        return false;
    }
    return false;
}

// A whole number below `bound` (at most DrawScale), every one as likely: draws that would favour
// the low numbers are passed over.
std::uint32_t UniformBelow(std::uint32_t bound, RandomSource& source)
{
    const std::uint32_t usable = DrawScale - DrawScale % bound;
    for (;;) {
        const std::uint32_t draw = source.NextDraw();
        if (draw < usable)
            return draw % bound;
    }
}

} // namespace

ProblemPool::ProblemPool(const SheetRequest& request) : request_(request)
{
    if (!request.options.concern(request.operation))
        return;
    const GenerationParameters& parameters = request.parameters;
    const int values = std::max(parameters.operandRange, 1); // ranges 0 and 1 give 0 alone
    for (int a = 0; a < values; ++a) {
        for (int b = 0; b < values; ++b) {
            const auto left = static_cast<std::int16_t>(a);
            const auto right = static_cast<std::int16_t>(b);
            if (AnswerIfAccepted(request.operation, parameters, request.allowNegative, left,
                                 right) &&
                PassesOptions(request.operation, parameters, request.options, a, b))
                pairs_.push_back({left, right});
        }
    }
}

AnswerValue AnswerUnderOptions(const SheetRequest& request, OperandPair pair)
{
    if (request.operation == Operation::Division &&
        request.options.division != DivisionForm::Decimal)
        return QuotientAnswer{pair.left / pair.right, pair.left % pair.right};
    return *AnswerIfAccepted(request.operation, request.parameters, request.allowNegative,
                             pair.left, pair.right);
}

std::vector<OperandPair> DrawPairs(const std::vector<OperandPair>& pairs, int count, bool noRepeats,
                                   RandomSource& source)
{
    std::vector<OperandPair> drawn;
    drawn.reserve(static_cast<std::size_t>(count));
    const auto size = static_cast<std::uint32_t>(pairs.size());
    // Without repeats: a shuffle that stops after `count` places, each drawn from those not yet
    // taken. The pool stays as it is; the few places the shuffle has moved are kept aside.
    std::unordered_map<std::uint32_t, std::uint32_t> moved; // place → the pair now there
    const auto at = [&moved](std::uint32_t place) {
        const auto found = moved.find(place);
        return found == moved.end() ? place : found->second;
    };
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
        if (!noRepeats) {
            drawn.push_back(pairs[UniformBelow(size, source)]);
            continue;
        }
        const std::uint32_t chosen = i + UniformBelow(size - i, source);
        const std::uint32_t pair = at(chosen);
        moved[chosen] = at(i);
        drawn.push_back(pairs[pair]);
    }
    return drawn;
}

} // namespace mivora
