#pragma once

#include "generation/composed_paper.h"
#include "generation/sheet_spelling.h"

#include <array>
#include <string>
#include <string_view>

namespace mivora {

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

// One problem without its number and what follows it: "(25+15)÷8=", "3+(    )=7",
// "3+4=(    )"; brackets ASCII, exactly where the order of the steps asks for them.
std::string SpelledExpression(const ComposedProblem& problem, const SignTable& signs);

// The paper's texts, UTF-8, in the format of a sheet's (sheet_spelling.h): numbered entries
// five to a row, each full row followed by an empty line.

// "12：37+45=     ", "3：3+(    )=7     " for each problem.
std::string ProblemText(const ComposedPaper& paper, std::string_view lineBreak = LineBreak);

// "12：(82)    ": what the pupil writes, the number a 填空 leaves out.
std::string AnswerText(const ComposedPaper& paper, std::string_view lineBreak = LineBreak);

// The problems, a line break, then the answers.
std::string PanelText(const ComposedPaper& paper, std::string_view lineBreak = LineBreak);

} // namespace mivora
