/*
 * Spells an exercise sheet of two-operand problems as problem text, answer text and the panel
 * holding both. The row layout comes from SpellRows, shared by both texts, while the functions
 * here supply what one entry contains.
 */
#include "generation/sheet_spelling.h"

#include "generation/entry_rows.h"

namespace mivora {
namespace {

using namespace entry_rows;

// An upper bound of a problem entry's bytes.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + 6 + 2 + 6 + 6;

} // namespace

std::string ProblemText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    // The operation belongs to the whole sheet, so its sign is looked up once and copied into the
    // entry writer.
    const std::string_view sign = Sign(sheet.request.operation);
    return SpellRows(sheet.problems, lineBreak, ProblemEntryBytes,
                     [sign](std::string& text, const SheetProblem& problem) {
                         AppendNumber(text, problem.number);
                         text += NumberSeparator;
                         AppendNumber(text, problem.left);
                         text += sign;
                         AppendNumber(text, problem.right);
                         // The entry stops at the equals sign; the answer is written only by
                         // AnswerText, under the same number.
                         text += '=';
                         text += ProblemGap;
                     });
}

std::string AnswerText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    return SpellRows(sheet.problems, lineBreak, AnswerEntryBytes,
                     [](std::string& text, const SheetProblem& problem) {
                         AppendAnswerEntry(text, problem.number, problem.answer);
                     });
}

std::string PanelText(const ExerciseSheet& sheet, std::string_view lineBreak)
{
    // All three calls get the same line break, so the panel does not mix line endings.
    return Panel(ProblemText(sheet, lineBreak), AnswerText(sheet, lineBreak), lineBreak);
}

} // namespace mivora
