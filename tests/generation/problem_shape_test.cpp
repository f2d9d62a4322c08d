#include "generation/problem_shape.h"
#include "generation/problem_spelling.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace mivora {
namespace {

constexpr SignTable AsciiSigns{"+", "-", "*", "/"};

// Reads a problem written with letters, signs and both kinds of brackets, by the order of
// operations as taught (brackets first, then * and / before + and -, left to right), and gives
// it back with every step in round brackets: "a+b*c" is "(a+(b*c))".
class FullyBracketed
{
public:
    explicit FullyBracketed(std::string_view text) : text_(text) {}

    std::string Read()
    {
        std::string whole = Level("+-");
        return at_ == text_.size() ? whole : "unread: " + std::string(text_.substr(at_));
    }

private:
    std::string Level(std::string_view signs)
    {
        std::string left = signs == "+-" ? Level("*/") : Operand();
        while (at_ < text_.size() && signs.find(text_[at_]) != std::string_view::npos) {
            const char sign = text_[at_++];
            const std::string right = signs == "+-" ? Level("*/") : Operand();
            left = '(' + left + sign + right + ')';
        }
        return left;
    }

    std::string Operand()
    {
        if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '[')) {
            const char closing = text_[at_++] == '(' ? ')' : ']';
            std::string inner = Level("+-");
            if (at_ >= text_.size() || text_[at_++] != closing)
                return "?";
            return inner;
        }
        return at_ < text_.size() ? std::string(1, text_[at_++]) : "?";
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The shape worked as its turns say, merging the two parts beside each sign in turn, written
// with every step in round brackets.
std::string WorkedByTurns(const ProblemShape& shape)
{
    std::vector<std::string> parts;
    std::vector<int> lastNumbers; // of each part
    for (int place = 0; place < NumberCount(shape); ++place) {
        parts.push_back(std::string(1, static_cast<char>('a' + place)));
        lastNumbers.push_back(place);
    }
    for (int turn = 0; turn < shape.steps; ++turn) {
        const int place = static_cast<int>(std::find(shape.turns.begin(), shape.turns.end(), turn) -
                                           shape.turns.begin());
        const auto left = static_cast<std::size_t>(
            std::find(lastNumbers.begin(), lastNumbers.end(), place) - lastNumbers.begin());
        parts[left] = '(' + parts[left] +
                      std::string(AsciiSigns[static_cast<std::size_t>(OperationAt(shape, place))]) +
                      parts[left + 1] + ')';
        lastNumbers[left] = lastNumbers[left + 1];
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(left) + 1);
        lastNumbers.erase(lastNumbers.begin() + static_cast<std::ptrdiff_t>(left) + 1);
    }
    return parts.front();
}

std::string Lettered(const ProblemShape& shape)
{
    std::string text;
    AppendShape(text, shape, AsciiSigns,
                [](std::string& written, int place) { written += static_cast<char>('a' + place); });
    return text;
}

// Every way of writing and working two, three and four numbers: each operation at each place,
// the steps worked in every order.
template <std::size_t Steps>
void AddEveryShape(std::vector<ProblemShape>& shapes)
{
    std::array<int, Steps> turns{};
    std::iota(turns.begin(), turns.end(), 0);
    do {
        for (int code = 0; code < (1 << (2 * Steps)); ++code) {
            std::array<Operation, Steps> operations{};
            for (std::size_t place = 0; place < Steps; ++place)
                operations[place] = static_cast<Operation>((code >> (2 * place)) & 3);
            shapes.push_back(ShapeOf(operations, turns));
        }
    } while (std::next_permutation(turns.begin(), turns.end()));
}

std::vector<ProblemShape> EveryShape()
{
    std::vector<ProblemShape> shapes;
    AddEveryShape<1>(shapes);
    AddEveryShape<2>(shapes);
    AddEveryShape<3>(shapes);
    return shapes;
}

// The text with the bracket pair that opens at `opening` taken out.
std::string WithoutPair(std::string text, std::size_t opening)
{
    int depth = 0;
    for (std::size_t at = opening; at < text.size(); ++at) {
        depth += text[at] == '(' || text[at] == '[';
        depth -= text[at] == ')' || text[at] == ']';
        if (depth == 0) {
            text.erase(at, 1);
            text.erase(opening, 1);
            break;
        }
    }
    return text;
}

// Brackets are written exactly where they are needed: the text read as taught is worked as the
// shape's turns say, and without any one pair of its brackets it would be worked otherwise.
// Square brackets stand around round ones, round ones around none.
TEST(ProblemShape, BracketsWhereTheTurnsNeedThemAndNowhereElse)
{
    for (const ProblemShape& shape : EveryShape()) {
        const std::string text = Lettered(shape);
        const std::string worked = WorkedByTurns(shape);
        ASSERT_EQ(FullyBracketed(text).Read(), worked) << text;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] != '(' && text[at] != '[')
                continue;
            const std::string without = WithoutPair(text, at);
            EXPECT_NE(FullyBracketed(without).Read(), worked)
                << text << " needs no bracket at " << at;
            const std::size_t inner = text.find_first_of("([", at + 1);
            const std::size_t closing = text.find_first_of(")]", at + 1);
            EXPECT_EQ(text[at] == '[', inner < closing) << text;
        }
        EXPECT_EQ(Bracketed(shape), text.find_first_of("([") != std::string::npos) << text;
    }
}

// Shapes are equal exactly where they are worked alike, whatever turns two independent steps
// were given: four numbers have 5 ways of working and 4³ ways of writing the signs.
TEST(ProblemShape, EqualExactlyWhereWorkedAlike)
{
    std::set<std::string> workings;
    std::vector<ProblemShape> different;
    for (const ProblemShape& shape : EveryShape()) {
        workings.insert(WorkedByTurns(shape));
        if (std::find(different.begin(), different.end(), shape) == different.end())
            different.push_back(shape);
    }
    EXPECT_EQ(different.size(), workings.size());
    EXPECT_EQ(workings.size(), 4u + 2 * 16 + 5 * 64);
}

TEST(ProblemShape, WorksEachStepInItsTurn)
{
    using enum Operation;
    const ProblemShape shape = ShapeOf<3>({Division, Multiplication, Subtraction}, {2, 1, 0});
    EXPECT_EQ(Lettered(shape), "a/[b*(c-d)]");
    std::vector<std::string> steps;
    const auto value =
        WorkedValue(shape, {48, 2, 9, 6},
                    [&steps](Operation operation, int left, int right) -> std::optional<int> {
                        steps.push_back(std::to_string(left) + ' ' + std::to_string(right));
                        if (operation == Division)
                            return left / right;
                        return operation == Multiplication ? left * right : left - right;
                    });
    EXPECT_EQ(value, 8);
    EXPECT_EQ(steps, (std::vector<std::string>{"9 6", "2 3", "48 6"}));
    EXPECT_FALSE(WorkedValue(shape, {48, 2, 9, 6},
                             [](Operation, int, int) -> std::optional<int> { return {}; }));
}

} // namespace
} // namespace mivora
