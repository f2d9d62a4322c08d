#include "exercise_sheet.h"

#include "operation_rules.h"
#include "quotient_text.h"

#include <array>
#include <charconv>
#include <utility>

namespace mivora {
namespace {

constexpr std::string_view NumberSeparator = "：";
constexpr std::string_view ProblemEnding = "=     ";
constexpr std::string_view AnswerOpening = "：(";
constexpr std::string_view AnswerEnding = ")    ";
constexpr int ProblemsPerRow = 5;

// Upper bounds of one entry's bytes, so each text is allocated once.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + 6 + 2 + 6 + 6;
constexpr std::size_t AnswerEntryBytes = 3 + 4 + 17 + 5;
constexpr std::size_t RowBreakBytes = 4;

void AppendNumber(std::string& text, int number)
{
    std::array<char, 8> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    text.append(buffer.data(), end);
}

std::string AnswerText(const Answer& answer)
{
    if (const auto* quotient = std::get_if<double>(&answer))
        return QuotientText(*quotient);
    std::string text;
    AppendNumber(text, std::get<std::int16_t>(answer));
    return text;
}

ExerciseSheet BuildSheet(Operation operation, const GenerationParameters& parameters,
                         bool allowNegative, RandomSource& source)
{
    ExerciseSheet sheet;
    sheet.operation = operation;
    sheet.parameters = parameters;
    const auto count = static_cast<std::size_t>(parameters.ProblemCount);
    sheet.js.reserve(count * (ProblemEntryBytes + RowBreakBytes));
    sheet.jg.reserve(count * (AnswerEntryBytes + RowBreakBytes));
    sheet.problems.reserve(count);

    for (int n = 1; n <= parameters.ProblemCount; ++n) {
        const Problem problem = NextProblem(operation, parameters, allowNegative, source);

        AppendNumber(sheet.js, n);
        sheet.js += NumberSeparator;
        AppendNumber(sheet.js, problem.left);
        sheet.js += Sign(operation);
        AppendNumber(sheet.js, problem.right);
        sheet.js += ProblemEnding;

        SheetProblem& data = sheet.problems.emplace_back();
        data.number = n;
        data.left = problem.left;
        data.right = problem.right;
        data.answer = AnswerText(problem.answer);
        AppendNumber(sheet.jg, n);
        sheet.jg += AnswerOpening;
        sheet.jg += data.answer;
        sheet.jg += AnswerEnding;

        if (n % ProblemsPerRow == 0) {
            for (std::string* text : {&sheet.js, &sheet.jg}) {
                *text += LineBreak;
                *text += LineBreak;
            }
        }
    }
    return sheet;
}

} // namespace

std::string PanelText(const ExerciseSheet& sheet)
{
    std::string text;
    text.reserve(sheet.js.size() + LineBreak.size() + sheet.jg.size());
    text += sheet.js;
    text += LineBreak;
    text += sheet.jg;
    return text;
}

RunOutcome Run(Operation operation, const ParameterTexts& texts, bool allowNegative,
               RandomSource& source)
{
    auto reading = ReadParameters(texts.resultLimit, texts.operandRange, texts.problemCount);
    if (auto* refusal = std::get_if<ParameterRefusal>(&reading))
        return std::move(*refusal);

    const auto& parameters = std::get<GenerationParameters>(reading);
    if (parameters.ProblemCount > 0 && !HasAcceptablePair(operation, parameters, allowNegative))
        return NoAcceptablePair{};
    return BuildSheet(operation, parameters, allowNegative, source);
}

} // namespace mivora
