#pragma once

#include "generation/operation.h"
#include "generation/problem.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace mivora {

// The sheets' line break: in the texts, the panel and the saved files.
inline constexpr std::string_view LineBreak = "\r\n";

// Problems a row in the texts; the paper takes as many where the page holds them.
inline constexpr int ProblemsPerRow = 5;

// The sign written for each operation, in the order of the enumeration.
using SignTable = std::array<std::string_view, 4>;

// As the texts and files write them: "*" for ×.
inline constexpr SignTable FileSigns{Sign(Operation::Addition), Sign(Operation::Subtraction),
                                     Sign(Operation::Multiplication), Sign(Operation::Division)};
// As the printed paper writes them: "×".
inline constexpr SignTable PaperSigns{
    FactsOf(Operation::Addition).paperSign, FactsOf(Operation::Subtraction).paperSign,
    FactsOf(Operation::Multiplication).paperSign, FactsOf(Operation::Division).paperSign};

// The blank of a 填空 wherever it is written.
inline constexpr std::string_view BlankText = "(    )";

// The brackets written just before and just after each number of a shape, outermost first: round
// ones around a step worked before the usual order of operations would work it, square ones
// around those.
struct NumberBrackets
{
    std::array<std::string, MostNumbers> before;
    std::array<std::string, MostNumbers> after;
};
NumberBrackets BracketsOf(const ProblemShape& shape);

// `shape` written with `signs` and its brackets, each number by `writeNumber(text, place)`.
template <typename WriteNumber>
void AppendShape(std::string& text, const ProblemShape& shape, const SignTable& signs,
                 WriteNumber writeNumber)
{
    const NumberBrackets brackets = BracketsOf(shape);
    for (int place = 0; place < NumberCount(shape); ++place) {
        text += brackets.before[static_cast<std::size_t>(place)];
        writeNumber(text, place);
        text += brackets.after[static_cast<std::size_t>(place)];
        if (place < shape.steps)
            text += signs[static_cast<std::size_t>(OperationAt(shape, place))];
    }
}

// One problem without its number and what follows it: "37+45=", "(25+15)÷8=", "3+(    )=7",
// "3+4=(    )"; brackets ASCII, exactly where the order of the steps asks for them.
std::string SpelledExpression(const Problem& problem, const SignTable& signs);

// The texts of a sheet or a paper, UTF-8, as the window shows and the files hold them: numbered
// entries five to a row, each full row followed by an empty line. `lineBreak` is what ends a line.

// The problem text (js): "12：37+45=     ", "3：3+(    )=7     " for each problem.
std::string ProblemText(std::span<const Problem> problems, std::string_view lineBreak = LineBreak);

// The answer text (jg): "12：(82)    " for each problem: what the pupil writes, the number a
// 填空 leaves out.
std::string AnswerText(std::span<const Problem> problems, std::string_view lineBreak = LineBreak);

// What the output panel shows after a run: the problems, a line break, then the answers.
std::string PanelText(std::span<const Problem> problems, std::string_view lineBreak = LineBreak);

} // namespace mivora
