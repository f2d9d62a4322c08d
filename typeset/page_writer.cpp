/*
 * Builds pages from texts and rules placed relative to y_, the top of the current row, and picks
 * which wording of a problem a paper form shows. startPage() has to come before anything is
 * placed, since placing writes to the last page. Footers wait for finish(), because they name the
 * total number of pages.
 */
#include "typeset/page_writer.h"

#include "generation/problem_spelling.h"
#include "typeset/sheet_document.h"

namespace mivora::layout_parts {

PageWriter::PageWriter(const QSizeF& area, TextShaper& shaper, qreal footerDrop)
    : area_(area), shaper_(shaper), footerDrop_(footerDrop)
{
}

PlacedText PageWriter::placed(TextStyle style, const QString& text, const QPointF& topLeft) const
{
    const TextShaper::Shaped& shape = shaper_.shaped(style, text);
    return {QRectF(topLeft, QSizeF(shape.width, lineHeight(style))), text, style,
            shaper_.font(style), shape.text};
}

void PageWriter::startPage(bool answers, int sheet)
{
    pages_.emplace_back();
    pages_.back().answers = answers;
    pages_.back().sheet = sheet;
    y_ = 0;
    rowsOnPage_ = 0;
}

bool PageWriter::rowFits(qreal pitch, bool strictly) const
{
    // With an area 800 high and a footer line of 12, rows end at 800 - 12 - 14 = 774: at y_ 750 a
    // pitch of 20 fits, one of 30 does not. Unless `strictly`, a page without rows takes any row,
    // so one taller than the page cannot make a caller open pages without end.
    const qreal bottom = area_.height() - lineHeight(TextStyle::Footer) - SectionGap;
    return (rowsOnPage_ == 0 && !strictly) || y_ + pitch <= bottom;
}

void PageWriter::place(TextStyle style, const QString& text, qreal x, qreal baseline)
{
    // A negative baseline puts the text's top at y_; otherwise the ascent is taken off, so that
    // styles of different sizes stand on one line.
    const qreal top = y_ + (baseline < 0 ? 0 : baseline - ascent(style));
    pages_.back().texts.push_back(placed(style, text, QPointF(x, top)));
}

void PageWriter::rule(qreal from, qreal to, qreal baseline)
{
    pages_.back().rules.emplace_back(from, y_ + baseline + RuleDrop, to, y_ + baseline + RuleDrop);
}

void PageWriter::line(TextStyle style, const QString& text, qreal gapBelow)
{
    place(style, text, 0);
    y_ += lineHeight(style) + gapBelow;
}

std::vector<SheetPage> PageWriter::finish()
{
    // Each unit is the index of a first page, and numbering restarts there. With 5 pages, {3}
    // becomes {0, 3, 5}: footers run 1 to 3 of 3, then 1 to 2 of 2.
    if (units_.empty() || units_.front() != 0)
        units_.insert(units_.begin(), 0);
    units_.push_back(pages_.size());
    for (std::size_t unit = 0; unit + 1 < units_.size(); ++unit) {
        const std::size_t first = units_[unit];
        const std::size_t count = units_[unit + 1] - first;
        for (std::size_t n = 1; n <= count; ++n)
            footer(pages_[first + n - 1], QStringLiteral("第 %1 页，共 %2 页").arg(n).arg(count));
    }
    // Hands the pages over without copying them, so this is the writer's last call.
    return std::move(pages_);
}

void PageWriter::footer(SheetPage& page, const QString& text)
{
    const qreal left = (area_.width() - width(TextStyle::Footer, text)) / 2;
    const qreal top = area_.height() + footerDrop_ - lineHeight(TextStyle::Footer);
    page.texts.push_back(placed(TextStyle::Footer, text, QPointF(left, top)));
}

const QString& ShownProblem(const PaperProblem& problem, PaperForm form)
{
    return form == PaperForm::FillIn ? problem.blanked : problem.expression;
}

const QString& ShownAnswer(const PaperProblem& problem, PaperForm form)
{
    return form == PaperForm::FillIn ? problem.blankAnswer : problem.answer;
}

AnswerField FieldOf(const PaperProblem& problem, PaperForm form, const QString& group)
{
    AnswerField field;
    field.number = problem.number;
    field.problem = ShownProblem(problem, form);
    field.answer = ShownAnswer(problem, form);
    field.group = group;
    field.expected = form == PaperForm::FillIn ? problem.blankValue : problem.value;
    field.operation = problem.operation;
    field.left = problem.left;
    field.right = problem.right;
    // Looks in the wording chosen above, so `problem` has to be set first.
    field.blank = field.problem.contains(QString::fromUtf8(BlankText));
    return field;
}

} // namespace mivora::layout_parts
