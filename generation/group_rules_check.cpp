#include "generation/group_rules_check.h"

#include "generation/problem_options.h"

#include <algorithm>

namespace mivora {
namespace {

bool InColumns(int value)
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

bool Trivial(int factor)
{
    return factor == 0 || factor == 1;
}

// Whether the step's own rules pass, before its result is looked at.
bool StepRulesHold(Operation operation, int left, int right, const GroupRules& rules)
{
    switch (operation) {
    case Operation::Addition:
        return ColumnRuleHolds(rules.carry, Carries, left, right);
    case Operation::Subtraction:
        return ColumnRuleHolds(rules.borrow, Borrows, left, right);
    case Operation::Multiplication:
        return !rules.noTrivialFactors || (!Trivial(left) && !Trivial(right));
    case Operation::Division:
        return left != 0 && right != 0 && (!rules.noTrivialFactors || right != 1) &&
               left % right == 0;
    }
    return false;
}

} // namespace

bool OperandAllowed(int value, NumberRange range, bool wholeTens)
{
    if (value < range.low || value > range.high || !InColumns(value))
        return false;
    return !wholeTens || (value != 0 && value % 10 == 0);
}

bool ResultAllowed(int value, const GroupRules& rules)
{
    const int high = std::min(rules.result.high, LargestNumber);
    if (value < 0)
        return rules.allowNegative && value >= -high;
    return value >= std::max(rules.result.low, 0) && value <= high;
}

std::optional<int> AcceptedStep(Operation operation, int left, int right, const GroupRules& rules)
{
    if (!StepRulesHold(operation, left, right, rules))
        return std::nullopt;
    const int value = Worked(operation, left, right);
    return ResultAllowed(value, rules) ? std::optional<int>(value) : std::nullopt;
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
    if (a == 0 || b == 0 || (rules.noTrivialFactors && b == 1))
        return std::nullopt;
    if (rules.division == DivisionForm::Decimal)
        return DecimalAnswer{static_cast<double>(a) / static_cast<double>(b)};
    // With a remainder, as taught: the dividend at least the divisor, the quotient allowed.
    if (a < b || a % b == 0 || !ResultAllowed(a / b, rules))
        return std::nullopt;
    return QuotientAnswer{a / b, a % b};
}

std::optional<AnswerValue> AnswerIfAcceptable(const ProblemShape& shape,
                                              const std::array<int, 3>& operands,
                                              const GroupRules& rules)
{
    const auto [a, b, c] = operands;
    if (!OperandAllowed(a, rules.firstOperand, rules.wholeTens) ||
        !OperandAllowed(b, rules.otherOperands, rules.wholeTens))
        return std::nullopt;
    if (!shape.second) {
        if (rules.distinctOperands && a == b)
            return std::nullopt;
        return AcceptedPair(shape.first, a, b, rules);
    }
    if (!OperandAllowed(c, rules.otherOperands, rules.wholeTens) ||
        (rules.distinctOperands && (a == b || b == c || a == c)))
        return std::nullopt;
    std::optional<int> answer;
    if (shape.order == StepOrder::LeftFirst) {
        if (const auto left = AcceptedStep(shape.first, a, b, rules))
            answer = AcceptedStep(*shape.second, *left, c, rules);
    } else if (const auto right = AcceptedStep(*shape.second, b, c, rules)) {
        answer = AcceptedStep(shape.first, a, *right, rules);
    }
    return answer ? std::optional<AnswerValue>(WholeAnswer{*answer}) : std::nullopt;
}

} // namespace mivora
