#include "generation/problem_spelling.h"

#include <array>
#include <charconv>

namespace mivora {
namespace {

constexpr std::string_view NumberSeparator = "：";
constexpr std::string_view ProblemGap = "     "; // after each problem's "="
constexpr std::string_view AnswerOpening = "：(";
constexpr std::string_view AnswerEnding = ")    ";

// Upper bounds of one entry's bytes, so each text is allocated about once: a three-number
// problem with brackets and a blank; the longest decimal answer.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + 3 * 3 + 2 * 3 + 2 + 1 + 6 + 5;
constexpr std::size_t AnswerEntryBytes = 3 + 4 + 17 + 5;
constexpr std::size_t RowBreakBytes = 4;

void AppendNumber(std::string& text, int number)
{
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
        if (problem.number % ProblemsPerRow == 0) {
            text += lineBreak;
            text += lineBreak;
        }
    }
    return text;
}

} // namespace

std::string SpelledExpression(const Problem& problem, const SignTable& signs)
{
    const ProblemShape& shape = problem.shape;
    const auto sign = [&signs](Operation operation) {
        return signs[static_cast<std::size_t>(operation)];
    };
    const bool bracketed = Bracketed(shape);
    const bool leftFirst = shape.order == StepOrder::LeftFirst;
    std::string text;
    if (bracketed && leftFirst)
        text += '(';
    AppendOperand(text, problem, BlankSlot::FirstOperand);
    text += sign(shape.first);
    if (bracketed && !leftFirst)
        text += '(';
    AppendOperand(text, problem, BlankSlot::SecondOperand);
    if (shape.second) {
        if (bracketed && leftFirst)
            text += ')';
        text += sign(*shape.second);
        AppendOperand(text, problem, BlankSlot::ThirdOperand);
        if (bracketed && !leftFirst)
            text += ')';
    }
    text += '=';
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
    text += lineBreak;
    text += AnswerText(problems, lineBreak);
    return text;
}

} // namespace mivora
