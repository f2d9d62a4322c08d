#pragma once

#include "generation/answer.h"
#include "generation/parameters.h"
#include "generation/problem.h"
#include "generation/random_source.h"
#include "generation/sheet_request.h"

#include <string_view>
#include <variant>
#include <vector>

namespace mivora {

class ProblemPool;

// One exercise sheet as data: what was asked for and the problems drawn. Its texts are spelled
// from its problems (problem_spelling.h).
struct ExerciseSheet
{
    SheetRequest request;
    std::vector<Problem> problems;
};

// The parameters are fine, but no pair of operands can ever pass the operation's test.
struct NoAcceptablePair
{
};

// The options leave fewer acceptable problems (different ones, where repeats are not wanted)
// than the sheet asks for; perhaps none.
struct TooFewProblems
{
    std::size_t available = 0;
};

using SheetOutcome = std::variant<ExerciseSheet, NoAcceptablePair, TooFewProblems>;
using RunOutcome = std::variant<ExerciseSheet, ParameterRefusal, NoAcceptablePair, TooFewProblems>;

// A sheet of the request's problemCount problems. Where the request's options concern its
// operation, the problems are drawn uniformly from those the options accept (the pool's); the
// other runs and their draws are exactly those of the sheet without options.
SheetOutcome GenerateSheet(const ProblemPool& pool, RandomSource& source);
SheetOutcome GenerateSheet(const SheetRequest& request, RandomSource& source);

// The draws a sheet of the request takes from the stream, on average: one a problem where it
// is drawn from the options' pool, as many as the plain sheet's rejection takes otherwise
// (ExpectedDrawsPerProblem). What drawing a set again costs is known before drawing it.
double ExpectedSheetDraws(const SheetRequest& request);

// The texts of the three parameter fields as the user typed them.
struct ParameterTexts
{
    std::string_view resultLimit;
    std::string_view operandRange;
    std::string_view problemCount;
};

// Reads the fields, then generates the sheet they ask for: a generate button's run in one call.
// (The window makes the same two steps itself, to keep the request's pool between clicks.)
RunOutcome GenerateFromFields(Operation operation, const ParameterTexts& texts, bool allowNegative,
                              RandomSource& source, const ProblemOptions& options = {});

// A class set: `first`, then the sheets that the next `copies` − 1 clicks of the same generate
// button would give, drawn from `source`, which stands where the stream was right after `first`
// (a copy, so that the window's own stream stays put). `pool` is first's request's.
std::vector<ExerciseSheet> MakeClassSet(const ExerciseSheet& first, int copies,
                                        const ProblemPool& pool, RandomSource& source);

} // namespace mivora
