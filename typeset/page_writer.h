#pragma once

#include "typeset/page_measures.h"
#include "typeset/sheet_layout.h"
#include "typeset/text_shaper.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

namespace mivora {
struct PaperProblem;
}

// The writer of a sheet's pages, which the layouts of the paper forms share.
namespace mivora::layout_parts {

// Builds the pages one after another, top to bottom, measuring with the sheet's fonts. Every text
// is asked for several times (to choose sizes and columns, to place it, to draw its line): the
// shaper measures each once per font.
class PageWriter
{
public:
    // The footer goes `footerDrop` below the area's bottom.
    PageWriter(const QSizeF& area, TextShaper& shaper, qreal footerDrop = 0);

    void setFont(TextStyle style, const QFont& font) { shaper_.setFont(style, font); }

    qreal width(TextStyle style, const QString& text) const
    {
        return shaper_.shaped(style, text).width;
    }
    qreal lineHeight(TextStyle style) const { return metricsOf(style).height(); }
    qreal ascent(TextStyle style) const { return metricsOf(style).ascent(); }
    qreal pageWidth() const { return area_.width(); }
    qreal y() const { return y_; }
    bool hasPage() const { return !pages_.empty(); }

    // A page of the sheet `sheet` (from 0); `answers` for an answer page.
    void startPage(bool answers, int sheet = 0);

    // The pages from the next one on are numbered on their own: "第 1 页" again.
    void startNumbering() { units_.push_back(pages_.size()); }

    // Whether another row of `pitch` fits above the footer; a page takes at least one row
    // unless `strictly` asked.
    bool rowFits(qreal pitch, bool strictly = false) const;

    void endRow(qreal pitch)
    {
        y_ += pitch;
        ++rowsOnPage_;
    }

    // A text at `x` on the current line, its baseline `baseline` below the line's top (or the
    // text's own ascent when not given).
    void place(TextStyle style, const QString& text, qreal x, qreal baseline = -1);

    // A text placed with its right edge at `right`.
    void placeRight(TextStyle style, const QString& text, qreal right, qreal baseline)
    {
        place(style, text, right - width(style, text), baseline);
    }

    // A line to write on, from `from` to `to`, just under `baseline`.
    void rule(qreal from, qreal to, qreal baseline);

    // A line of a written calculation, and room kept free to write in, both from the line's top.
    void stroke(const QLineF& line) { pages_.back().strokes.push_back(line.translated(0, y_)); }
    void room(const QRectF& room) { pages_.back().rooms.push_back(room.translated(0, y_)); }

    // Where a problem's answer is written, its rooms from the line's top.
    void answerField(AnswerField field)
    {
        field.area.translate(0, y_);
        if (!field.remainderArea.isEmpty())
            field.remainderArea.translate(0, y_);
        pages_.back().answerFields.push_back(std::move(field));
    }

    // The 姓名 field, from the line's top.
    void nameField(const QRectF& field) { pages_.back().nameField = field.translated(0, y_); }

    // A text on a line of its own.
    void line(TextStyle style, const QString& text, qreal gapBelow);

    void skip(qreal by) { y_ += by; }

    // The pages, each ending with "第 n 页，共 m 页", counted within its numbering.
    std::vector<SheetPage> finish();

private:
    void footer(SheetPage& page, const QString& text);

    const QFontMetricsF& metricsOf(TextStyle style) const { return shaper_.metrics(style); }
    // Placed texts are painted as they were shaped.
    PlacedText placed(TextStyle style, const QString& text, const QPointF& topLeft) const;

    QSizeF area_;
    TextShaper& shaper_;
    qreal footerDrop_;
    std::vector<SheetPage> pages_;
    std::vector<std::size_t> units_; // where each numbering starts
    qreal y_ = 0;
    int rowsOnPage_ = 0;
};

// What a problem shows in `form`: "37+45=" with a line after it, or with a blank in it (填空);
// and what its answer is, the number left out for 填空.
const QString& ShownProblem(const PaperProblem& problem, PaperForm form);
const QString& ShownAnswer(const PaperProblem& problem, PaperForm form);

// The field of `problem` as the page shows it in `form`, under its group's heading `group`; its
// rooms are left for the layout to set.
AnswerField FieldOf(const PaperProblem& problem, PaperForm form, const QString& group);

} // namespace mivora::layout_parts
