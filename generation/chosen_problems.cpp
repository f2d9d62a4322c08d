#include "generation/chosen_problems.h"

#include "generation/operation_rules.h"

#include <algorithm>
#include <utility>

namespace mivora {
namespace {

bool PassesOptions(Operation operation, const GenerationParameters& parameters,
                   const ProblemOptions& options, int a, int b)
{
    switch (operation) {
    case Operation::Addition:
        return options.carry == CarryRule::Any ||
               Carries(a, b) == (options.carry == CarryRule::Always);
    case Operation::Subtraction:
        return options.borrow == BorrowRule::Any ||
               Borrows(a, b) == (options.borrow == BorrowRule::Always);
    case Operation::Multiplication:
        return true;
    case Operation::Division:
        // The whole forms keep their quotient within the result range too; a division with a
        // remainder, as taught, has a dividend at least its divisor (a quotient of 1 or more).
        switch (options.division) {
        case DivisionForm::Decimal:
            return true;
        case DivisionForm::Exact:
            return a / b <= parameters.ResultLimit && a % b == 0;
        case DivisionForm::Remainder:
            return a / b <= parameters.ResultLimit && a >= b && a % b != 0;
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

std::vector<OperandPair> AcceptablePairs(Operation operation,
                                         const GenerationParameters& parameters, bool allowNegative,
                                         const ProblemOptions& options)
{
    const int values = std::max(parameters.OperandRange, 1); // ranges 0 and 1 give 0 alone
    std::vector<OperandPair> pairs;
    for (int a = 0; a < values; ++a) {
        for (int b = 0; b < values; ++b) {
            const auto left = static_cast<std::int16_t>(a);
            const auto right = static_cast<std::int16_t>(b);
            if (AnswerIfAccepted(operation, parameters, allowNegative, left, right) &&
                PassesOptions(operation, parameters, options, a, b))
                pairs.push_back({left, right});
        }
    }
    return pairs;
}

std::string AnswerUnderOptions(Operation operation, const GenerationParameters& parameters,
                               bool allowNegative, const ProblemOptions& options, OperandPair pair)
{
    if (operation == Operation::Division && options.division != DivisionForm::Decimal)
        return WholeQuotientText(pair.left / pair.right, pair.left % pair.right);
    return SpelledAnswer(
        *AnswerIfAccepted(operation, parameters, allowNegative, pair.left, pair.right));
}

std::vector<OperandPair> DrawPairs(std::vector<OperandPair> pairs, int count, bool noRepeats,
                                   RandomSource& source)
{
    std::vector<OperandPair> drawn;
    drawn.reserve(static_cast<std::size_t>(count));
    const auto size = static_cast<std::uint32_t>(pairs.size());
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
        if (!noRepeats) {
            drawn.push_back(pairs[UniformBelow(size, source)]);
            continue;
        }
        // A shuffle that stops after `count` places: each is drawn from those not yet taken.
        std::swap(pairs[i], pairs[i + UniformBelow(size - i, source)]);
        drawn.push_back(pairs[i]);
    }
    return drawn;
}

} // namespace mivora
