#include "typeset/page_writer.h"

namespace mivora::layout_parts {

PageWriter::PageWriter(const QSizeF& area) : area_(area)
{
    for (int style = 0; style <= static_cast<int>(TextStyle::Figures); ++style) {
        fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
        metrics_.emplace_back(fonts_.back());
    }
    shaped_.resize(fonts_.size());
}

void PageWriter::setFont(TextStyle style, const QFont& font)
{
    if (fonts_[static_cast<std::size_t>(style)] == font)
        return;
    fonts_[static_cast<std::size_t>(style)] = font;
    metrics_[static_cast<std::size_t>(style)] = QFontMetricsF(font);
    shaped_[static_cast<std::size_t>(style)].clear();
}

qreal PageWriter::width(TextStyle style, const QString& text) const
{
    return shaped(style, text).width;
}

// Shaping a text costs far more than the rest of the layout, and painting it would shape it once
// more: the one line it makes is kept for both.
const PageWriter::Shaped& PageWriter::shaped(TextStyle style, const QString& text) const
{
    auto& known = shaped_[static_cast<std::size_t>(style)];
    auto found = known.constFind(text);
    if (found != known.cend())
        return *found;
    auto layout = std::make_shared<QTextLayout>(text, fonts_[static_cast<std::size_t>(style)]);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    const qreal advance = line.horizontalAdvance();
    return *known.insert(text, Shaped{std::move(layout), advance});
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
    const qreal bottom = area_.height() - lineHeight(TextStyle::Footer) - SectionGap;
    return (rowsOnPage_ == 0 && !strictly) || y_ + pitch <= bottom;
}

void PageWriter::place(TextStyle style, const QString& text, qreal x, qreal baseline)
{
    const qreal top = y_ + (baseline < 0 ? 0 : baseline - ascent(style));
    const Shaped& shape = shaped(style, text);
    pages_.back().texts.push_back({QRectF(x, top, shape.width, lineHeight(style)), text, style,
                                   fonts_[static_cast<std::size_t>(style)], shape.layout});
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
    if (units_.empty() || units_.front() != 0)
        units_.insert(units_.begin(), 0);
    units_.push_back(pages_.size());
    for (std::size_t unit = 0; unit + 1 < units_.size(); ++unit) {
        const std::size_t first = units_[unit];
        const std::size_t count = units_[unit + 1] - first;
        for (std::size_t n = 1; n <= count; ++n)
            footer(pages_[first + n - 1], QStringLiteral("第 %1 页，共 %2 页").arg(n).arg(count));
    }
    return std::move(pages_);
}

void PageWriter::footer(SheetPage& page, const QString& text)
{
    const qreal textWidth = width(TextStyle::Footer, text);
    const qreal height = lineHeight(TextStyle::Footer);
    page.texts.push_back(
        {QRectF((area_.width() - textWidth) / 2, area_.height() - height, textWidth, height), text,
         TextStyle::Footer, fonts_[static_cast<std::size_t>(TextStyle::Footer)],
         shaped(TextStyle::Footer, text).layout});
}

} // namespace mivora::layout_parts
