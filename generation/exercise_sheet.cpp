/*
 * Turns a sheet request into numbered problems, or into a value saying why none can be made.
 * Sheets go through the pool overload of GenerateSheet, which first rules out parameters without
 * an acceptable pair, then picks one of two builders: drawing pair by pair, or drawing from the
 * pool's list where the options concern the operation. The random source is the only state carried
 * from one sheet to the next, so the order of calls decides which problems each sheet gets.
 */
#include "generation/exercise_sheet.h"

#include "generation/chosen_problems.h"
#include "generation/operation_rules.h"

#include <utility>

namespace mivora {
namespace {

ExerciseSheet BuildSheet(const SheetRequest& request, RandomSource& source)
{
    ExerciseSheet sheet{request, {}};
    const GenerationParameters& parameters = request.parameters;
    sheet.problems.reserve(static_cast<std::size_t>(parameters.problemCount));
    for (int n = 1; n <= parameters.problemCount; ++n) {
        const DrawnPair pair =
            NextProblem(request.operation, parameters, request.allowNegative, source);
        sheet.problems.push_back(
            TwoNumberProblem(n, request.operation, pair.left, pair.right, pair.answer));
    }
    return sheet;
}

// With repeats allowed, a single pair can fill a sheet of any size; without them, 3 pairs for 5
// problems give TooFewProblems{3}.
SheetOutcome BuildSheetUnderOptions(const ProblemPool& pool, RandomSource& source)
{
    const SheetRequest& request = pool.request();
    const int count = request.parameters.problemCount;
    // Tested before the pool, so that an empty sheet succeeds even where the options accept no
    // pair.
    if (count == 0)
        return ExerciseSheet{request, {}};
    const std::vector<OperandPair>& pairs = pool.pairs();
    if (pairs.empty() || (request.options.noRepeats && pairs.size() < std::size_t(count)))
        return TooFewProblems{pairs.size()};
    ExerciseSheet sheet{request, {}};
    sheet.problems.reserve(static_cast<std::size_t>(count));
    int n = 0;
    for (const OperandPair pair : DrawPairs(pairs, count, request.options.noRepeats, source))
        sheet.problems.push_back(TwoNumberProblem(++n, request.operation, pair.left, pair.right,
                                                  AnswerUnderOptions(request, pair)));
    return sheet;
}

} // namespace

SheetOutcome GenerateSheet(const ProblemPool& pool, RandomSource& source)
{
    const SheetRequest& request = pool.request();
    // Parameters that alone allow no problem are theirs to change, whatever the options.
    if (request.parameters.problemCount > 0 &&
        !HasAcceptablePair(request.operation, request.parameters, request.allowNegative))
        return NoAcceptablePair{};
    if (request.options.concern(request.operation))
        return BuildSheetUnderOptions(pool, source);
    return BuildSheet(request, source);
}

// The pool lasts only for this call; the sheet holds its own copy of the request, so the outcome
// doesn't depend on the pool.
SheetOutcome GenerateSheet(const SheetRequest& request, RandomSource& source)
{
    return GenerateSheet(ProblemPool(request), source);
}

double ExpectedSheetDraws(const SheetRequest& request)
{
    const double count = request.parameters.problemCount;
    if (count == 0)
        return 0;
    if (request.options.concern(request.operation))
        return count;
    return count *
           ExpectedDrawsPerProblem(request.operation, request.parameters, request.allowNegative);
}

RunOutcome GenerateFromFields(Operation operation, const ParameterTexts& texts, bool allowNegative,
                              RandomSource& source, const ProblemOptions& options)
{
    auto reading = ReadParameters(texts.resultLimit, texts.operandRange, texts.problemCount);
    if (auto* refusal = std::get_if<ParameterRefusal>(&reading))
        return std::move(*refusal);
    const SheetRequest request{operation, std::get<GenerationParameters>(reading), allowNegative,
                               options};
    // Each alternative of SheetOutcome is also one of RunOutcome, so the visit moves whichever is
    // held into the wider variant.
    return std::visit([](auto&& outcome) -> RunOutcome { return std::move(outcome); },
                      GenerateSheet(request, source));
}

// With `copies` 3 the loop draws two sheets after `first`; with 0 or 1 it draws none and `first`
// is still returned. A pool that leads to a refusal makes std::get throw.
std::vector<ExerciseSheet> MakeClassSet(const ExerciseSheet& first, int copies,
                                        const ProblemPool& pool, RandomSource& source)
{
    std::vector<ExerciseSheet> sheets{first};
    sheets.reserve(static_cast<std::size_t>(copies));
    for (int copy = 1; copy < copies; ++copy) {
        // The request that made the first sheet makes every other.
        sheets.push_back(std::get<ExerciseSheet>(GenerateSheet(pool, source)));
    }
    return sheets;
}

} // namespace mivora
