#include "exercise_sheet.h"

#include "operation_rules.h"
#include "quotient_text.h"

#include <string>
#include <utility>

namespace mivora {
namespace {

std::string AnswerValueText(const Answer& answer)
{
    if (const auto* quotient = std::get_if<double>(&answer))
        return QuotientText(*quotient);
    return std::to_string(std::get<std::int16_t>(answer));
}

ExerciseSheet BuildSheet(Operation operation, const GenerationParameters& parameters,
                         bool allowNegative, RandomSource& source)
{
    ExerciseSheet sheet{operation, parameters, allowNegative, {}};
    sheet.problems.reserve(static_cast<std::size_t>(parameters.ProblemCount));
    for (int n = 1; n <= parameters.ProblemCount; ++n) {
        const Problem problem = NextProblem(operation, parameters, allowNegative, source);
        sheet.problems.push_back({n, problem.left, problem.right, AnswerValueText(problem.answer)});
    }
    return sheet;
}

} // namespace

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
