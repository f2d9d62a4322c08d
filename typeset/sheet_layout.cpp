#include "sheet_layout.h"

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

constexpr qreal Millimetre = 72 / 25.4;
// A fifth of A4's printable width: a page holds one more column for every such width beyond five.
constexpr qreal ReferenceCellWidth = 107;
constexpr qreal ProblemPitch = 30; // points from one problem row to the next: over 10 mm
constexpr qreal AnswerPitch = 20;  // answer rows are only read
constexpr qreal NumberGap = 2;     // between a number and what it numbers
constexpr qreal RuleGap = 3;       // between "=" and the line to write on
constexpr qreal RuleDrop = 2;      // a writing line lies this far below the baseline
constexpr qreal CellGap = 4;       // between a cell's content and the next cell
constexpr qreal SectionGap = 14;   // below a page's heading, above its footer
constexpr qreal WritingRoom = 34;  // wished for after "=": 12 mm
constexpr qreal MinimumWritingRoom = 8 * Millimetre; // never less: a two-digit answer by hand
constexpr qreal NameFieldRoom = 20 * Millimetre;     // to write a name in
constexpr int ExpressionSize = 14; // the operands' size where the problems leave the room
// Half-width: the number is a small label, and the longest problems need the room.
const QString NumberMark = QStringLiteral(":");

// Builds the pages one after another, top to bottom, measuring with the sheet's fonts. Measuring
// a text shapes it, which costs far more than the rest of the layout, and every text is asked for
// several times (to choose sizes and columns, to place it, to draw its line): each is measured
// once per font.
class PageWriter
{
public:
    explicit PageWriter(const QSizeF& area) : area_(area)
    {
        for (int style = 0; style <= static_cast<int>(TextStyle::Footer); ++style) {
            fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
            metrics_.emplace_back(fonts_.back());
        }
        widths_.resize(fonts_.size());
    }

    void setFont(TextStyle style, const QFont& font)
    {
        fonts_[static_cast<std::size_t>(style)] = font;
        metrics_[static_cast<std::size_t>(style)] = QFontMetricsF(font);
        widths_[static_cast<std::size_t>(style)].clear();
    }

    qreal width(TextStyle style, const QString& text) const
    {
        auto& known = widths_[static_cast<std::size_t>(style)];
        auto found = known.constFind(text);
        if (found == known.cend())
            found = known.insert(text, metricsOf(style).horizontalAdvance(text));
        return *found;
    }
    qreal lineHeight(TextStyle style) const { return metricsOf(style).height(); }
    qreal ascent(TextStyle style) const { return metricsOf(style).ascent(); }
    qreal pageWidth() const { return area_.width(); }
    qreal y() const { return y_; }

    void startPage(bool answers)
    {
        pages_.emplace_back();
        pages_.back().answers = answers;
        y_ = 0;
        rowsOnPage_ = 0;
    }

    // Whether another row of `pitch` fits above the footer; a page takes at least one row
    // unless `strictly` asked.
    bool rowFits(qreal pitch, bool strictly = false) const
    {
        const qreal bottom = area_.height() - lineHeight(TextStyle::Footer) - SectionGap;
        return (rowsOnPage_ == 0 && !strictly) || y_ + pitch <= bottom;
    }

    void endRow(qreal pitch)
    {
        y_ += pitch;
        ++rowsOnPage_;
    }

    // A text at `x` on the current line, its baseline `baseline` below the line's top (or the
    // text's own ascent when not given).
    void place(TextStyle style, const QString& text, qreal x, qreal baseline = -1)
    {
        const qreal top = y_ + (baseline < 0 ? 0 : baseline - ascent(style));
        pages_.back().texts.push_back({QRectF(x, top, width(style, text), lineHeight(style)), text,
                                       style, fonts_[static_cast<std::size_t>(style)]});
    }

    // A text placed with its right edge at `right`.
    void placeRight(TextStyle style, const QString& text, qreal right, qreal baseline)
    {
        place(style, text, right - width(style, text), baseline);
    }

    void rule(qreal from, qreal to, qreal baseline)
    {
        pages_.back().rules.emplace_back(from, y_ + baseline + RuleDrop, to,
                                         y_ + baseline + RuleDrop);
    }

    // A text on a line of its own.
    void line(TextStyle style, const QString& text, qreal gapBelow)
    {
        place(style, text, 0);
        y_ += lineHeight(style) + gapBelow;
    }

    void skip(qreal by) { y_ += by; }

    std::vector<SheetPage> finish()
    {
        const int count = static_cast<int>(pages_.size());
        for (int n = 1; n <= count; ++n) {
            const QString text = QStringLiteral("第 %1 页，共 %2 页").arg(n).arg(count);
            const qreal textWidth = width(TextStyle::Footer, text);
            const qreal height = lineHeight(TextStyle::Footer);
            pages_[static_cast<std::size_t>(n - 1)].texts.push_back(
                {QRectF((area_.width() - textWidth) / 2, area_.height() - height, textWidth,
                        height),
                 text, TextStyle::Footer, fonts_[static_cast<std::size_t>(TextStyle::Footer)]});
        }
        return std::move(pages_);
    }

private:
    const QFontMetricsF& metricsOf(TextStyle style) const
    {
        return metrics_[static_cast<std::size_t>(style)];
    }

    QSizeF area_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    mutable std::vector<QHash<QString, qreal>> widths_; // by style, then text
    std::vector<SheetPage> pages_;
    qreal y_ = 0;
    int rowsOnPage_ = 0;
};

// 姓名, 日期, 用时, 得分 in one row where each leaves room to write, else in two or four.
void WriteNameFields(PageWriter& writer)
{
    const QStringList labels{QStringLiteral("姓名："), QStringLiteral("日期："),
                             QStringLiteral("用时："), QStringLiteral("得分：")};
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, writer.width(TextStyle::Field, label));
    int perRow = static_cast<int>(labels.size());
    while (perRow > 1 && writer.pageWidth() / perRow - widest - NumberGap - CellGap < NameFieldRoom)
        perRow /= 2;
    const qreal fieldWidth = writer.pageWidth() / perRow;
    const qreal baseline = writer.ascent(TextStyle::Field);
    for (int i = 0; i < labels.size(); ++i) {
        const qreal x = fieldWidth * (i % perRow);
        writer.place(TextStyle::Field, labels[i], x, baseline);
        writer.rule(x + writer.width(TextStyle::Field, labels[i]) + NumberGap,
                    x + fieldWidth - CellGap, baseline);
        if (i % perRow == perRow - 1 && i + 1 < labels.size())
            writer.skip(writer.lineHeight(TextStyle::Field) + NumberGap * 3);
    }
    writer.skip(writer.lineHeight(TextStyle::Field) + SectionGap);
}

// The most columns a page of this width takes: five, or more on a wider page.
int MostColumns(const PageWriter& writer)
{
    return std::max(ProblemsPerRow, static_cast<int>(writer.pageWidth() / ReferenceCellWidth));
}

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
        writer.line(TextStyle::Title, document.title, first ? 4 : SectionGap);
        if (first) {
            writer.line(TextStyle::Parameters, document.parameters, 10);
            WriteNameFields(writer);
        }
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
