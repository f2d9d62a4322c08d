#pragma once

#include "generation/answer.h"
#include "generation/composed_paper.h"
#include "generation/paper_request.h"
#include "generation/problem_spelling.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The rules of a composed paper's problems written out plainly from what they say, apart from
// the program's own check: the oracle the tests and the fuzzer count and judge by.
namespace mivora::test {

// Column by column, as on paper, with what the column before carries in (or borrows).
inline bool ReferenceCarry(long x, long y)
{
    int carry = 0;
    bool any = false;
    for (int column = 0; column < 4; ++column, x /= 10, y /= 10) {
        carry = x % 10 + y % 10 + carry >= 10 ? 1 : 0;
        any = any || carry == 1;
    }
    return any;
}

inline bool ReferenceBorrow(long x, long y)
{
    long top = x > y ? x : y;
    long bottom = x > y ? y : x;
    int borrow = 0;
    bool any = false;
    for (int column = 0; column < 4; ++column, top /= 10, bottom /= 10) {
        borrow = top % 10 - borrow < bottom % 10 ? 1 : 0;
        any = any || borrow == 1;
    }
    return any;
}

struct ReferenceStep
{
    Operation operation;
    long left;
    long right;
};

// 乘法不进位 as a pupil checks it: one factor a single digit, and no digit of the other, written
// out, times it reaches ten.
inline bool ReferenceTimesWithoutCarry(long x, long y)
{
    const auto clean = [](long number, long digit) {
        if (number < 0 || digit < 0 || digit > 9)
            return false;
        for (const char written : std::to_string(number)) {
            if ((written - '0') * digit > 9)
                return false;
        }
        return true;
    };
    return clean(x, y) || clean(y, x);
}

// 整十数和一位数 as a pupil sees it: one number written with a single digit, the other a digit
// followed by zeros, neither 0.
inline bool ReferenceTensAndOnes(long x, long y)
{
    const auto ones = [](long number) { return number >= 1 && number <= 9; };
    const auto tens = [](long number) {
        const std::string written = std::to_string(number);
        return number > 0 && written.size() >= 2 && written.back() == '0';
    };
    return (tens(x) && ones(y)) || (ones(x) && tens(y));
}

// 一位数口算乘除 as a teacher reads it off the written numbers: a one-digit factor, the other
// written as one digit and zeros (30, 200, 3000) or with digits that stay below ten times it.
inline bool ReferenceTimesInTheHead(long x, long y)
{
    const auto inTheHead = [](long number, long digit) {
        if (digit < 1 || digit > 9 || number < 0)
            return false;
        const std::string written = std::to_string(number);
        const bool oneDigitAndZeros = written.find_first_not_of('0', 1) == std::string::npos;
        return oneDigitAndZeros || ReferenceTimesWithoutCarry(number, digit);
    };
    return inTheHead(x, y) || inTheHead(y, x);
}

// A one-digit divisor of every digit, or of the dividend written without its last zeros, with a
// quotient in the tables (4200÷7: 42÷7 = 6).
inline bool ReferenceDividedInTheHead(long x, long d)
{
    if (d < 1 || d > 9 || x < 0)
        return false;
    std::string written = std::to_string(x);
    const bool everyDigit =
        std::ranges::all_of(written, [d](char c) { return (c - '0') % d == 0; });
    while (written.size() > 1 && written.back() == '0')
        written.pop_back();
    const long leading = std::stol(written);
    return everyDigit || (leading % d == 0 && leading / d <= 9);
}

// Judges a problem's operands and steps by the group's rules.
class ReferenceJudge
{
public:
    explicit ReferenceJudge(const GroupRules& rules) : rules_(rules) {}

    bool ResultFits(long value) const
    {
        const long high = rules_.result.high;
        return (value >= rules_.result.low && value <= high) ||
               (rules_.allowNegative && value < 0 && value >= -high);
    }

    // `first`: the number stands where a does; b and c stand elsewhere.
    bool OperandFits(long value, bool first) const
    {
        const NumberRange range = first ? rules_.firstOperand : rules_.otherOperands;
        if (value < range.low || value > range.high)
            return false;
        const bool wholeTens = first ? rules_.firstWholeTens : rules_.otherWholeTens;
        const bool wholeHundreds = first ? rules_.firstWholeHundreds : rules_.otherWholeHundreds;
        const std::string written = std::to_string(value);
        const bool endsInTwoZeros = written.size() > 2 && written.ends_with("00");
        return (!wholeTens || (value > 0 && value % 10 == 0)) &&
               (!wholeHundreds || (value > 0 && endsInTwoZeros));
    }

    // The result of one step of three numbers, or of a two-number +, −, ×, where it passes.
    std::optional<long> Step(const ReferenceStep& step) const
    {
        const long x = step.left;
        const long y = step.right;
        const bool columns = x >= 0 && x <= 9999 && y >= 0 && y <= 9999;
        long value = 0;
        switch (step.operation) {
        case Operation::Addition:
            if (rules_.carry != CarryRule::Any &&
                (!columns || ReferenceCarry(x, y) != (rules_.carry == CarryRule::Always)))
                return std::nullopt;
            if (rules_.tensAndOnes && !ReferenceTensAndOnes(x, y))
                return std::nullopt;
            value = x + y;
            break;
        case Operation::Subtraction:
            if (rules_.borrow != BorrowRule::Any &&
                (!columns || ReferenceBorrow(x, y) != (rules_.borrow == BorrowRule::Always)))
                return std::nullopt;
            if (rules_.tensAndOnes && !ReferenceTensAndOnes(y, x - y))
                return std::nullopt;
            value = x - y;
            break;
        case Operation::Multiplication:
            if (rules_.noTrivialFactors && (x == 0 || x == 1 || y == 0 || y == 1))
                return std::nullopt;
            if (rules_.withinTables && (x < 1 || x > 9 || y < 1 || y > 9))
                return std::nullopt;
            if (rules_.timesWithoutCarry && !ReferenceTimesWithoutCarry(x, y))
                return std::nullopt;
            if (rules_.oneDigitInTheHead && !ReferenceTimesInTheHead(x, y))
                return std::nullopt;
            value = x * y;
            break;
        case Operation::Division:
            if (y == 0 || (x == 0 && !ZeroDividend()) || (rules_.noTrivialFactors && y == 1) ||
                x % y != 0)
                return std::nullopt;
            if (rules_.withinTables && (y > 9 || x / y < 1 || x / y > 9))
                return std::nullopt;
            if (rules_.oneDigitInTheHead && !ReferenceDividedInTheHead(x, y))
                return std::nullopt;
            value = x / y;
            break;
        }
        if (!ResultFits(value))
            return std::nullopt;
        return value;
    }

    // The answer of a ÷ b alone, by the division form.
    std::optional<AnswerValue> TwoNumberDivision(long a, long b) const
    {
        if (b == 0 || (rules_.noTrivialFactors && b == 1))
            return std::nullopt;
        if (a == 0 && (rules_.division != DivisionForm::Exact || !ZeroDividend()))
            return std::nullopt;
        // In the tables, the divisor and the quotient's whole part lie in 1–9.
        if (rules_.withinTables && (b > 9 || a / b < 1 || a / b > 9))
            return std::nullopt;
        if (rules_.oneDigitInTheHead &&
            (b > 9 || (rules_.division == DivisionForm::Exact && !ReferenceDividedInTheHead(a, b))))
            return std::nullopt;
        switch (rules_.division) {
        case DivisionForm::Decimal: {
            if (!rules_.firstEdition) {
                // Worked to its places: a whole number of hundredths (or of the places'
                // unit) with nothing left, between low and high in those units.
                long unit = 1;
                for (int place = 0; place < rules_.decimalPlaces; ++place)
                    unit *= 10;
                if (a * unit % b != 0)
                    return std::nullopt;
                const long scaled = a * unit / b;
                if (scaled < rules_.result.low * unit || scaled > rules_.result.high * unit)
                    return std::nullopt;
                return DecimalAnswer{double(a) / double(b)};
            }
            // The quotient's whole part is at least low exactly where the quotient is; it is at
            // most high where the whole part is below high, or equals it with nothing left.
            const long whole = a / b;
            const bool fits =
                whole >= std::max(rules_.result.low, 0) &&
                (whole < rules_.result.high || (whole == rules_.result.high && a % b == 0));
            return fits ? std::optional<AnswerValue>(DecimalAnswer{double(a) / double(b)})
                        : std::nullopt;
        }
        case DivisionForm::Exact:
            if (a % b == 0 && ResultFits(a / b))
                return QuotientAnswer{int(a / b), 0};
            return std::nullopt;
        case DivisionForm::Remainder:
            if (a >= b && a % b != 0 && ResultFits(a / b))
                return QuotientAnswer{int(a / b), int(a % b)};
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // 0÷b is asked as 0×b is, except on papers drawn again as first printed.
    bool ZeroDividend() const { return !rules_.noTrivialFactors && !rules_.firstEdition; }

    GroupRules rules_;
};

// The answer of `shape` on a, b, c (c unused by two numbers) where every rule holds.
// A problem of four numbers read as a pupil reads it written out (brackets, square ones around
// round ones, first; × and ÷ before + and −; left to right), each step judged as it is worked.
class ReferenceReading
{
public:
    ReferenceReading(const ProblemShape& shape, const Operands& operands,
                     const ReferenceJudge& judge)
        : operands_(operands), judge_(judge)
    {
        constexpr SignTable Letters{"+", "-", "*", "/"};
        AppendShape(text_, shape, Letters,
                    [](std::string& text, int place) { text += static_cast<char>('a' + place); });
    }

    std::optional<long> Value()
    {
        const auto value = Level("+-");
        return at_ == text_.size() ? value : std::nullopt;
    }

private:
    std::optional<long> Level(std::string_view signs)
    {
        std::optional<long> left = signs == "+-" ? Level("*/") : Operand();
        while (at_ < text_.size() && signs.find(text_[at_]) != std::string_view::npos) {
            const char sign = text_[at_++];
            const std::optional<long> right = signs == "+-" ? Level("*/") : Operand();
            const Operation operation = sign == '+'   ? Operation::Addition
                                        : sign == '-' ? Operation::Subtraction
                                        : sign == '*' ? Operation::Multiplication
                                                      : Operation::Division;
            left = left && right ? judge_.Step({operation, *left, *right}) : std::nullopt;
        }
        return left;
    }

    std::optional<long> Operand()
    {
        if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '[')) {
            const char closing = text_[at_++] == '(' ? ')' : ']';
            const std::optional<long> inner = Level("+-");
            return at_ < text_.size() && text_[at_++] == closing ? inner : std::nullopt;
        }
        return operands_[static_cast<std::size_t>(text_[at_++] - 'a')];
    }

    Operands operands_;
    const ReferenceJudge& judge_;
    std::string text_;
    std::size_t at_ = 0;
};

inline std::optional<AnswerValue> ReferenceAnswer(const ProblemShape& shape,
                                                  const Operands& operands, const GroupRules& rules)
{
    const ReferenceJudge judge(rules);
    if (shape.steps == 3) {
        // No rule that the numbers differ: four numbers are not held to it.
        for (int place = 0; place < 4; ++place)
            if (!judge.OperandFits(operands[static_cast<std::size_t>(place)], place == 0))
                return std::nullopt;
        const auto value = ReferenceReading(shape, operands, judge).Value();
        return value ? std::optional<AnswerValue>(WholeAnswer{int(*value)}) : std::nullopt;
    }
    const long a = operands[0];
    const long b = operands[1];
    const long c = operands[2];
    const bool commutes = OperationAt(shape, 0) == Operation::Addition ||
                          OperationAt(shape, 0) == Operation::Multiplication;
    const bool swappedFits = rules.eitherOrder && shape.steps == 1 && commutes &&
                             judge.OperandFits(b, true) && judge.OperandFits(a, false);
    if ((!judge.OperandFits(a, true) || !judge.OperandFits(b, false)) && !swappedFits)
        return std::nullopt;
    if (shape.steps == 1) {
        if (rules.distinctOperands && a == b)
            return std::nullopt;
        if (OperationAt(shape, 0) == Operation::Division)
            return judge.TwoNumberDivision(a, b);
        const auto value = judge.Step({OperationAt(shape, 0), a, b});
        return value ? std::optional<AnswerValue>(WholeAnswer{int(*value)}) : std::nullopt;
    }
    if (!judge.OperandFits(c, false))
        return std::nullopt;
    if (rules.distinctOperands && (a == b || a == c || b == c))
        return std::nullopt;
    std::optional<long> value;
    if (PlaceWorkedIn(shape, 0) == 0) {
        if (const auto ab = judge.Step({OperationAt(shape, 0), a, b}))
            value = judge.Step({OperationAt(shape, 1), *ab, c});
    } else if (const auto bc = judge.Step({OperationAt(shape, 1), b, c})) {
        value = judge.Step({OperationAt(shape, 0), a, *bc});
    }
    return value ? std::optional<AnswerValue>(WholeAnswer{int(*value)}) : std::nullopt;
}

// Every acceptable problem of `shape`, by brute force over a, b (and c).
inline std::vector<Operands> ReferenceProblems(const ProblemShape& shape, const GroupRules& rules)
{
    std::vector<Operands> found;
    const int firstThird = shape.steps > 1 ? std::max(rules.otherOperands.low, 0) : 0;
    const int lastThird = shape.steps > 1 ? std::min(rules.otherOperands.high, 9999) : 0;
    // d, where there is one: 0 stands for none.
    const NumberRange fourths =
        shape.steps > 2 ? NumberRange{firstThird, lastThird} : NumberRange{0, 0};
    // Where the numbers may stand either way round, a and b are each looked for in both ranges.
    NumberRange as = rules.firstOperand;
    NumberRange bs = rules.otherOperands;
    if (rules.eitherOrder)
        as = bs = {std::min(as.low, bs.low), std::max(as.high, bs.high)};
    for (int a = std::max(as.low, 0); a <= std::min(as.high, 9999); ++a) {
        for (int b = std::max(bs.low, 0); b <= std::min(bs.high, 9999); ++b) {
            for (int c = firstThird; c <= lastThird; ++c) {
                for (int d = fourths.low; d <= fourths.high; ++d) {
                    if (ReferenceAnswer(shape, {a, b, c, d}, rules))
                        found.push_back({a, b, c, d});
                }
            }
        }
    }
    return found;
}

// The numbers from 0 to 999 that fit where the 填空 is, the rest of the problem as it stands:
// worked plainly, every division inside three numbers whole.
inline int FittingNumbers(const Problem& problem, std::size_t place)
{
    int fitting = 0;
    for (int x = 0; x <= 999; ++x) {
        auto operands = problem.operands;
        operands[place] = x;
        const auto [a, b, c, d] = operands;
        const auto work = [](Operation op, long l, long r) -> std::optional<long> {
            if (op == Operation::Division && (r == 0 || l % r != 0))
                return std::nullopt;
            return op == Operation::Addition         ? l + r
                   : op == Operation::Subtraction    ? l - r
                   : op == Operation::Multiplication ? l * r
                                                     : l / r;
        };
        const ProblemShape& shape = problem.shape;
        std::optional<long> value;
        if (shape.steps == 1) {
            if (const auto* quotient = std::get_if<QuotientAnswer>(&problem.answer)) {
                fitting += b != 0 && a / b == quotient->quotient && a % b == quotient->remainder;
                continue;
            }
            value = work(OperationAt(shape, 0), a, b);
        } else if (PlaceWorkedIn(shape, 0) == 0) {
            if (const auto ab = work(OperationAt(shape, 0), a, b))
                value = work(OperationAt(shape, 1), *ab, c);
        } else if (const auto bc = work(OperationAt(shape, 1), b, c)) {
            value = work(OperationAt(shape, 0), a, *bc);
        }
        fitting += value && problem.answer == AnswerValue(WholeAnswer{int(*value)});
    }
    return fitting;
}

} // namespace mivora::test
