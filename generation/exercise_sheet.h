#pragma once

#include "operation.h"
#include "parameters.h"
#include "random_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mivora {

// The line break of the sheet texts, the panel and the saved files.
inline constexpr std::string_view LineBreak = "\r\n";

// One problem of a sheet as data, for those who lay the sheet out anew (print, PDF).
struct SheetProblem
{
    int number = 0; // from 1, as in the texts
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::string answer; // exactly as the answer text writes it
};

// One exercise sheet. Its two texts are UTF-8 with CR LF line breaks: numbered problem entries
// and answer entries, five to a row, each full row followed by an empty line.
struct ExerciseSheet
{
    std::string js; // the problems
    std::string jg; // the answers
    Operation operation = Operation::Addition;
    GenerationParameters parameters;
    std::vector<SheetProblem> problems; // the same problems, in order
};

// What the output panel shows after a run: the problems, a line break, then the answers.
std::string PanelText(const ExerciseSheet& sheet);

// The parameters are fine, but no pair of operands can ever pass the operation's test.
struct NoAcceptablePair
{
};

using RunOutcome = std::variant<ExerciseSheet, ParameterRefusal, NoAcceptablePair>;

// The texts of the three parameter fields as the user typed them.
struct ParameterTexts
{
    std::string_view resultLimit;
    std::string_view operandRange;
    std::string_view problemCount;
};

// One generation run: reads the parameters, then builds a sheet of ProblemCount problems of the
// operation. `allowNegative` matters for subtraction only.
RunOutcome Run(Operation operation, const ParameterTexts& texts, bool allowNegative,
               RandomSource& source);

} // namespace mivora
