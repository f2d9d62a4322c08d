/*
 * Judges problems against a group's rules and works out their answers on the way; an empty result
 * means refused. AnswerIfAcceptable checks the operands first, then sends a two-number problem to
 * AcceptedPair, which knows the division forms, and has each step of a longer one judged by
 * AcceptedStep in whole numbers. For going through candidates, AllowedOperands lists the values
 * for a place and NoneAcceptedFrom tells when a growing operand can stop. Nothing is stored
 * between calls: everything follows from the arguments.
 */
#include "generation/group_rules_check.h"

#include "generation/limits.h"

#include <cstdlib>

namespace mivora {

bool OperandAllowed(int value, const GroupRules& rules, bool first)
{
    const NumberRange range = first ? rules.firstOperand : rules.otherOperands;
    if (value < range.low || value > range.high || !step_rules::InColumns(value))
        return false;
    constexpr int Ten = 10;
    constexpr int Hundred = 100;
    const bool wholeTens = first ? rules.firstWholeTens : rules.otherWholeTens;
    const bool wholeHundreds = first ? rules.firstWholeHundreds : rules.otherWholeHundreds;
    // 0 is refused for both rules although it divides evenly by 10 and by 100.
    return (!wholeTens || (value != 0 && value % Ten == 0)) &&
           (!wholeHundreds || (value != 0 && value % Hundred == 0));
}

std::vector<int> AllowedOperands(const GroupRules& rules, bool first)
{
    const NumberRange range = first ? rules.firstOperand : rules.otherOperands;
    std::vector<int> values;
    // The bounds are clipped to 0–9999 so that a wide range costs no useless turns; a range whose
    // low lies above its high gives an empty list.
    for (int value = std::max(range.low, 0); value <= std::min(range.high, LargestNumber);
         ++value) {
        if (OperandAllowed(value, rules, first))
            values.push_back(value);
    }
    return values;
}

bool InEitherOrder(const ProblemShape& shape, const GroupRules& rules)
{
    const Operation operation = OperationAt(shape, 0);
    return rules.eitherOrder && shape.steps == 1 &&
           (operation == Operation::Addition || operation == Operation::Multiplication);
}

// With 10–99 for the first number and 1–9 for the others, 5 + 20 passes only under eitherOrder,
// because 20 fits the first range and 5 the other. Both numbers must fit within the same order.
bool PairAllowed(int a, int b, const GroupRules& rules, bool eitherOrder)
{
    return (OperandAllowed(a, rules, true) && OperandAllowed(b, rules, false)) ||
           (eitherOrder && OperandAllowed(b, rules, true) && OperandAllowed(a, rules, false));
}

// A true result lets a loop over ascending operands break off, so it must hold for every larger
// operand as well. The direction of the value is found first, then the value at `operand` is
// compared with the bound it is moving towards: 5000 + 5000 is already above 9999, and adding more
// only takes it further.
bool NoneAcceptedFrom(Operation operation, int fixed, int operand, bool growingOnLeft,
                      const GroupRules& rules)
{
    // +1 where the value grows with the operand, −1 where it shrinks, 0 where it stays.
    const int sign = (fixed > 0) - (fixed < 0);
    int trend = 0;
    switch (operation) {
    case Operation::Addition:
        trend = 1;
        break;
    case Operation::Subtraction:
        trend = growingOnLeft ? 1 : -1;
        break;
    case Operation::Multiplication:
        trend = sign;
        break;
    case Operation::Division:
        // A divisor above the dividend leaves a quotient of 0 and a remainder: never whole, and
        // never a division with a remainder as taught. A dividend of 0 gives 0 with any divisor.
        if (!growingOnLeft) {
            // Every divisor gives the same 0, so either all of them can pass or none can.
            if (fixed == 0)
                return !step_rules::ZeroDividend(rules) || !ResultAllowed(0, rules);
            return operand > std::abs(fixed);
        }
        trend = sign;
        break;
    }
    // A value that stays put never passes a bound. Leaving here also keeps Worked from dividing by
    // a fixed divisor of 0.
    if (trend == 0)
        return false;
    const int value =
        growingOnLeft ? Worked(operation, operand, fixed) : Worked(operation, fixed, operand);
    const int high = std::min(rules.result.high, LargestNumber);
    // With negatives allowed, results may become acceptable again after a refused stretch: with a
    // low of 5, 10 − 6 = 4 is refused but 10 − 11 = −1 passes. Only −high ends the search then.
    const int lowest = rules.allowNegative ? -high : std::max(rules.result.low, 0);
    return (trend > 0 && value > high) || (trend < 0 && value < lowest);
}

// Shifts the dividend by `places` digits and asks for no remainder: 1 ÷ 8 ends within three
// places, as 1000 % 8 is 0, but not within two, as 100 % 8 is 4.
bool DecimalEnds(int dividend, int divisor, int places)
{
    long long scaled = dividend;
    for (int place = 0; place < places; ++place)
        scaled *= DecimalBase;
    return scaled % divisor == 0;
}

bool DecimalInRange(int dividend, int divisor, const GroupRules& rules)
{
    // low ≤ dividend ÷ divisor ≤ high, in whole numbers: dividends and divisors are positive.
    const long long high = std::min(rules.result.high, LargestNumber);
    const long long low = std::max(rules.result.low, 0);
    // Multiplying out avoids rounding the quotient: 7 ÷ 2 is above a high of 3, as 7 > 3 × 2,
    // although its whole part is 3.
    return dividend >= low * divisor && dividend <= high * divisor;
}

std::optional<AnswerValue> AcceptedPair(Operation operation, int a, int b, const GroupRules& rules)
{
    if (operation != Operation::Division || rules.division == DivisionForm::Exact) {
        const auto value = AcceptedStep(operation, a, b, rules);
        if (!value)
            return std::nullopt;
        if (operation == Operation::Division)
            return QuotientAnswer{*value, 0};
        return WholeAnswer{*value};
    }
    // The zero test must stay first, as a / b is worked further along the same condition.
    if (a == 0 || b == 0 || (rules.noTrivialFactors && b == 1) ||
        (rules.withinTables && (!step_rules::InTables(b) || !step_rules::InTables(a / b))) ||
        (rules.oneDigitInTheHead && !step_rules::InTables(b)))
        return std::nullopt;
    if (rules.division == DivisionForm::Decimal) {
        // 7 ÷ 2 needs both 3 and 4 in the result range here, 6 ÷ 2 only 3; decimalPlaces plays no
        // part.
        if (rules.firstEdition) {
            // The quotient lay from its whole part up to the next whole number, or was its
            // whole part: both ends within the result range.
            if (!ResultAllowed(a / b, rules) || (a % b != 0 && !ResultAllowed(a / b + 1, rules)))
                return std::nullopt;
        } else if (!DecimalEnds(a, b, rules.decimalPlaces) || !DecimalInRange(a, b, rules)) {
            return std::nullopt;
        }
        return DecimalAnswer{static_cast<double>(a) / static_cast<double>(b)};
    }
    // With a remainder, as taught: the dividend at least the divisor, the quotient allowed.
    if (a < b || a % b == 0 || !ResultAllowed(a / b, rules))
        return std::nullopt;
    // 17 ÷ 5 gives 3 with remainder 2.
    return QuotientAnswer{a / b, a % b};
}

std::optional<AnswerValue> AnswerIfAcceptable(const ProblemShape& shape, const Operands& operands,
                                              const GroupRules& rules)
{
    // Two numbers are checked as a pair because they may fit the ranges the other way round;
    // longer shapes have each operand checked by its place in the loop below.
    if (shape.steps == 1 &&
        !PairAllowed(operands[0], operands[1], rules, InEitherOrder(shape, rules)))
        return std::nullopt;
    for (int place = 0; place < NumberCount(shape); ++place) {
        const int operand = operands[static_cast<std::size_t>(place)];
        if (shape.steps > 1 && !OperandAllowed(operand, rules, place == 0))
            return std::nullopt;
        // Compares only with the places before this one, so each pair of operands is looked at
        // once.
        if (OperandsDiffer(shape, rules) && std::find(operands.begin(), operands.begin() + place,
                                                      operand) != operands.begin() + place)
            return std::nullopt;
    }
    if (shape.steps == 1)
        return AcceptedPair(OperationAt(shape, 0), operands[0], operands[1], rules);
    // The division form is not consulted for longer shapes: a ÷ step must come out whole, so 7 ÷ 2
    // + 1 is refused.
    const auto answer =
        WorkedValue(shape, operands, [&rules](Operation operation, int left, int right) {
            return AcceptedStep(operation, left, right, rules);
        });
    return answer ? std::optional<AnswerValue>(WholeAnswer{*answer}) : std::nullopt;
}

} // namespace mivora
