/*
 * Spells a composed paper as text: one function builds each problem's expression from the signs it
 * is given, and the text functions add the numbering and hand the entries to a shared row speller.
 * Problems and answers walk the same list in the same order under the same numbers, so each answer
 * can be matched to its problem. The panel text joins those two results.
 */
#include "generation/paper_spelling.h"

#include "generation/entry_rows.h"

namespace mivora {
namespace {

using namespace entry_rows;

// An upper bound of a problem entry's bytes: a three-number problem with brackets and a blank.
constexpr std::size_t ProblemEntryBytes = 3 + 3 + 3 * 3 + 2 * 3 + 2 + 1 + 6 + 5;

// The slot doubles as the index into the operands, so callers pass an operand slot, never Result.
// An empty blank equals no slot, and the number is written.
void AppendOperand(std::string& text, const ComposedProblem& problem, BlankSlot slot)
{
    if (problem.blank == slot)
        text += BlankText;
    else
        AppendNumber(text, problem.operands[static_cast<std::size_t>(slot)]);
}

} // namespace

std::string SpelledExpression(const ComposedProblem& problem, const SignTable& signs)
{
    const ProblemShape& shape = problem.shape;
    const auto sign = [&signs](Operation operation) {
        return signs[static_cast<std::size_t>(operation)];
    };
    const bool bracketed = Bracketed(shape);
    const bool leftFirst = shape.order == StepOrder::LeftFirst;
    std::string text;
    // A bracket opened here closes after the second operand, as in (a+b)×c; one opened after the
    // first sign closes after the third, as in a×(b+c).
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
    // A left-out operand needs the answer in print to be worked back from; with no blank at all
    // the text stops at the equals sign.
    if (problem.blank == BlankSlot::Result)
        text += BlankText;
    else if (problem.blank)
        text += SpelledAnswer(problem.answer);
    return text;
}

std::string ProblemText(const ComposedPaper& paper, std::string_view lineBreak)
{
    return SpellRows(paper.problems, lineBreak, ProblemEntryBytes,
                     [](std::string& text, const ComposedProblem& problem) {
                         AppendNumber(text, problem.number);
                         text += NumberSeparator;
                         text += SpelledExpression(problem, FileSigns);
                         text += ProblemGap;
                     });
}

std::string AnswerText(const ComposedPaper& paper, std::string_view lineBreak)
{
    return SpellRows(paper.problems, lineBreak, AnswerEntryBytes,
                     [](std::string& text, const ComposedProblem& problem) {
                         AppendAnswerEntry(text, problem.number, SoughtAnswer(problem));
                     });
}

std::string PanelText(const ComposedPaper& paper, std::string_view lineBreak)
{
    return Panel(ProblemText(paper, lineBreak), AnswerText(paper, lineBreak), lineBreak);
}

} // namespace mivora
