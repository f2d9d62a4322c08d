#pragma once

#include "operation.h"
#include "parameters.h"
#include "random_source.h"

#include <string>
#include <string_view>
#include <variant>

namespace mivora {

// The line break of the sheet texts, the panel and the saved files.
inline constexpr std::string_view LineBreak = "\r\n";

// The two texts of one exercise sheet, UTF-8 with CR LF line breaks: numbered problem entries
// and answer entries, five to a row, each full row followed by an empty line.
struct ExerciseSheet
{
    std::string js; // the problems
    std::string jg; // the answers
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
