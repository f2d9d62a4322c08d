// The written calculation (竖式) as Chinese schools teach it: the operands right-aligned to one
// units column in figures of one width, the longer factor of a product on top, the sign at the
// left of the second row, a rule across, and room under it for the answer (for × by a number of
// two or three digits, a row for each partial product, a second rule and the sum); for ÷ the
// long division form, the divisor left of a bracket joined to a bar over the dividend, room
// above for the quotient's digits and below for a product and a difference for each of them.
// Rooms to write in are at least 8 mm high; a row of calculations is as tall as its tallest.
#include "typeset/vertical_layout.h"

#include "generation/problem_spelling.h"
#include "typeset/row_writer.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_heading.h"

#include <algorithm>

namespace mivora {
namespace {

using namespace layout_parts;

constexpr int MostVerticalColumns = 4;          // workbooks set three or four a row on A4
constexpr qreal WritingRow = 8 * Millimetre;    // the height of a row written by hand
constexpr qreal SignGap = 4;                    // between the sign and the digits
constexpr qreal BracketGap = 5;                 // between the divisor and the bracket
constexpr qreal BracketBulge = 1.8;             // how far the bracket's curve reaches right
constexpr qreal DividendGap = 1.2 * Millimetre; // between the bracket's curve and the dividend
constexpr qreal BarDrop = 2;                    // from the quotient's room down to the bar
constexpr qreal CellBottom = 10;                // below each calculation
constexpr qreal RuleBelowOperands = 1;          // from the second row's line down to the rule
constexpr qreal DividendDrop = 2;               // from the bar down to the dividend's line
constexpr qreal WorkingDrop = 4; // from the dividend's line (a line under the bar) to the working
// The bracket's curve: straight down from the bar's end, bowing right between these fractions
// of its height, and ending a little left of where it began.
constexpr qreal BracketBowStart = 0.3;
constexpr qreal BracketBowEnd = 0.7;
constexpr qreal BracketTail = 0.5;
constexpr qreal CarryRoom = 0.35; // above the operands, in lines: carries and borrows

int Digits(int number)
{
    return static_cast<int>(QString::number(number).size());
}

// The measures every calculation of the sheet shares, so that they line up in their cells.
struct Columns
{
    qreal digit = 0; // the width of one figure
    qreal line = 0;  // the height of a row of figures
    qreal ascent = 0;
    int digits = 0; // the most digits of a dividend, or of any operand
    int divisorDigits = 0;
    qreal width = 0; // from a calculation's left to its right (÷) or units column
};

// One calculation as it is written: what stands above what, and how many rows it needs.
struct Shape
{
    QString top;      // the upper operand; ÷: the dividend
    QString bottom;   // the lower operand; ÷: the divisor
    int partials = 0; // × by several digits: a row for each partial product
    int quotientDigits = 0;
    qreal height = 0;
};

Columns Measure(const PageWriter& writer, const SheetDocument& document)
{
    Columns c;
    c.digit = writer.width(TextStyle::Figures, QStringLiteral("0"));
    c.line = writer.lineHeight(TextStyle::Figures);
    c.ascent = writer.ascent(TextStyle::Figures);
    for (const PaperProblem& problem : document.problems) {
        c.digits = std::max({c.digits, Digits(problem.left), Digits(problem.right)});
        c.divisorDigits = std::max(c.divisorDigits, Digits(problem.right));
    }
    c.width =
        document.operation == Operation::Division
            ? c.divisorDigits * c.digit + BracketGap + BracketBulge + DividendGap +
                  (c.digits + 1) * c.digit
            : writer.width(TextStyle::Figures, document.sign) + SignGap + (c.digits + 1) * c.digit;
    return c;
}

qreal RuleAt(const Columns& c)
{
    return c.line * CarryRoom + 2 * c.line + RuleBelowOperands;
}

qreal BarAt()
{
    return WritingRow + BarDrop;
}

qreal WorkingAt(const Columns& c)
{
    return BarAt() + c.line + WorkingDrop;
}

Shape ShapeOf(const SheetDocument& document, const PaperProblem& problem, const Columns& c)
{
    Shape shape{QString::number(problem.left), QString::number(problem.right)};
    if (document.operation == Operation::Division) {
        shape.quotientDigits = Digits(problem.left / std::max(problem.right, 1));
        shape.height = WorkingAt(c) + 2 * shape.quotientDigits * WritingRow;
        return shape;
    }
    // Pupils write the factor with more digits on top.
    if (document.operation == Operation::Multiplication && shape.bottom.size() > shape.top.size())
        std::swap(shape.top, shape.bottom);
    if (document.operation == Operation::Multiplication && shape.bottom.size() > 1)
        shape.partials = static_cast<int>(shape.bottom.size());
    shape.height = RuleAt(c) + (shape.partials > 0 ? shape.partials + 1 : 1) * WritingRow;
    return shape;
}

// Writes the division and gives where its answer goes: the quotient's room, and the working's,
// whose last line is the remainder.
AnswerField WriteDivision(PageWriter& writer, const Shape& shape, const Columns& c, qreal start)
{
    const qreal bracket = start + c.divisorDigits * c.digit + BracketGap;
    const qreal dividend = bracket + BracketBulge + DividendGap;
    const qreal dividendEnd = dividend + shape.top.size() * c.digit;
    const qreal end = dividendEnd + c.digit / 2;
    const qreal bar = BarAt();
    const qreal baseline = bar + DividendDrop + c.ascent;
    // The quotient's digits stand over the dividend's last ones.
    const qreal quotient = dividendEnd - shape.quotientDigits * c.digit - c.digit / 4;
    const QRectF quotientRoom(quotient, 0, end - quotient, WritingRow);
    writer.room(quotientRoom);
    writer.placeRight(TextStyle::Figures, shape.bottom, bracket - BracketGap, baseline);
    writer.place(TextStyle::Figures, shape.top, dividend, baseline);
    writer.stroke(QLineF(bracket, bar, end, bar));
    // The bracket: a ")" from the bar's left end down past the dividend.
    const qreal low = bar + c.line + DividendDrop;
    const QPointF bend[] = {{bracket, bar},
                            {bracket + BracketBulge, bar + (low - bar) * BracketBowStart},
                            {bracket + BracketBulge, bar + (low - bar) * BracketBowEnd},
                            {bracket - BracketTail, low}};
    for (int i = 0; i < 3; ++i)
        writer.stroke(QLineF(bend[i], bend[i + 1]));
    const QRectF working(bracket, WorkingAt(c), end - bracket,
                         2 * shape.quotientDigits * WritingRow);
    writer.room(working);
    AnswerField field;
    field.area = quotientRoom;
    field.remainderArea = working;
    return field;
}

// One calculation with its units column at `units`, from the row's top; where its answer goes.
AnswerField WriteCalculation(PageWriter& writer, const SheetDocument& document, const Shape& shape,
                             const Columns& c, qreal units)
{
    const qreal start = units - c.width;
    if (document.operation == Operation::Division)
        return WriteDivision(writer, shape, c, start);
    const qreal first = c.line * CarryRoom + c.ascent;
    writer.placeRight(TextStyle::Figures, shape.top, units, first);
    writer.place(TextStyle::Figures, document.sign, start, first + c.line);
    writer.placeRight(TextStyle::Figures, shape.bottom, units, first + c.line);
    qreal rule = RuleAt(c);
    writer.stroke(QLineF(start, rule, units, rule));
    if (shape.partials > 0) {
        writer.room(QRectF(start, rule, units - start, shape.partials * WritingRow));
        rule += shape.partials * WritingRow;
        writer.stroke(QLineF(start, rule, units, rule));
    }
    const QRectF result(start, rule, units - start, WritingRow);
    writer.room(result);
    AnswerField field;
    // A figure written a little right of the units column is still the answer's.
    field.area = result.adjusted(0, 0, c.digit, 0);
    return field;
}

// Four a row on A4, one more for each fourth of A4's width that a wider page adds.
int MostColumnsOf(const PageWriter& writer)
{
    const qreal reference = ReferenceCellWidth * ProblemsPerRow / MostVerticalColumns;
    return std::max(MostVerticalColumns, static_cast<int>(writer.pageWidth() / reference));
}

} // namespace

bool WriteVerticalProblems(PageWriter& writer, const SheetDocument& document,
                           const RunHeading& heading, int sheet)
{
    const Columns c = Measure(writer, document);
    const qreal numberWidth = NumberColumn(writer, document);
    const qreal needed = numberWidth + NumberGap + c.width + 2 * CellGap;
    const int columns =
        std::min(MostColumnsOf(writer), static_cast<int>(writer.pageWidth() / needed));
    if (columns < 1)
        return false;
    const auto& problems = document.problems;
    std::vector<Shape> shapes;
    shapes.reserve(problems.size());
    for (const PaperProblem& problem : problems)
        shapes.push_back(ShapeOf(document, problem, c));
    const auto rowHeight = [&](std::size_t first) {
        const auto begin = shapes.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = shapes.begin() +
                         static_cast<std::ptrdiff_t>(
                             std::min(first + static_cast<std::size_t>(columns), shapes.size()));
        return std::max_element(begin, end,
                                [](const Shape& a, const Shape& b) { return a.height < b.height; })
                   ->height +
               CellBottom;
    };
    // The calculation stands in the middle of what its cell leaves.
    const qreal free = writer.pageWidth() / columns - numberWidth - NumberGap - c.width - CellGap;
    return WriteRows(
        writer, {problems.size(), columns, false, sheet, heading.flowingHeight(writer)},
        [&](bool first) { WriteRunHeading(writer, heading, first); }, rowHeight,
        [&](std::size_t index, qreal x) {
            writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                              x + numberWidth, writer.ascent(TextStyle::Number));
            const AnswerField rooms =
                WriteCalculation(writer, document, shapes[index], c,
                                 x + numberWidth + NumberGap + free / 2 + c.width);
            const PaperProblem& problem = problems[index];
            AnswerField field = FieldOf(problem, PaperForm::Vertical, heading.group);
            field.area = rooms.area;
            if (HasRemainder(problem.value))
                field.remainderArea = rooms.remainderArea;
            writer.answerField(std::move(field));
        });
}

} // namespace mivora
