#pragma once

#include "generation/exercise_sheet.h"

#include <string>
#include <string_view>

namespace mivora {

// The sheets' line break: in the texts, the panel and the saved files.
inline constexpr std::string_view LineBreak = "\r\n";

// Problems a row in the texts; the paper takes as many where the page holds them.
inline constexpr int ProblemsPerRow = 5;

// The sheet's texts, UTF-8, as the window shows and the files hold them: numbered entries five
// to a row, each full row followed by an empty line. `lineBreak` is what ends a line.

// The problem text (js): "12：37+45=     " for each problem.
std::string ProblemText(const ExerciseSheet& sheet, std::string_view lineBreak = LineBreak);

// The answer text (jg): "12：(82)    " for each problem.
std::string AnswerText(const ExerciseSheet& sheet, std::string_view lineBreak = LineBreak);

// What the output panel shows after a run: the problems, a line break, then the answers.
std::string PanelText(const ExerciseSheet& sheet, std::string_view lineBreak = LineBreak);

} // namespace mivora
