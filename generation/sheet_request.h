#pragma once

#include "generation/operation.h"
#include "generation/parameters.h"
#include "generation/problem_options.h"

namespace mivora {

// What a sheet is asked for with, and what it remembers: the kind of problem, the three numbers,
// whether differences may be negative (subtraction only), and the teacher's options.
struct SheetRequest
{
    Operation operation = Operation::Addition;
    GenerationParameters parameters;
    bool allowNegative = false;
    ProblemOptions options;

    bool operator==(const SheetRequest&) const = default;
};

} // namespace mivora
