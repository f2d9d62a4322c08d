#include "generation/exercise_sheet.h"

#include "generation/chosen_problems.h"
#include "generation/operation_rules.h"

#include <string>
#include <utility>

namespace mivora {
namespace {

ExerciseSheet BuildSheet(Operation operation, const GenerationParameters& parameters,
                         bool allowNegative, RandomSource& source)
{
    ExerciseSheet sheet{operation, parameters, allowNegative, {}, {}};
    sheet.problems.reserve(static_cast<std::size_t>(parameters.ProblemCount));
    for (int n = 1; n <= parameters.ProblemCount; ++n) {
        const Problem problem = NextProblem(operation, parameters, allowNegative, source);
        sheet.problems.push_back({n, problem.left, problem.right, SpelledAnswer(problem.answer)});
    }
    return sheet;
}

RunOutcome BuildSheetUnderOptions(Operation operation, const GenerationParameters& parameters,
                                  bool allowNegative, const ProblemOptions& options,
                                  RandomSource& source)
{
    if (parameters.ProblemCount == 0)
        return ExerciseSheet{operation, parameters, allowNegative, options, {}};
    auto pairs = AcceptablePairs(operation, parameters, allowNegative, options);
    if (pairs.empty() || (options.noRepeats && pairs.size() < std::size_t(parameters.ProblemCount)))
        return TooFewProblems{pairs.size()};
    ExerciseSheet sheet{operation, parameters, allowNegative, options, {}};
    sheet.problems.reserve(static_cast<std::size_t>(parameters.ProblemCount));
    int n = 0;
    for (const OperandPair pair :
         DrawPairs(std::move(pairs), parameters.ProblemCount, options.noRepeats, source))
        sheet.problems.push_back(
            {++n, pair.left, pair.right,
             AnswerUnderOptions(operation, parameters, allowNegative, options, pair)});
    return sheet;
}

} // namespace

RunOutcome Run(Operation operation, const ParameterTexts& texts, bool allowNegative,
               RandomSource& source, const ProblemOptions& options)
{
    auto reading = ReadParameters(texts.resultLimit, texts.operandRange, texts.problemCount);
    if (auto* refusal = std::get_if<ParameterRefusal>(&reading))
        return std::move(*refusal);

    const auto& parameters = std::get<GenerationParameters>(reading);
    // Parameters that alone allow no problem are theirs to change, whatever the options.
    if (parameters.ProblemCount > 0 && !HasAcceptablePair(operation, parameters, allowNegative))
        return NoAcceptablePair{};
    if (options.concern(operation))
        return BuildSheetUnderOptions(operation, parameters, allowNegative, options, source);
    return BuildSheet(operation, parameters, allowNegative, source);
}

std::vector<ExerciseSheet> ClassSet(const ExerciseSheet& first, int copies, RandomSource& source)
{
    std::vector<ExerciseSheet> sheets{first};
    const GenerationParameters& p = first.parameters;
    const std::string texts[] = {std::to_string(p.ResultLimit), std::to_string(p.OperandRange),
                                 std::to_string(p.ProblemCount)};
    for (int copy = 1; copy < copies; ++copy) {
        auto outcome = Run(first.operation, {texts[0], texts[1], texts[2]}, first.allowNegative,
                           source, first.options);
        // The same fields and options that made the first sheet make every other.
        sheets.push_back(std::move(std::get<ExerciseSheet>(outcome)));
    }
    return sheets;
}

} // namespace mivora
