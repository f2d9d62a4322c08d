#pragma once

#include "typeset/sheet_layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

// What the layouts of the paper forms share: the measures, and the writer of the pages.
namespace mivora {
struct SheetDocument;
}

namespace mivora::layout_parts {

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
        for (int style = 0; style <= static_cast<int>(TextStyle::Figures); ++style) {
            fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
            metrics_.emplace_back(fonts_.back());
        }
        widths_.resize(fonts_.size());
    }

    // The widths measured so far stay where the font stays the same.
    void setFont(TextStyle style, const QFont& font)
    {
        if (fonts_[static_cast<std::size_t>(style)] == font)
            return;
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
    bool hasPage() const { return !pages_.empty(); }

    // A page of the sheet `sheet` (from 0); `answers` for an answer page.
    void startPage(bool answers, int sheet = 0)
    {
        pages_.emplace_back();
        pages_.back().answers = answers;
        pages_.back().sheet = sheet;
        y_ = 0;
        rowsOnPage_ = 0;
    }

    // The pages from the next one on are numbered on their own: "第 1 页" again.
    void startNumbering() { units_.push_back(pages_.size()); }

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

    // A line of a written calculation, and room kept free to write in, both from the line's top.
    void stroke(const QLineF& line) { pages_.back().strokes.push_back(line.translated(0, y_)); }
    void room(const QRectF& room) { pages_.back().rooms.push_back(room.translated(0, y_)); }

    // A text on a line of its own.
    void line(TextStyle style, const QString& text, qreal gapBelow)
    {
        place(style, text, 0);
        y_ += lineHeight(style) + gapBelow;
    }

    void skip(qreal by) { y_ += by; }

    // The pages, each ending with "第 n 页，共 m 页", counted within its numbering.
    std::vector<SheetPage> finish()
    {
        if (units_.empty() || units_.front() != 0)
            units_.insert(units_.begin(), 0);
        units_.push_back(pages_.size());
        for (std::size_t unit = 0; unit + 1 < units_.size(); ++unit) {
            const std::size_t first = units_[unit];
            const std::size_t count = units_[unit + 1] - first;
            for (std::size_t n = 1; n <= count; ++n)
                footer(pages_[first + n - 1],
                       QStringLiteral("第 %1 页，共 %2 页").arg(n).arg(count));
        }
        return std::move(pages_);
    }

private:
    void footer(SheetPage& page, const QString& text)
    {
        const qreal textWidth = width(TextStyle::Footer, text);
        const qreal height = lineHeight(TextStyle::Footer);
        page.texts.push_back(
            {QRectF((area_.width() - textWidth) / 2, area_.height() - height, textWidth, height),
             text, TextStyle::Footer, fonts_[static_cast<std::size_t>(TextStyle::Footer)]});
    }

    const QFontMetricsF& metricsOf(TextStyle style) const
    {
        return metrics_[static_cast<std::size_t>(style)];
    }

    QSizeF area_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    mutable std::vector<QHash<QString, qreal>> widths_; // by style, then text
    std::vector<SheetPage> pages_;
    std::vector<std::size_t> units_; // where each numbering starts
    qreal y_ = 0;
    int rowsOnPage_ = 0;
};

// The sheet's heading on a problem page: its title; on its first page also the parameters and
// the name fields.
void WriteHeading(PageWriter& writer, const QString& title, const QString& parameters, bool first);

// The most columns a page of this width takes: five, or more on a wider page.
int MostColumns(const PageWriter& writer);

// Numbers are set right-aligned in a column as wide as the sheet's widest, "999：".
qreal NumberColumn(const PageWriter& writer, const SheetDocument& document);

// A run of cells set in rows: how many, how many to a row, on what kind of page.
struct RowRun
{
    std::size_t count = 0;
    int columns = 1;
    bool answers = false; // on answer pages
    int sheet = 0;
    // Where not 0, the run may begin on the page before it, below a gap, when a heading this
    // tall and its first row still fit there: answer blocks follow one another so.
    qreal flowingHeading = 0;
};

// Sets the run's cells in rows, page after page: `heading(first)` begins each page (or the run,
// where it flows on), `pitch(index)` is the height of the row whose first cell is `index`, and
// `cell(index, x)` writes one cell whose left edge is at `x`. False where a page has no room for
// a row below its heading.
template <typename Heading, typename Pitch, typename Cell>
bool WriteRows(PageWriter& writer, const RowRun& run, Heading heading, Pitch pitch, Cell cell)
{
    const qreal cellWidth = writer.pageWidth() / run.columns;
    for (std::size_t index = 0; index < run.count;) {
        const bool flows = index == 0 && run.flowingHeading > 0 && writer.hasPage() &&
                           writer.rowFits(SectionGap + run.flowingHeading + pitch(0), true);
        if (flows)
            writer.skip(SectionGap);
        else
            writer.startPage(run.answers, run.sheet);
        heading(index == 0);
        if (!writer.rowFits(pitch(index), true))
            return false;
        while (index < run.count && writer.rowFits(pitch(index))) {
            const qreal height = pitch(index);
            for (int column = 0; column < run.columns && index < run.count; ++column, ++index)
                cell(index, cellWidth * column);
            writer.endRow(height);
        }
    }
    return true;
}

} // namespace mivora::layout_parts

namespace mivora {

// The problems as written calculations (竖式), under `title`; false where the page is too small.
bool WriteVerticalProblems(layout_parts::PageWriter& writer, const SheetDocument& document,
                           const QString& title, int sheet);

} // namespace mivora
