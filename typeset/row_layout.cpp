// The 横式 and 填空 forms, problems set in rows with room to write after each, and the answer
// pages of every form.
#include "typeset/row_layout.h"

#include "generation/problem_spelling.h"
#include "typeset/row_writer.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_heading.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace mivora::layout_parts {
namespace {

// How the problems are set: so many to a row, the operands at so many points.
struct ProblemGrid
{
    int columns = 0;
    int expressionSize = 0;
};

constexpr qreal HandwrittenCharacter = 3.5 * Millimetre; // a figure as a pupil writes it
constexpr qreal BlankMargin = 3 * Millimetre;            // to start and end a number in
constexpr qreal SmallestBlank = 8 * Millimetre;
constexpr qreal BlankShrink = 0.9; // each step where the page is too narrow for the blank
const QString Blank = QString::fromUtf8(BlankText);

// 填空: one width of blank for the whole sheet, room for its longest missing number by hand.
qreal BlankWidth(const SheetDocument& document)
{
    qsizetype longest = 0;
    for (const PaperProblem& problem : document.problems)
        longest = std::max(longest, problem.blankAnswer.size());
    return std::max(SmallestBlank,
                    static_cast<qreal>(longest) * HandwrittenCharacter + BlankMargin);
}

// The room to write in after "=": 12 mm wished for and 8 mm at least, or, in a composed paper's
// group of answers past 999, room for its longest answer by hand: its figures at least, with a
// margin wished for (four figures: 14 and 17 mm). Every other page keeps its places, as grading
// lays pages out again from their codes: sheets, and groups printed before their answers could
// pass 999.
struct WritingRooms
{
    qreal wished = WritingRoom;
    qreal least = MinimumWritingRoom;
};

WritingRooms RoomsFor(const SheetDocument& document, bool composedGroup)
{
    constexpr int FourFigures = 1000;
    qsizetype longest = 0;
    bool pastThreeDigits = false;
    for (const PaperProblem& problem : document.problems) {
        const auto* whole = std::get_if<WholeAnswer>(&problem.value);
        pastThreeDigits = pastThreeDigits || (whole && std::abs(whole->value) >= FourFigures);
        longest = std::max(longest, problem.answer.size());
    }
    if (!composedGroup || !pastThreeDigits)
        return {};
    const qreal figures = static_cast<qreal>(longest) * HandwrittenCharacter;
    return {std::max(WritingRoom, figures + BlankMargin), std::max(MinimumWritingRoom, figures)};
}

// Whether a composed paper's problems leave blanks in them whatever the form.
bool HasBlanks(const SheetDocument& document)
{
    return std::any_of(
        document.problems.begin(), document.problems.end(),
        [](const PaperProblem& problem) { return problem.expression.contains(Blank); });
}

// The operands' font at `points`. A 填空 blank is the spaces between its brackets, widened by
// word spacing to `blank` points: the problem stays one text, which reads back from a PDF as
// it was written. Qt widens a run of spaces once, not each space, so the spacing is measured.
QFont ExpressionFont(int points, qreal blank)
{
    QFont font = FontFor(TextStyle::Expression, points);
    if (blank <= 0)
        return font;
    const QString brackets = QStringLiteral("()");
    const QFontMetricsF plain(font);
    const qreal natural = plain.horizontalAdvance(Blank) - plain.horizontalAdvance(brackets);
    font.setWordSpacing(1);
    const qreal perPoint =
        QFontMetricsF(font).horizontalAdvance(Blank) - plain.horizontalAdvance(Blank);
    font.setWordSpacing(std::max<qreal>(0, blank - natural) / perPoint);
    return font;
}

// The widest problem at each operand size, measured at a size only when asked for (the largest
// size suits most paper). Unhinted widths grow with the size, so the problems widest at the
// largest size are measured again at the smaller ones. The writer measures at the largest size
// and keeps those widths for the placing.
class WidestProblems
{
public:
    WidestProblems(PageWriter& writer, const SheetDocument& document, PaperForm form, qreal blank)
        : blank_(blank), widestAt_(ExpressionSize + 1, 0)
    {
        writer.setFont(TextStyle::Expression, ExpressionFont(ExpressionSize, blank));
        for (const PaperProblem& problem : document.problems) {
            const QString& text = ShownProblem(problem, form);
            const qreal width = writer.width(TextStyle::Expression, text);
            widths_.insert(text, width);
            widestAt_[ExpressionSize] = std::max(widestAt_[ExpressionSize], width);
        }
    }

    qreal at(int points)
    {
        qreal& widest = widestAt_[static_cast<std::size_t>(points)];
        if (widest > 0)
            return widest;
        const QFontMetricsF metrics(ExpressionFont(points, blank_));
        for (auto it = widths_.cbegin(); it != widths_.cend(); ++it) {
            if (it.value() >= widestAt_[ExpressionSize] * 0.98)
                widest = std::max(widest, metrics.horizontalAdvance(it.key()));
        }
        return widest;
    }

private:
    qreal blank_;
    QHash<QString, qreal> widths_; // at the largest size
    std::vector<qreal> widestAt_;  // by size; 0 where not measured yet
};

// Five problems a row, or more where the page is wide enough to give each its room to write in
// comfortably; fewer where it is not. In each row count the operands get smaller, down to the
// smallest size, before the room to write shrinks, down to its minimum; only then are there fewer
// to a row. Nothing where one problem a row cannot keep the minimum. A blank is its own room to
// write in: 填空 rows need no line after the problem.
std::optional<ProblemGrid> ChooseGrid(PageWriter& writer, const SheetDocument& document,
                                      PaperForm form, qreal numberWidth, qreal blank,
                                      bool composedGroup)
{
    WidestProblems widest(writer, document, form, blank);
    const bool lines = form != PaperForm::FillIn;
    const WritingRooms rooms = RoomsFor(document, composedGroup);
    const qreal wished = lines ? rooms.wished : 0;
    const qreal least = lines ? rooms.least : 0;
    for (int columns = MostColumns(writer); columns >= 1; --columns) {
        const qreal space =
            writer.pageWidth() / columns - numberWidth - NumberGap - RuleGap - CellGap;
        for (int points = ExpressionSize; points >= SmallestExpressionSize; --points) {
            if (space - widest.at(points) >= wished)
                return ProblemGrid{columns, points};
        }
        if (columns <= ProblemsPerRow && space - widest.at(SmallestExpressionSize) >= least)
            return ProblemGrid{columns, SmallestExpressionSize};
    }
    return std::nullopt;
}

// As many columns as the widest answer leaves room for, up to the problems' most; none where not
// even one answer fits.
int AnswerColumns(const PageWriter& writer, const SheetDocument& document, PaperForm form,
                  qreal numberWidth)
{
    qreal widest = 0;
    for (const PaperProblem& problem : document.problems)
        widest = std::max(widest, writer.width(TextStyle::Answer, ShownAnswer(problem, form)));
    const qreal cell = numberWidth + NumberGap + widest + CellGap;
    return std::min(static_cast<int>(std::floor(writer.pageWidth() / cell)), MostColumns(writer));
}

} // namespace

// The problems in rows, 横式 or 填空.
bool WriteProblems(PageWriter& writer, const SheetDocument& document, PaperForm form,
                   const RunHeading& heading, int sheet)
{
    const qreal numberWidth = NumberColumn(writer, document);
    qreal blank = form == PaperForm::FillIn || HasBlanks(document) ? BlankWidth(document) : 0;
    auto grid = ChooseGrid(writer, document, form, numberWidth, blank, heading.composedGroup);
    // On paper too narrow for one problem with its blank, the blank gives way, down to the least
    // a figure is written in.
    while (!grid && blank > SmallestBlank) {
        blank = std::max(SmallestBlank, blank * BlankShrink);
        grid = ChooseGrid(writer, document, form, numberWidth, blank, heading.composedGroup);
    }
    if (!grid)
        return false;
    writer.setFont(TextStyle::Expression, ExpressionFont(grid->expressionSize, blank));
    const qreal cellWidth = writer.pageWidth() / grid->columns;
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Expression), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    return WriteRows(
        writer, {problems.size(), grid->columns, false, sheet, heading.flowingHeight(writer)},
        [&](bool first) { WriteRunHeading(writer, heading, first); },
        [](std::size_t) { return ProblemPitch; },
        [&](std::size_t index, qreal x) {
            writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                              x + numberWidth, baseline);
            const qreal expressionX = x + numberWidth + NumberGap;
            const QString& text = ShownProblem(problems[index], form);
            writer.place(TextStyle::Expression, text, expressionX, baseline);
            // A blank is the room to write in.
            const qsizetype blankAt = text.indexOf(Blank);
            qreal from = expressionX + writer.width(TextStyle::Expression, text) + RuleGap;
            qreal to = x + cellWidth - CellGap;
            if (blankAt < 0) {
                writer.rule(from, to, baseline);
            } else {
                // Between the brackets; measured apart, as trailing spaces are not measured.
                const qreal start =
                    expressionX + writer.width(TextStyle::Expression, text.left(blankAt));
                from = start + writer.width(TextStyle::Expression, QStringLiteral("("));
                to = start + writer.width(TextStyle::Expression, Blank) -
                     writer.width(TextStyle::Expression, QStringLiteral(")"));
            }
            const qreal line = baseline + RuleDrop;
            AnswerField field = FieldOf(problems[index], form, heading.group);
            field.area = QRectF(from, line - AnswerReach, to - from, AnswerReach + AnswerDepth);
            writer.answerField(std::move(field));
        });
}

// The answers (填空: the numbers left out) under `heading`, from a new page, or `flowing` on
// below the answers before them where there is room.
bool WriteAnswers(PageWriter& writer, const SheetDocument& document, PaperForm form,
                  const QString& heading, int sheet, bool flowing)
{
    const qreal numberWidth = NumberColumn(writer, document);
    const int columns = AnswerColumns(writer, document, form, numberWidth);
    if (columns < 1)
        return false;
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Answer), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    const qreal headingHeight = writer.lineHeight(TextStyle::Title) + SectionGap;
    return WriteRows(
        writer, {problems.size(), columns, true, sheet, flowing ? headingHeight : 0},
        [&](bool) { writer.line(TextStyle::Title, heading, SectionGap); },
        [](std::size_t) { return AnswerPitch; },
        [&](std::size_t index, qreal x) {
            writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                              x + numberWidth, baseline);
            writer.place(TextStyle::Answer, ShownAnswer(problems[index], form),
                         x + numberWidth + NumberGap, baseline);
        });
}

} // namespace mivora::layout_parts
