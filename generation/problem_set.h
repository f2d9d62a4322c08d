#pragma once

#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"

#include <variant>
#include <vector>

namespace mivora {

// What was drawn last, to be shown, saved and printed: a plain sheet or a composed paper.
using ProblemSet = std::variant<ExerciseSheet, ComposedPaper>;

inline const std::vector<Problem>& ProblemsOf(const ProblemSet& set)
{
    return std::visit(
        [](const auto& drawn) -> const std::vector<Problem>& { return drawn.problems; }, set);
}

} // namespace mivora
