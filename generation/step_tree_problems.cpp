#include "generation/step_tree_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>
#include <optional>

namespace mivora {
namespace {

constexpr std::size_t ValueSlots = 2 * LargestNumber + 1;

std::size_t SlotOf(int value)
{
    return static_cast<std::size_t>(value + LargestNumber);
}

// Every whole number of at most four digits whose digits are each at most the limit of their
// column (units first), to `visit`.
constexpr int Columns = 4;
static_assert(LargestNumber < 10'000);
template <typename Visit>
void EachWithDigitsUpTo(const std::array<int, Columns>& limits, Visit visit)
{
    constexpr std::array<int, Columns> Place{1, 10, 100, 1000};
    std::array<int, Columns> digits{};
    while (true) {
        int number = 0;
        for (int column = 0; column < Columns; ++column)
            number += digits[column] * Place[column];
        visit(number);
        int column = 0;
        while (column < Columns && digits[column] == limits[column])
            digits[column++] = 0;
        if (column == Columns)
            return;
        ++digits[column];
    }
}

// The digits of `number` (0 to 9999), units first; those the number lacks are 0.
std::array<int, Columns> DigitsOf(int number)
{
    std::array<int, Columns> digits{};
    for (int column = 0; column < Columns; ++column, number /= 10)
        digits[column] = number % 10;
    return digits;
}

// What the digits of a number may be, column by column, for it to take nothing from `number`'s
// when added to them: 9 less each.
std::array<int, Columns> DigitsLeftBeside(int number)
{
    std::array<int, Columns> digits = DigitsOf(number);
    for (int& digit : digits)
        digit = 9 - digit;
    return digits;
}

} // namespace

std::uint64_t StepTreeProblems::Ways::of(int value) const
{
    return value < -LargestNumber || value > LargestNumber ? 0 : ways[SlotOf(value)];
}

StepTreeProblems::StepTreeProblems(const ProblemShape& shape, const GroupRules& rules)
    : shape_(shape), rules_(rules), worked_(WorkedSteps(shape))
{
    for (const auto& [side, first] : {std::pair{&firstNumber_, true}, {&otherNumber_, false}}) {
        side->ways.assign(ValueSlots, 0);
        side->values = AllowedOperands(rules, first);
        for (const int value : side->values)
            side->ways[SlotOf(value)] = 1;
    }
    for (int turn = 0; turn < shape.steps; ++turn)
        steps_.push_back(Combined(worked_[static_cast<std::size_t>(turn)]));
    std::uint64_t total = 0;
    for (const int value : steps_.back().values) {
        total += steps_.back().of(value);
        answers_.push_back(value);
        answerEnds_.push_back(total);
    }
}

const StepTreeProblems::Ways& StepTreeProblems::SideOf(int earlier, int place) const
{
    if (earlier != NoStep)
        return steps_[static_cast<std::size_t>(earlier)];
    return place == 0 ? firstNumber_ : otherNumber_;
}

StepTreeProblems::Ways StepTreeProblems::Combined(const WorkedStep& step) const
{
    const Operation operation = OperationAt(shape_, step.place);
    const Ways& left = SideOf(step.left, step.place);
    const Ways& right = SideOf(step.right, step.place + 1);
    Ways combined;
    if (left.values.empty() || right.values.empty())
        combined.ways.assign(ValueSlots, 0);
    else if (operation == Operation::Division)
        combined = Quotients(left, right);
    else if (operation == Operation::Multiplication || rules_.tensAndOnes)
        combined = EveryPair(operation, left, right);
    else if (LooksAtDigits(operation))
        combined = ByColumns(operation, left, right);
    else if (const auto numbers = SpacedNumbers(operation, step))
        combined = Sums(operation, left, right, *numbers);
    else
        combined = ValueByValue(operation, left, right);
    for (int value = -LargestNumber; value <= LargestNumber; ++value)
        if (combined.ways[SlotOf(value)] > 0)
            combined.values.push_back(value);
    return combined;
}

bool StepTreeProblems::LooksAtDigits(Operation operation) const
{
    switch (operation) {
    case Operation::Addition:
        return rules_.tensAndOnes || rules_.carry != CarryRule::Any;
    case Operation::Subtraction:
        return rules_.tensAndOnes || rules_.borrow != BorrowRule::Any;
    case Operation::Multiplication:
    case Operation::Division:
        break;
    }
    return false;
}

std::optional<StepTreeProblems::SpacedSide>
StepTreeProblems::SpacedNumbers(Operation operation, const WorkedStep& step) const
{
    if (operation != Operation::Addition && operation != Operation::Subtraction)
        return std::nullopt;
    // The number alone on either side, the right one where both are.
    const bool onRight = step.right == NoStep;
    if (!onRight && step.left != NoStep)
        return std::nullopt;
    const std::vector<int>& values = SideOf(NoStep, onRight ? step.place + 1 : step.place).values;
    const int spacing = values.size() < 2 ? 1 : values[1] - values[0];
    for (std::size_t index = 1; index < values.size(); ++index)
        if (values[index] - values[index - 1] != spacing)
            return std::nullopt;
    return SpacedSide{onRight, values.front(), values.back(), spacing};
}

// For each value of the other side, the values the step gives with the numbers form a run, one
// every `spacing`: the other side's ways are added to each run at once, by running sums kept
// one `spacing` apart.
StepTreeProblems::Ways StepTreeProblems::Sums(Operation operation, const Ways& left,
                                              const Ways& right, const SpacedSide& numbers) const
{
    const Ways& other = numbers.onRight ? left : right;
    const int spacing = numbers.spacing;
    std::vector<std::uint64_t> runs(ValueSlots + static_cast<std::size_t>(spacing), 0);
    for (const int value : other.values) {
        int first = value + numbers.lowest;
        int last = value + numbers.highest;
        if (operation == Operation::Subtraction) {
            first = numbers.onRight ? value - numbers.highest : numbers.lowest - value;
            last = numbers.onRight ? value - numbers.lowest : numbers.highest - value;
        }
        if (first < -LargestNumber)
            first += (-LargestNumber - first + spacing - 1) / spacing * spacing;
        if (last > LargestNumber)
            last -= (last - LargestNumber + spacing - 1) / spacing * spacing;
        if (first > last)
            continue;
        // Unsigned, so that a run's end taken off before its start is added wraps and comes out
        // even.
        runs[SlotOf(first)] += other.of(value);
        runs[SlotOf(last) + static_cast<std::size_t>(spacing)] -= other.of(value);
    }
    Ways combined;
    combined.ways.assign(ValueSlots, 0);
    for (std::size_t slot = 0; slot < ValueSlots; ++slot) {
        if (slot >= static_cast<std::size_t>(spacing))
            runs[slot] += runs[slot - static_cast<std::size_t>(spacing)];
        const int value = static_cast<int>(slot) - LargestNumber;
        combined.ways[slot] = ResultAllowed(value, rules_) ? runs[slot] : 0;
    }
    return combined;
}

// Dividend by dividend would take every pair; divisor by divisor, each quotient allowed gives
// one dividend, its multiple.
StepTreeProblems::Ways StepTreeProblems::Quotients(const Ways& left, const Ways& right) const
{
    const auto floorOf = [](int top, int bottom) {
        return top / bottom - (top % bottom != 0 && (top < 0) != (bottom < 0));
    };
    const auto ceilingOf = [&floorOf](int top, int bottom) { return -floorOf(-top, bottom); };
    const int high = std::min(rules_.result.high, LargestNumber);
    const int lowest = rules_.allowNegative ? -high : std::max(rules_.result.low, 0);
    const int first = left.values.front();
    const int last = left.values.back();
    Ways combined;
    combined.ways.assign(ValueSlots, 0);
    for (const int divisor : right.values) {
        if (divisor == 0)
            continue;
        int from = divisor > 0 ? ceilingOf(first, divisor) : ceilingOf(last, divisor);
        int to = divisor > 0 ? floorOf(last, divisor) : floorOf(first, divisor);
        from = std::max(from, lowest);
        to = std::min(to, high);
        for (int quotient = from; quotient <= to; ++quotient) {
            const int dividend = quotient * divisor;
            if (left.of(dividend) > 0 &&
                AcceptedStep(Operation::Division, dividend, divisor, rules_) == quotient)
                combined.ways[SlotOf(quotient)] += left.of(dividend) * right.of(divisor);
        }
    }
    return combined;
}

// A + or − that must (or must not) carry or borrow. Without carrying, x + y = v exactly where
// every digit of x is at most v's in its column; without borrowing, x − y = v (x the larger)
// exactly where y and v add without carrying. So the pairs that do not are found value by value
// among so few numbers (55⁴ over every value), and the pairs that do are the others of whole
// numbers: a number below 0 has no columns, and no rule holds of it.
StepTreeProblems::Ways StepTreeProblems::ByColumns(Operation operation, const Ways& left,
                                                   const Ways& right) const
{
    const bool adding = operation == Operation::Addition;
    const int high = std::min(rules_.result.high, LargestNumber);
    Ways clean;
    clean.ways.assign(ValueSlots, 0);
    for (int value = rules_.allowNegative ? -high : 0; value <= high; ++value) {
        if (!ResultAllowed(value, rules_))
            continue;
        std::uint64_t& ways = clean.ways[SlotOf(value)];
        if (adding && value >= 0)
            EachWithDigitsUpTo(DigitsOf(value),
                               [&](int x) { ways += left.of(x) * right.of(value - x); });
        else if (!adding && value >= 0) // x = value + y, the larger
            EachWithDigitsUpTo(DigitsLeftBeside(value),
                               [&](int y) { ways += left.of(value + y) * right.of(y); });
        else if (!adding) // y = −value + x, the larger
            EachWithDigitsUpTo(DigitsLeftBeside(-value),
                               [&](int x) { ways += left.of(x) * right.of(x - value); });
    }
    const CarryRule rule =
        adding ? rules_.carry
               : (rules_.borrow == BorrowRule::Never ? CarryRule::Never : CarryRule::Always);
    if (rule == CarryRule::Never)
        return clean;
    Ways every = ValueByValue(operation, left, right, true);
    for (std::size_t slot = 0; slot < ValueSlots; ++slot)
        every.ways[slot] -= clean.ways[slot];
    return every;
}

// A + or − whose digits no rule looks at: for each value on the left, the ways of the right
// side's values that give an allowed result, read in one run.
StepTreeProblems::Ways StepTreeProblems::ValueByValue(Operation operation, const Ways& left,
                                                      const Ways& right, bool wholeSides) const
{
    const int high = std::min(rules_.result.high, LargestNumber);
    const int lowest = rules_.allowNegative ? -high : std::max(rules_.result.low, 0);
    const int rightLow = wholeSides ? std::max(right.values.front(), 0) : right.values.front();
    const int rightHigh = right.values.back();
    const bool adding = operation == Operation::Addition;
    Ways combined;
    combined.ways.assign(ValueSlots, 0);
    for (const int x : left.values) {
        if (wholeSides && x < 0)
            continue;
        const std::uint64_t leftWays = left.of(x);
        // x + y or x − y for y from rightLow to rightHigh, within lowest … high.
        const int from = std::max(lowest, adding ? x + rightLow : x - rightHigh);
        const int to = std::min(high, adding ? x + rightHigh : x - rightLow);
        for (int value = from; value <= to; ++value)
            combined.ways[SlotOf(value)] +=
                leftWays * right.ways[SlotOf(adding ? value - x : x - value)];
    }
    // Between 0 and the lowest result, where negatives are allowed below them.
    for (int value = std::max(lowest, 0); value < std::max(rules_.result.low, 0); ++value)
        combined.ways[SlotOf(value)] = 0;
    return combined;
}

StepTreeProblems::Ways StepTreeProblems::EveryPair(Operation operation, const Ways& left,
                                                   const Ways& right) const
{
    Ways combined;
    combined.ways.assign(ValueSlots, 0);
    for (const int x : left.values) {
        for (const int y : right.values) {
            if (const auto value = AcceptedStep(operation, x, y, rules_))
                combined.ways[SlotOf(*value)] += left.of(x) * right.of(y);
            else if (NoneAcceptedFrom(operation, x, y, false, rules_))
                break;
        }
    }
    return combined;
}

Operands StepTreeProblems::OperandsAt(std::uint64_t index) const
{
    const auto answer = static_cast<std::size_t>(
        std::upper_bound(answerEnds_.begin(), answerEnds_.end(), index) - answerEnds_.begin());
    const std::uint64_t before = answer == 0 ? 0 : answerEnds_[answer - 1];
    Operands operands{};
    Choose(shape_.steps - 1, answers_[answer], index - before, operands);
    return operands;
}

void StepTreeProblems::ChooseSide(int earlier, int place, int value, std::uint64_t index,
                                  Operands& operands) const
{
    if (earlier == NoStep)
        operands[static_cast<std::size_t>(place)] = value; // a number gives its value one way
    else
        Choose(earlier, value, index, operands);
}

void StepTreeProblems::Choose(int turn, int value, std::uint64_t index, Operands& operands) const
{
    const WorkedStep& step = worked_[static_cast<std::size_t>(turn)];
    const Operation operation = OperationAt(shape_, step.place);
    const Ways& left = SideOf(step.left, step.place);
    const Ways& right = SideOf(step.right, step.place + 1);
    // The right sides that give `value` with x on the left: one, but for 0 times anything and
    // 0 divided by anything.
    const auto take = [&](int x, int y) {
        const auto worked = AcceptedStep(operation, x, y, rules_);
        const std::uint64_t ways = worked == value ? left.of(x) * right.of(y) : 0;
        if (index >= ways) {
            index -= ways;
            return false;
        }
        const std::uint64_t rightWays = right.of(y);
        ChooseSide(step.left, step.place, x, index / rightWays, operands);
        ChooseSide(step.right, step.place + 1, y, index % rightWays, operands);
        return true;
    };
    for (const int x : left.values) {
        const bool tight =
            operation == Operation::Multiplication || operation == Operation::Division;
        if (tight && x == 0) {
            for (const int y : right.values)
                if (take(x, y))
                    return;
            continue;
        }
        std::optional<int> y;
        switch (operation) {
        case Operation::Addition:
            y = value - x;
            break;
        case Operation::Subtraction:
            y = x - value;
            break;
        case Operation::Multiplication:
            if (value % x == 0)
                y = value / x;
            break;
        case Operation::Division: // a quotient of 0 has a dividend of 0
            if (value != 0 && x % value == 0)
                y = x / value;
            break;
        }
        if (y && *y >= -LargestNumber && *y <= LargestNumber && take(x, *y))
            return;
    }
}

} // namespace mivora
