#pragma once

#include "generation/answer.h"
#include "generation/sheet_spelling.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the texts of a sheet and of a composed paper lay out their numbered entries.
namespace mivora::entry_rows {

inline constexpr std::string_view NumberSeparator = "：";
inline constexpr std::string_view ProblemGap = "     "; // after each problem's "="
inline constexpr std::string_view AnswerOpening = "：(";
inline constexpr std::string_view AnswerEnding = ")    ";

// Upper bounds of one entry's bytes beside its problem, so each text is allocated about once.
inline constexpr std::size_t AnswerEntryBytes = 3 + 4 + 17 + 5;
inline constexpr std::size_t RowBreakBytes = 4;

inline void AppendNumber(std::string& text, int number)
{
    std::array<char, 12> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    text.append(buffer.data(), end);
}

// "12：(82)    ".
inline void AppendAnswerEntry(std::string& text, int number, const AnswerValue& answer)
{
    AppendNumber(text, number);
    text += AnswerOpening;
    text += SpelledAnswer(answer);
    text += AnswerEnding;
}

// The entries of every problem, each spelled by `entry`, five to a row, each full row followed
// by an empty line.
template <typename Problem, typename Entry>
std::string SpellRows(const std::vector<Problem>& problems, std::string_view lineBreak,
                      std::size_t entryBytes, Entry entry)
{
    std::string text;
    text.reserve(problems.size() * (entryBytes + RowBreakBytes));
    for (const Problem& problem : problems) {
        entry(text, problem);
        if (problem.number % ProblemsPerRow == 0) {
            text += lineBreak;
            text += lineBreak;
        }
    }
    return text;
}

// What the output panel shows: the problems, a line break, then the answers.
inline std::string Panel(std::string problems, std::string_view answers, std::string_view lineBreak)
{
    problems += lineBreak;
    problems += answers;
    return problems;
}

} // namespace mivora::entry_rows
