#pragma once

#include "generation/exercise_sheet.h"

#include <string>
#include <utility>

namespace mivora::test {

// The problem and answer texts that a sheet's problems as data spell, written out plainly: what
// js and jg must be.
inline std::pair<std::string, std::string> SpellSheet(const ExerciseSheet& sheet)
{
    std::string js;
    std::string jg;
    for (const Problem& problem : sheet.problems) {
        const std::string n = std::to_string(problem.number);
        js += n + "：" + std::to_string(problem.operands[0]) +
              std::string(Sign(sheet.request.operation)) + std::to_string(problem.operands[1]) +
              "=     ";
        jg += n + "：(" + SpelledAnswer(problem.answer) + ")    ";
        if (problem.number % 5 == 0) {
            js += "\r\n\r\n";
            jg += "\r\n\r\n";
        }
    }
    return {js, jg};
}

} // namespace mivora::test
