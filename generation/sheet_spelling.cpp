#include "generation/sheet_spelling.h"

#include <array>
#include <charconv>

namespace mivora {
namespace {

constexpr std::string_view NumberSeparator = "：";
constexpr std::string_view ProblemEnding = "=     ";
constexpr std::string_view AnswerOpening = "：(";
constexpr std::string_view AnswerEnding = ")    ";

// Upper bounds of one entry's bytes, so each text is allocated once.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + 6 + 2 + 6 + 6;
constexpr std::size_t AnswerEntryBytes = 3 + 4 + 17 + 5;
constexpr std::size_t RowBreakBytes = 4;

void AppendNumber(std::string& text, int number)
{
    std::array<char, 8> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    text.append(buffer.data(), end);
}

// The entries of every problem, each spelled by `entry`, five to a row.
template <typename Entry>
std::string SpellEntries(const ExerciseSheet& sheet, std::string_view lineBreak,
                         std::size_t entryBytes, Entry entry)
{
    std::string text;
    text.reserve(sheet.problems.size() * (entryBytes + RowBreakBytes));
    for (const SheetProblem& problem : sheet.problems) {
        entry(text, problem);
        if (problem.number % ProblemsPerRow == 0) {
            text += lineBreak;
            text += lineBreak;
        }
    }
    return text;
}

} // namespace

std::string ProblemText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    const std::string_view sign = Sign(sheet.request.operation);
    return SpellEntries(sheet, lineBreak, ProblemEntryBytes,
                        [sign](std::string& text, const SheetProblem& problem) {
                            AppendNumber(text, problem.number);
                            text += NumberSeparator;
                            AppendNumber(text, problem.left);
                            text += sign;
                            AppendNumber(text, problem.right);
                            text += ProblemEnding;
                        });
}

std::string AnswerText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    return SpellEntries(sheet, lineBreak, AnswerEntryBytes,
                        [](std::string& text, const SheetProblem& problem) {
                            AppendNumber(text, problem.number);
                            text += AnswerOpening;
                            text += SpelledAnswer(problem.answer);
                            text += AnswerEnding;
                        });
}

std::string PanelText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    std::string text = ProblemText(sheet, lineBreak);
    text += lineBreak;
    text += AnswerText(sheet, lineBreak);
    return text;
}

} // namespace mivora
