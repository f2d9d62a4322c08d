/*
 * Spells problems as plain text: single expressions, numbered problem and answer entries, and the
 * panel that joins both texts. BracketsOf turns the order in which a shape's steps are worked into
 * bracket strings for each number, AppendShape writes these around the numbers, and
 * SpelledExpression adds the equals sign and what follows it. ProblemText and AnswerText each hand
 * an entry writer to SpellRows, which ends rows by the problem's own number, not by its place in
 * the span.
 */
#include "generation/problem_spelling.h"

#include <array>
#include <charconv>

namespace mivora {
namespace {

constexpr std::string_view NumberSeparator = "：";
constexpr std::string_view ProblemGap = "     "; // after each problem's "="
constexpr std::string_view AnswerOpening = "：(";
constexpr std::string_view AnswerEnding = ")    ";

// Round brackets around a step worked first, square ones around those, by depth.
constexpr std::array<std::array<char, 2>, 3> Brackets{{{' ', ' '}, {'(', ')'}, {'[', ']'}}};

// Upper bounds of one entry's bytes, so each text is allocated about once: a problem of the most
// numbers with brackets and a blank; the longest decimal answer.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + MostNumbers * 3 + MostSteps * (3 + 2) + 1 + 6 + 5;
// The opening takes 4 bytes because the full-width colon is 3 in UTF-8; the ending is a bracket
// and four spaces.
constexpr std::size_t AnswerEntryBytes = 3 + 4 + 17 + 5;
// Two CRLF breaks, reserved for each entry although only full rows write them, so the estimate
// errs upward.
constexpr std::size_t RowBreakBytes = 4;

void AppendNumber(std::string& text, int number)
{
    // A 32-bit int needs at most 11 characters, sign included, so the conversion fits and its
    // error code is not looked at.
    std::array<char, 12> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    text.append(buffer.data(), end);
}

void AppendOperand(std::string& text, const Problem& problem, BlankSlot slot)
{
    if (problem.blank == slot)
        text += BlankText;
    else
        AppendNumber(text, OperandIn(problem, slot));
}

// The entries of every problem, each spelled by `entry`, five to a row, each full row followed
// by an empty line.
template <typename Entry>
std::string SpellRows(std::span<const Problem> problems, std::string_view lineBreak,
                      std::size_t entryBytes, Entry entry)
{
    std::string text;
    text.reserve(problems.size() * (entryBytes + RowBreakBytes));
    for (const Problem& problem : problems) {
        entry(text, problem);
        // Numbered 1 to 12, the problems get breaks after 5 and 10; the unfinished row of two ends
        // without one.
        if (problem.number % ProblemsPerRow == 0) {
            text += lineBreak;
            text += lineBreak;
        }
    }
    return text;
}

} // namespace

NumberBrackets BracketsOf(const ProblemShape& shape)
{
    const std::array<WorkedStep, MostSteps> worked = WorkedSteps(shape);
    const std::array<int, MostSteps> depths = BracketDepths(shape);
    NumberBrackets brackets;
    // Turn by turn, the inner steps come first.
    for (int turn = 0; turn < shape.steps; ++turn) {
        const auto depth = static_cast<std::size_t>(depths[static_cast<std::size_t>(turn)]);
        // Depth 0 needs no brackets; going on would write the blanks of the table's first entry.
        if (depth == 0)
            continue;
        const WorkedStep& step = worked[static_cast<std::size_t>(turn)];
        std::string& opening = brackets.before[static_cast<std::size_t>(step.from)];
        // Outer steps come later, so their opening goes in front and their closing at the end: "("
        // becomes "[(" and ")" becomes ")]".
        opening.insert(opening.begin(), Brackets[depth][0]);
        brackets.after[static_cast<std::size_t>(step.to)] += Brackets[depth][1];
    }
    return brackets;
}

std::string SpelledExpression(const Problem& problem, const SignTable& signs)
{
    std::string text;
    // The cast needs the operand slots of BlankSlot to have the same values as the places, counted
    // from 0.
    AppendShape(text, problem.shape, signs, [&problem](std::string& written, int place) {
        AppendOperand(written, problem, static_cast<BlankSlot>(place));
    });
    text += '=';
    // A blank operand needs the result written, as in "3+(    )=7"; without any blank the text
    // stops at "=".
    if (problem.blank == BlankSlot::Result)
        text += BlankText;
    else if (problem.blank)
        text += SpelledAnswer(problem.answer);
    return text;
}

std::string ProblemText(std::span<const Problem> problems, std::string_view lineBreak)
{
    return SpellRows(problems, lineBreak, ProblemEntryBytes,
                     [](std::string& text, const Problem& problem) {
                         AppendNumber(text, problem.number);
                         text += NumberSeparator;
                         text += SpelledExpression(problem, FileSigns);
                         text += ProblemGap;
                     });
}

std::string AnswerText(std::span<const Problem> problems, std::string_view lineBreak)
{
    return SpellRows(problems, lineBreak, AnswerEntryBytes,
                     [](std::string& text, const Problem& problem) {
                         AppendNumber(text, problem.number);
                         text += AnswerOpening;
                         text += SpelledAnswer(SoughtAnswer(problem));
                         text += AnswerEnding;
                     });
}

std::string PanelText(std::span<const Problem> problems, std::string_view lineBreak)
{
    std::string text = ProblemText(problems, lineBreak);
    // After 7 problems this break ends the unfinished row; after 5 it adds a second empty line, as
    // the full row already brought one.
    text += lineBreak;
    text += AnswerText(problems, lineBreak);
    return text;
}

} // namespace mivora
