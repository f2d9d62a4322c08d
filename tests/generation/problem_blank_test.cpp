#include "generation/problem_blank.h"
#include "generation/problem_spelling.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace mivora {
namespace {

// A value as a problem's answer holds it: a quotient and what remains; only the last step of a
// problem may leave a remainder.
struct Worked
{
    long value = 0;
    long remainder = 0;
    bool operator==(const Worked&) const = default;
};

// Evaluates a problem as written, "(3+4)*2", "6/[3-(1+1)]", independently of the shapes' own rules:
// brackets, then * and / before + and -, left to right. A division of 0 or by 0, or one with a
// remainder inside the problem, gives nothing: no problem is drawn with one.
class WrittenProblem
{
public:
    explicit WrittenProblem(std::string_view text) : text_(text) {}

    std::optional<Worked> Value()
    {
        const auto value = Sum();
        return value && at_ == text_.size() ? value : std::nullopt;
    }

private:
    std::optional<Worked> Sum()
    {
        auto left = Product();
        while (left && !left->remainder && at_ < text_.size() &&
               (text_[at_] == '+' || text_[at_] == '-')) {
            const char sign = text_[at_++];
            const auto right = Product();
            if (!right || right->remainder)
                return std::nullopt;
            left->value += sign == '+' ? right->value : -right->value;
        }
        return left;
    }

    std::optional<Worked> Product()
    {
        auto left = Number();
        while (left && at_ < text_.size() && (text_[at_] == '*' || text_[at_] == '/')) {
            const char sign = text_[at_++];
            const auto right = Number();
            if (!right || left->remainder || right->remainder)
                return std::nullopt;
            if (sign == '*') {
                left->value *= right->value;
            } else {
                if (left->value == 0 || right->value == 0)
                    return std::nullopt;
                left = Worked{left->value / right->value, left->value % right->value};
            }
        }
        return left;
    }

    std::optional<Worked> Number()
    {
        if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '[')) {
            const char closing = text_[at_++] == '(' ? ')' : ']';
            auto inner = Sum();
            if (!inner || inner->remainder || at_ >= text_.size() || text_[at_++] != closing)
                return std::nullopt;
            return inner;
        }
        long value = 0;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            value = value * 10 + (text_[at_++] - '0');
        return at_ > start ? std::optional<Worked>(Worked{value, 0}) : std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

constexpr SignTable AsciiSigns{"+", "-", "*", "/"};

// The problem without its "=", with `slot` holding `value` instead.
std::string Written(Problem problem, std::optional<BlankSlot> slot = {}, int value = 0)
{
    if (slot)
        problem.operands[static_cast<std::size_t>(*slot)] = value;
    problem.blank.reset();
    std::string text = SpelledExpression(problem, AsciiSigns);
    text.pop_back();
    return text;
}

AnswerValue AsAnswer(Worked worked, Operation last)
{
    if (last == Operation::Division)
        return QuotientAnswer{static_cast<int>(worked.value), static_cast<int>(worked.remainder)};
    return WholeAnswer{static_cast<int>(worked.value)};
}

// How many numbers from 0 to `Candidates` - 1 give the problem's answer in `slot`.
int FittingNumbers(const Problem& problem, BlankSlot slot)
{
    constexpr int Candidates = 60;
    const auto expected = WrittenProblem(Written(problem)).Value();
    int fitting = 0;
    for (int candidate = 0; candidate < Candidates; ++candidate)
        fitting += WrittenProblem(Written(problem, slot, candidate)).Value() == expected;
    return fitting;
}

// Every problem of `shapes` on the operands 0 to `largest` that the evaluator can work.
std::vector<Problem> EveryProblem(std::span<const ProblemShape> shapes, int largest)
{
    std::vector<Problem> problems;
    for (const ProblemShape& shape : shapes) {
        const int numbers = NumberCount(shape);
        int combinations = 1;
        for (int place = 0; place < numbers; ++place)
            combinations *= largest + 1;
        for (int combination = 0; combination < combinations; ++combination) {
            Problem problem{1, 0, shape, {}, WholeAnswer{}, std::nullopt};
            for (int place = 0, rest = combination; place < numbers; ++place, rest /= largest + 1)
                problem.operands[static_cast<std::size_t>(place)] = rest % (largest + 1);
            const auto worked = WrittenProblem(Written(problem)).Value();
            // Only a two-number ÷ is answered with a remainder; longer problems come out whole.
            if (!worked || (numbers > 2 && worked->remainder != 0))
                continue;
            problem.answer =
                AsAnswer(*worked, numbers > 2 ? Operation::Addition : OperationAt(shape, 0));
            problems.push_back(problem);
        }
    }
    return problems;
}

// The place a blank falls on before the rule looks whether that number is told.
int PointedPlace(const Problem& problem, int salt)
{
    int sum = salt;
    for (const int operand : problem.operands)
        sum += operand;
    return sum % (NumberCount(problem.shape) + 1);
}

// Four numbers, as a composed paper may write them: left to right, two brackets side by side,
// and square brackets around round ones.
std::vector<ProblemShape> FourNumberShapes()
{
    using enum Operation;
    return {ShapeOf<3>({Addition, Subtraction, Addition}, {0, 1, 2}),
            ShapeOf<3>({Subtraction, Multiplication, Addition}, {1, 0, 2}),
            ShapeOf<3>({Addition, Multiplication, Subtraction}, {0, 2, 1}),
            ShapeOf<3>({Division, Multiplication, Addition}, {2, 1, 0}),
            ShapeOf<3>({Division, Subtraction, Multiplication}, {2, 0, 1})};
}

std::vector<ProblemShape> ShapesOfEveryKind()
{
    std::vector<ProblemShape> shapes(TwoNumberShapes.begin(), TwoNumberShapes.end());
    shapes.insert(shapes.end(), TwoStepShapes.begin(), TwoStepShapes.end());
    shapes.insert(shapes.end(), BracketShapes.begin(), BracketShapes.end());
    shapes.insert(shapes.end(), ThreeNumberAddSubtractShapes.begin(),
                  ThreeNumberAddSubtractShapes.end());
    shapes.push_back(ChainedAdditionShape);
    shapes.push_back(ChainedSubtractionShape);
    shapes.push_back(ThreeNumbers(Operation::Division, Operation::Division, StepOrder::RightFirst));
    for (const ProblemShape& shape : FourNumberShapes())
        shapes.push_back(shape);
    return shapes;
}

// The blank leaves out the number its place points to exactly where that number alone gives
// the problem's answer, checked against every number that might stand there; the result
// otherwise.
TEST(ProblemBlank, LeavesOutAnOperandExactlyWhereOnlyOneNumberFits)
{
    constexpr int Largest = 6;
    int operandBlanks = 0;
    for (const Problem& problem : EveryProblem(ShapesOfEveryKind(), Largest)) {
        for (int salt = 0; salt < 4; ++salt) {
            const int pointed = PointedPlace(problem, salt);
            const BlankSlot chosen = ChosenBlank(problem, salt);
            const int numbers = NumberCount(problem.shape);
            const bool onlyOneFits =
                pointed < numbers && FittingNumbers(problem, static_cast<BlankSlot>(pointed)) == 1;
            ASSERT_EQ(chosen, onlyOneFits ? static_cast<BlankSlot>(pointed) : BlankSlot::Result)
                << Written(problem) << " salt " << salt;
            operandBlanks += chosen != BlankSlot::Result;
        }
    }
    EXPECT_GT(operandBlanks, 0);
}

TEST(ProblemBlank, LeavesADecimalQuotientsOperandsInPlace)
{
    const Problem problem = TwoNumberProblem(1, Operation::Division, 3, 4, DecimalAnswer{0.75});
    for (int salt = 0; salt < 3; ++salt)
        EXPECT_EQ(ChosenBlank(problem, salt), BlankSlot::Result);
}

} // namespace
} // namespace mivora
