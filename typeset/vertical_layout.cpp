// The written calculation (竖式) as Chinese schools teach it: the operands right-aligned to one
// units column in figures of one width, the sign at the left of the second row, a rule across,
// and room under it for the answer (for × by a number of two or three digits, a row for each
// partial product, a second rule and the sum); for ÷ the long division form, the divisor left
// of a bracket joined to a bar over the dividend, room above for the quotient and below for the
// working. Rooms to write in are at least 8 mm high.
#include "page_writer.h"
#include "sheet_document.h"

#include <algorithm>

namespace mivora {
namespace {

using namespace layout_parts;

constexpr int MostVerticalColumns = 4;       // workbooks set three or four a row
constexpr qreal WritingRow = 8 * Millimetre; // the height of a row written by hand
constexpr qreal SignGap = 4;                 // between the sign and the digits
constexpr qreal BracketGap = 5;              // between the divisor and the bracket
constexpr qreal CellBottom = 10;             // below each calculation

// The measures of the sheet's calculations, the same for all, so that the rows line up.
struct Calculation
{
    qreal digit = 0;  // the width of one figure
    int digits = 0;   // the most digits of an operand
    int partials = 0; // × by several digits: a row for each partial product
    qreal width = 0;  // from the calculation's left to its units column
    qreal height = 0;
};

int Digits(int number)
{
    return static_cast<int>(QString::number(number).size());
}

Calculation Measure(const PageWriter& writer, const SheetDocument& document)
{
    Calculation c;
    c.digit = writer.width(TextStyle::Figures, QStringLiteral("0"));
    int rightDigits = 0;
    for (const PaperProblem& problem : document.problems) {
        c.digits = std::max({c.digits, Digits(problem.left), Digits(problem.right)});
        rightDigits = std::max(rightDigits, Digits(problem.right));
    }
    const qreal line = writer.lineHeight(TextStyle::Figures);
    if (document.operation == Operation::Division) {
        const int rows = std::min(2 * c.digits, 6);
        c.width = rightDigits * c.digit + BracketGap + (c.digits + 1) * c.digit;
        c.height = WritingRow + 2 + line + 4 + rows * WritingRow;
        return c;
    }
    c.partials =
        document.operation == Operation::Multiplication && rightDigits > 1 ? rightDigits : 0;
    c.width = writer.width(TextStyle::Figures, document.sign) + SignGap + (c.digits + 1) * c.digit;
    const qreal rule = line * 0.35 + 2 * line + 1;
    c.height = rule + (c.partials > 0 ? (c.partials + 1) * WritingRow : WritingRow);
    return c;
}

// One calculation with its units column at `units`, from the row's top.
void WriteCalculation(PageWriter& writer, const SheetDocument& document,
                      const PaperProblem& problem, const Calculation& c, qreal units)
{
    const qreal line = writer.lineHeight(TextStyle::Figures);
    const qreal ascent = writer.ascent(TextStyle::Figures);
    const QString left = QString::number(problem.left);
    const QString right = QString::number(problem.right);
    const qreal start = units - c.width;
    if (document.operation == Operation::Division) {
        const qreal bracket = start + right.size() * c.digit + BracketGap;
        const qreal bar = WritingRow + 2;
        writer.room(QRectF(bracket, 0, units - bracket, WritingRow)); // the quotient
        writer.placeRight(TextStyle::Figures, right, bracket - BracketGap, bar + 2 + ascent);
        writer.placeRight(TextStyle::Figures, left, units - c.digit / 2, bar + 2 + ascent);
        writer.stroke(QLineF(bracket, bar, units, bar));
        // The bracket: a ")" from the bar's left end down past the dividend.
        const qreal low = bar + line + 2;
        const QPointF bend[] = {{bracket, bar},
                                {bracket + 1.8, bar + (low - bar) * 0.3},
                                {bracket + 1.8, bar + (low - bar) * 0.7},
                                {bracket - 0.5, low}};
        for (int i = 0; i < 3; ++i)
            writer.stroke(QLineF(bend[i], bend[i + 1]));
        const int rows = std::min(2 * c.digits, 6);
        writer.room(QRectF(bracket, bar + line + 4, units - bracket, rows * WritingRow));
        return;
    }
    const qreal first = line * 0.35 + ascent; // room above for carries and borrows
    writer.placeRight(TextStyle::Figures, left, units, first);
    writer.place(TextStyle::Figures, document.sign, start, first + line);
    writer.placeRight(TextStyle::Figures, right, units, first + line);
    qreal rule = line * 0.35 + 2 * line + 1;
    writer.stroke(QLineF(start, rule, units, rule));
    if (c.partials > 0) {
        writer.room(QRectF(start, rule, units - start, c.partials * WritingRow));
        rule += c.partials * WritingRow;
        writer.stroke(QLineF(start, rule, units, rule));
    }
    writer.room(QRectF(start, rule, units - start, WritingRow));
}

} // namespace

bool WriteVerticalProblems(PageWriter& writer, const SheetDocument& document, const QString& title,
                           int sheet)
{
    const Calculation c = Measure(writer, document);
    const qreal numberWidth = NumberColumn(writer, document);
    const qreal needed = numberWidth + NumberGap + c.width + 2 * CellGap;
    const int columns =
        std::min(MostVerticalColumns, static_cast<int>(writer.pageWidth() / needed));
    if (columns < 1)
        return false;
    // The calculation stands in the middle of what its cell leaves.
    const qreal free = writer.pageWidth() / columns - numberWidth - NumberGap - c.width - CellGap;
    const auto& problems = document.problems;
    return WriteRows(
        writer, problems.size(), columns, c.height + CellBottom, false, sheet,
        [&](bool first) { WriteHeading(writer, title, document.parameters, first); },
        [&](std::size_t index, qreal x) {
            writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                              x + numberWidth, writer.ascent(TextStyle::Number));
            WriteCalculation(writer, document, problems[index], c,
                             x + numberWidth + NumberGap + free / 2 + c.width);
        });
}

} // namespace mivora
