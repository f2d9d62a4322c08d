#include "sheet_layout.h"

#include "page_writer.h"
#include "sheet_document.h"
#include "sheet_spelling.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace mivora {
namespace {

using namespace layout_parts;

// Numbers are set right-aligned in a column as wide as the sheet's widest, "999：".
qreal NumberColumn(const PageWriter& writer, const SheetDocument& document)
{
    return writer.width(TextStyle::Number, document.problems.back().number + NumberMark);
}

// How the problems are set: so many to a row, the operands at so many points.
struct ProblemGrid
{
    int columns = 0;
    int expressionSize = 0;
};

// The widest problem at each operand size. Unhinted widths grow with the size, so the problems
// widest at the largest size are measured again at the smaller ones.
std::vector<qreal> WidestExpressions(const SheetDocument& document)
{
    const QFontMetricsF largest(FontFor(TextStyle::Expression, ExpressionSize));
    QHash<QString, qreal> widths;
    qreal widest = 0;
    for (const PaperProblem& problem : document.problems) {
        auto found = widths.constFind(problem.expression);
        if (found == widths.cend())
            found =
                widths.insert(problem.expression, largest.horizontalAdvance(problem.expression));
        widest = std::max(widest, *found);
    }
    std::vector<qreal> widestAt(ExpressionSize + 1, 0);
    widestAt[ExpressionSize] = widest;
    for (int points = ExpressionSize - 1; points >= SmallestExpressionSize; --points) {
        const QFontMetricsF metrics(FontFor(TextStyle::Expression, points));
        for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
            if (it.value() >= widest * 0.98)
                widestAt[points] = std::max(widestAt[points], metrics.horizontalAdvance(it.key()));
        }
    }
    return widestAt;
}

// Five problems a row, or more where the page is wide enough to give each its room to write in
// comfortably; fewer where it is not. In each row count the operands get smaller, down to the
// smallest size, before the room to write shrinks, down to its minimum; only then are there fewer
// to a row. Nothing where one problem a row cannot keep the minimum.
std::optional<ProblemGrid> ChooseGrid(const PageWriter& writer, const SheetDocument& document,
                                      qreal numberWidth)
{
    const std::vector<qreal> widestAt = WidestExpressions(document);
    for (int columns = MostColumns(writer); columns >= 1; --columns) {
        const qreal space =
            writer.pageWidth() / columns - numberWidth - NumberGap - RuleGap - CellGap;
        for (int points = ExpressionSize; points >= SmallestExpressionSize; --points) {
            if (space - widestAt[points] >= WritingRoom)
                return ProblemGrid{columns, points};
        }
        if (columns <= ProblemsPerRow &&
            space - widestAt[SmallestExpressionSize] >= MinimumWritingRoom)
            return ProblemGrid{columns, SmallestExpressionSize};
    }
    return std::nullopt;
}

bool WriteProblems(PageWriter& writer, const SheetDocument& document)
{
    const qreal numberWidth = NumberColumn(writer, document);
    const auto grid = ChooseGrid(writer, document, numberWidth);
    if (!grid)
        return false;
    writer.setFont(TextStyle::Expression, FontFor(TextStyle::Expression, grid->expressionSize));
    const qreal cellWidth = writer.pageWidth() / grid->columns;
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Expression), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    for (std::size_t index = 0; index < problems.size();) {
        const bool first = index == 0;
        writer.startPage(false);
        WriteHeading(writer, document.title, document.parameters, first);
        if (!writer.rowFits(ProblemPitch, true))
            return false;
        for (; index < problems.size() && writer.rowFits(ProblemPitch);
             writer.endRow(ProblemPitch)) {
            for (int column = 0; column < grid->columns && index < problems.size();
                 ++column, ++index) {
                const qreal x = cellWidth * column;
                writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                                  x + numberWidth, baseline);
                const qreal expressionX = x + numberWidth + NumberGap;
                writer.place(TextStyle::Expression, problems[index].expression, expressionX,
                             baseline);
                writer.rule(expressionX +
                                writer.width(TextStyle::Expression, problems[index].expression) +
                                RuleGap,
                            x + cellWidth - CellGap, baseline);
            }
        }
    }
    return true;
}

// As many columns as the widest answer leaves room for, up to the problems' most; none where not
// even one answer fits.
int AnswerColumns(const PageWriter& writer, const SheetDocument& document, qreal numberWidth)
{
    qreal widest = 0;
    for (const PaperProblem& problem : document.problems)
        widest = std::max(widest, writer.width(TextStyle::Answer, problem.answer));
    const qreal cell = numberWidth + NumberGap + widest + CellGap;
    return std::min(static_cast<int>(std::floor(writer.pageWidth() / cell)), MostColumns(writer));
}

bool WriteAnswers(PageWriter& writer, const SheetDocument& document)
{
    const qreal numberWidth = NumberColumn(writer, document);
    const int columns = AnswerColumns(writer, document, numberWidth);
    if (columns < 1)
        return false;
    const qreal cellWidth = writer.pageWidth() / columns;
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Answer), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    for (std::size_t index = 0; index < problems.size();) {
        writer.startPage(true);
        writer.line(TextStyle::Title, QStringLiteral("答案"), SectionGap);
        if (!writer.rowFits(AnswerPitch, true))
            return false;
        for (; index < problems.size() && writer.rowFits(AnswerPitch); writer.endRow(AnswerPitch)) {
            for (int column = 0; column < columns && index < problems.size(); ++column, ++index) {
                const qreal x = cellWidth * column;
                writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                                  x + numberWidth, baseline);
                writer.place(TextStyle::Answer, problems[index].answer, x + numberWidth + NumberGap,
                             baseline);
            }
        }
    }
    return true;
}

// Whether every text lies inside the printable area: the headings and the footer too.
bool AllInside(const std::vector<SheetPage>& pages, const QSizeF& area)
{
    const QRectF printable(QPointF(0, 0), area);
    return std::all_of(pages.begin(), pages.end(), [&](const SheetPage& page) {
        return std::all_of(page.texts.begin(), page.texts.end(),
                           [&](const PlacedText& text) { return printable.contains(text.box); });
    });
}

} // namespace

std::optional<std::vector<SheetPage>> LayOutSheet(const SheetDocument& document, const QSizeF& area)
{
    if (document.problems.empty())
        return std::vector<SheetPage>();
    PageWriter writer(area);
    if (!WriteProblems(writer, document) || !WriteAnswers(writer, document))
        return std::nullopt;
    auto pages = writer.finish();
    if (!AllInside(pages, area))
        return std::nullopt;
    return pages;
}

} // namespace mivora
