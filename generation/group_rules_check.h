#pragma once

#include "generation/answer.h"
#include "generation/limits.h"
#include "generation/paper_request.h"
#include "generation/problem_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// Whether a group's rules accept a problem, step by step. Counting and drawing (shape_problems.h)
// are built on these same steps, so that they agree with the check of a whole problem.
namespace mivora {

// The value of one step worked in whole numbers: ÷ rounds toward zero.
constexpr int Worked(Operation operation, int left, int right)
{
    switch (operation) {
    case Operation::Addition:
        return left + right;
    case Operation::Subtraction:
        return left - right;
    case Operation::Multiplication:
        return left * right;
    case Operation::Division:
        return left / right;
    }
    return 0;
}

// Whether `value` may stand where the first number (a) stands, or where the others do: in that
// number's range, and a whole ten where the rules ask for one there.
bool OperandAllowed(int value, const GroupRules& rules, bool first);

// Every operand allowed where the first number stands, or where the others do, ascending.
std::vector<int> AllowedOperands(const GroupRules& rules, bool first);

// Whether the shape's two numbers may fit the ranges either way round: a + or × of two numbers
// under GroupRules::eitherOrder.
bool InEitherOrder(const ProblemShape& shape, const GroupRules& rules);

// Whether `a` and `b` may be a two-number problem's numbers: a as the first and b as the other,
// or, `eitherOrder`, the other way round.
bool PairAllowed(int a, int b, const GroupRules& rules, bool eitherOrder);

// Whether a problem of `shape` takes no operand twice: 运算项不相同 holds for two and three
// numbers; four are counted by the values of their steps (StepTreeProblems), which do not tell
// whether two numbers are equal.
inline bool OperandsDiffer(const ProblemShape& shape, const GroupRules& rules)
{
    constexpr int MostDistinctNumbers = 3;
    return rules.distinctOperands && NumberCount(shape) <= MostDistinctNumbers;
}

// Whether `value` may be the result of a step: within the result range, or below zero down to
// −high where negatives are allowed.
inline bool ResultAllowed(int value, const GroupRules& rules)
{
    const int high = std::min(rules.result.high, LargestNumber);
    if (value < 0)
        return rules.allowNegative && value >= -high;
    return value >= std::max(rules.result.low, 0) && value <= high;
}

namespace step_rules {

inline bool InColumns(int value)
{
    return value >= 0 && value <= LargestNumber;
}

// A rule on carrying or borrowing: any step passes Any; the others look at its columns, which
// a number outside 0–999 does not have.
template <typename Rule>
bool ColumnRuleHolds(Rule rule, bool (*columns)(int, int), int left, int right)
{
    if (rule == Rule::Any)
        return true;
    return InColumns(left) && InColumns(right) && columns(left, right) == (rule == Rule::Always);
}

inline bool Trivial(int factor)
{
    return factor == 0 || factor == 1;
}

// Whether a factor, a divisor or a quotient lies in the multiplication tables: 1–9.
inline bool InTables(int number)
{
    constexpr int LargestInTables = 9;
    return number >= 1 && number <= LargestInTables;
}

// Whether one factor is a single digit and no digit of the other, times it, reaches ten.
inline bool MultipliesWithoutCarry(int left, int right)
{
    constexpr int Base = 10;
    const auto digitWise = [](int number, int digit) {
        if (number < 0 || digit < 0 || digit >= Base)
            return false;
        for (; number > 0; number /= Base) {
            if (number % Base * digit >= Base)
                return false;
        }
        return true;
    };
    return digitWise(left, right) || digitWise(right, left);
}

// The number without the zeros it ends in: 42 for 4200.
inline int WithoutTrailingZeros(int number)
{
    constexpr int Base = 10;
    while (number != 0 && number % Base == 0)
        number /= Base;
    return number;
}

// Whether `left` × `right` is 口算 by a one-digit factor: the other a whole ten, hundred or
// thousand of one digit, or one whose every digit times it stays below ten.
inline bool TimesOneDigitInTheHead(int left, int right)
{
    constexpr int Base = 10;
    const auto inTheHead = [](int number, int digit) {
        return digit >= 1 && digit < Base && number >= 0 &&
               (WithoutTrailingZeros(number) < Base || MultipliesWithoutCarry(number, digit));
    };
    return inTheHead(left, right) || inTheHead(right, left);
}

// Whether `dividend` ÷ `divisor` is 口算 by a one-digit divisor: one that divides each digit,
// or the dividend without its zeros within the tables (4200÷7: 42÷7).
inline bool DividedByOneDigitInTheHead(int dividend, int divisor)
{
    constexpr int Base = 10;
    constexpr int LargestInTables = 9;
    if (divisor < 1 || divisor >= Base || dividend < 0)
        return false;
    bool everyDigit = true;
    for (int rest = dividend; rest > 0; rest /= Base)
        everyDigit = everyDigit && rest % Base % divisor == 0;
    const int leading = WithoutTrailingZeros(dividend);
    return everyDigit || (leading % divisor == 0 && leading / divisor <= LargestInTables);
}

// Whether one number is a whole ten (10, 20, …) and the other a one-digit number (1–9).
inline bool WholeTenAndOnes(int one, int other)
{
    constexpr int Ten = 10;
    const auto wholeTen = [](int number) { return number >= Ten && number % Ten == 0; };
    const auto ones = [](int number) { return number >= 1 && number < Ten; };
    return (wholeTen(one) && ones(other)) || (ones(one) && wholeTen(other));
}

// Whether 0÷b may be asked: as 0×b may, unless the paper is drawn again as first printed.
inline bool ZeroDividend(const GroupRules& rules)
{
    return !rules.noTrivialFactors && !rules.firstEdition;
}

// Whether the step's own rules pass, before its result is looked at.
inline bool Hold(Operation operation, int left, int right, const GroupRules& rules)
{
    switch (operation) {
    case Operation::Addition:
        return ColumnRuleHolds(rules.carry, Carries, left, right) &&
               (!rules.tensAndOnes || WholeTenAndOnes(left, right));
    case Operation::Subtraction:
        return ColumnRuleHolds(rules.borrow, Borrows, left, right) &&
               (!rules.tensAndOnes || WholeTenAndOnes(right, left - right));
    case Operation::Multiplication:
        return (!rules.noTrivialFactors || (!Trivial(left) && !Trivial(right))) &&
               (!rules.withinTables || (InTables(left) && InTables(right))) &&
               (!rules.timesWithoutCarry || MultipliesWithoutCarry(left, right)) &&
               (!rules.oneDigitInTheHead || TimesOneDigitInTheHead(left, right));
    case Operation::Division:
        return (left != 0 || ZeroDividend(rules)) && right != 0 &&
               (!rules.noTrivialFactors || right != 1) && left % right == 0 &&
               (!rules.withinTables || (InTables(right) && InTables(left / right))) &&
               (!rules.oneDigitInTheHead || DividedByOneDigitInTheHead(left, right));
    }
    return false;
}

} // namespace step_rules

// The value of `left` `operation` `right` where the rules accept it as a step of a problem:
// its carrying or borrowing, no trivial factor, a whole quotient, and a result allowed. Inline:
// counting a group's problems goes through millions of steps.
inline std::optional<int> AcceptedStep(Operation operation, int left, int right,
                                       const GroupRules& rules)
{
    if (!step_rules::Hold(operation, left, right, rules))
        return std::nullopt;
    const int value = Worked(operation, left, right);
    return ResultAllowed(value, rules) ? std::optional<int>(value) : std::nullopt;
}

// Whether no step of `operation` with one operand `fixed` and the other, growing, at `operand`
// or beyond is accepted any more, by its value alone: + − × move one way as the operand grows
// and have passed every allowed result; ÷ has a divisor above its dividend, or a quotient that
// has passed every allowed result. `growingOnLeft` where the growing operand is the left one.
// For every step but a two-number ÷ as a decimal.
bool NoneAcceptedFrom(Operation operation, int fixed, int operand, bool growingOnLeft,
                      const GroupRules& rules);

// Whether dividend ÷ divisor (both above 0) ends within `places` decimal places.
inline constexpr int DecimalBase = 10;
bool DecimalEnds(int dividend, int divisor, int places);

// Whether dividend ÷ divisor (both above 0) lies in the rules' result range.
bool DecimalInRange(int dividend, int divisor, const GroupRules& rules);

// The answer of the two-number problem a `operation` b where the rules accept its step; a
// division follows the rules' division form.
std::optional<AnswerValue> AcceptedPair(Operation operation, int a, int b, const GroupRules& rules);

// The answer of the problem of `shape` on `operands` where the rules accept it: its operands
// and every step.
std::optional<AnswerValue> AnswerIfAcceptable(const ProblemShape& shape, const Operands& operands,
                                              const GroupRules& rules);

} // namespace mivora
