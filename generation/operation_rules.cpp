/*
 * Draws two-number problems by trial: NextProblem draws two operands and starts again until
 * AnswerIfAccepted gives an answer. UsableFirstDraws narrows the first draw to operands that can
 * still lead to a problem, which saves second draws. HasAcceptablePair and ExpectedDrawsPerProblem
 * judge the same parameters without drawing, the first by a short case analysis and the second by
 * summing over all pairs. A change to the acceptance rules must be carried into the window and the
 * case analysis, which state them separately.
 */
#include "generation/operation_rules.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace mivora {
namespace {

// The largest 16-bit value, so as an upper bound it shuts out no operand.
constexpr int NoLimit = std::numeric_limits<std::int16_t>::max();

} // namespace

std::optional<AnswerValue> AnswerIfAccepted(Operation operation,
                                            const GenerationParameters& parameters,
                                            bool allowNegative, std::int16_t a, std::int16_t b)
{
    const int limit = parameters.resultLimit;
    switch (operation) {
    case Operation::Addition: {
        const auto sum = static_cast<std::int16_t>(a + b);
        return sum <= limit ? std::optional<AnswerValue>(WholeAnswer{sum}) : std::nullopt;
    }
    case Operation::Subtraction: {
        const auto difference = static_cast<std::int16_t>(a - b);
        // Without negatives a difference of 0 is refused too: 5 − 5 passes only where they are
        // allowed.
        const bool passes = difference <= limit && (difference > 0 || allowNegative);
        return passes ? std::optional<AnswerValue>(WholeAnswer{difference}) : std::nullopt;
    }
    case Operation::Multiplication: {
        // Formed wide: above 182 × 182 a product no longer fits in 16 bits, and such a
        // product is far above any result limit anyway.
        const int product = a * b;
        return product <= limit ? std::optional<AnswerValue>(WholeAnswer{product}) : std::nullopt;
    }
    case Operation::Division:
        // Refuses 0 as a dividend as well as a divisor, so 0 ÷ 5 is never asked.
        if (a == 0 || b == 0)
            return std::nullopt;
        return AnswerValue(DecimalAnswer{static_cast<double>(a) / static_cast<double>(b)});
    }
    return std::nullopt;
}

namespace {

// Every first operand for which some second operand can pass lies in this window; attempts
// whose first draw falls outside it are passed over without looking at their second draw.
DrawWindow UsableFirstDraws(Operation operation, const GenerationParameters& parameters,
                            bool allowNegative)
{
    const int range = parameters.operandRange;
    switch (operation) {
    case Operation::Addition:
        // The second operand is at least 0, so a first one above the limit can never give a sum
        // within it.
        return DrawsGivingOperands(range, 0, parameters.resultLimit);
    case Operation::Subtraction:
        // Without negatives the difference must be at least 1, which a first operand of 0 cannot
        // reach.
        return DrawsGivingOperands(range, allowNegative ? 0 : 1, NoLimit);
    case Operation::Multiplication:
        // No first operand is ruled out, as each gives 0 when multiplied by 0.
        return DrawsGivingOperands(range, 0, NoLimit);
    case Operation::Division:
        return DrawsGivingOperands(range, 1, NoLimit);
    }
    return {};
}

} // namespace

bool HasAcceptablePair(Operation operation, const GenerationParameters& parameters,
                       bool allowNegative)
{
    // Operands run from 0 to operandRange − 1, so a range of 2 is the smallest that holds both 0
    // and 1.
    const bool twoDistinctOperands = parameters.operandRange >= 2;
    switch (operation) {
    case Operation::Addition:
    case Operation::Multiplication:
        return true; // 0 and 0
    case Operation::Subtraction:
        // Without negatives the smallest difference is 1 (1 - 0); with them, 0 - 0 passes.
        return allowNegative || (twoDistinctOperands && parameters.resultLimit >= 1);
    case Operation::Division:
        return twoDistinctOperands; // 1 ÷ 1
    }
    return false;
}

// Goes through every pair of operands, so the work grows with the square of operandRange. A range
// of 0 or less leaves no pair and gives infinity.
double ExpectedDrawsPerProblem(Operation operation, const GenerationParameters& parameters,
                               bool allowNegative)
{
    const int range = parameters.operandRange;
    std::vector<double> chance(static_cast<std::size_t>(std::max(range, 0)));
    for (int operand = 0; operand < range; ++operand) {
        // An operand's chance is the share of draws that map to it, taken from the window itself
        // rather than assumed to be 1 / range.
        const DrawWindow draws = DrawsGivingOperands(range, operand, operand);
        chance[static_cast<std::size_t>(operand)] =
            static_cast<double>(draws.high - draws.low) / DrawScale;
    }
    double passing = 0;
    for (int a = 0; a < range; ++a) {
        double passingWithA = 0;
        for (int b = 0; b < range; ++b) {
            if (AnswerIfAccepted(operation, parameters, allowNegative, static_cast<std::int16_t>(a),
                                 static_cast<std::int16_t>(b)))
                passingWithA += chance[static_cast<std::size_t>(b)];
        }
        // The two draws count as independent, so the chance of a pair is the product of its
        // operands' chances.
        passing += chance[static_cast<std::size_t>(a)] * passingWithA;
    }
    constexpr double DrawsAnAttempt = 2;
    // An attempt passing with chance p takes 1 / p attempts on average, of two draws each: 4 draws
    // where half of them pass. Attempts whose first draw is unusable count in full.
    return passing > 0 ? DrawsAnAttempt / passing : std::numeric_limits<double>::infinity();
}

// The loop ends only with an accepted pair, so the caller must make sure that one exists;
// otherwise it never returns.
DrawnPair NextProblem(Operation operation, const GenerationParameters& parameters,
                      bool allowNegative, RandomSource& source)
{
    const DrawWindow usable = UsableFirstDraws(operation, parameters, allowNegative);
    for (;;) {
        // The operands are drawn in separate statements to fix their order: the first always takes
        // its draw before the second, so the same sequence of draws gives the same problem.
        const auto a = OperandFromDraw(parameters.operandRange, source.SkipToFirstDrawIn(usable));
        const auto b = DrawOperand(parameters.operandRange, source);
        if (auto answer = AnswerIfAccepted(operation, parameters, allowNegative, a, b))
            return {a, b, *answer};
    }
}

} // namespace mivora
