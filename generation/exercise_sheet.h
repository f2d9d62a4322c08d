#pragma once

#include "generation/operation.h"
#include "generation/parameters.h"
#include "generation/problem_options.h"
#include "generation/random_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mivora {

// One problem of a sheet.
struct SheetProblem
{
    int number = 0; // from 1
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::string answer; // the answer as the sheet writes it: "82", "-4", "3.5"
};

// One exercise sheet as data: what was asked for and the problems drawn. Its texts are spelled
// from it (sheet_spelling.h).
struct ExerciseSheet
{
    Operation operation = Operation::Addition;
    GenerationParameters parameters;
    bool allowNegative = false; // the subtraction option it was made with
    ProblemOptions options;     // the teacher's options it was made with
    std::vector<SheetProblem> problems;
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

using RunOutcome = std::variant<ExerciseSheet, ParameterRefusal, NoAcceptablePair, TooFewProblems>;

// The texts of the three parameter fields as the user typed them.
struct ParameterTexts
{
    std::string_view resultLimit;
    std::string_view operandRange;
    std::string_view problemCount;
};

// One generation run: reads the parameters, then builds a sheet of ProblemCount problems of the
// operation. `allowNegative` matters for subtraction only. Where `options` concern the
// operation, the problems are drawn uniformly from those the options accept; otherwise the run
// and its draws are exactly the specified ones.
RunOutcome Run(Operation operation, const ParameterTexts& texts, bool allowNegative,
               RandomSource& source, const ProblemOptions& options = {});

// A class set: `first`, then the sheets that the next `copies` − 1 clicks of the same generate
// button would give with the same fields and options, drawn from `source`, which stands where
// the stream was right after `first` (a copy, so that the window's own stream stays put).
std::vector<ExerciseSheet> ClassSet(const ExerciseSheet& first, int copies, RandomSource& source);

} // namespace mivora
