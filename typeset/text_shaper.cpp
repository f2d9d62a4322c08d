#include "typeset/text_shaper.h"

#include <QTextOption>

namespace mivora::layout_parts {
namespace {

// A set of many large sheets has as many different problems as it has problems; beyond this
// many texts of a style, what was shaped is let go (the pages that use a text keep it).
constexpr qsizetype MostKeptTexts = 20000;

} // namespace

TextShaper::TextShaper()
{
    for (int style = 0; style <= static_cast<int>(TextStyle::Figures); ++style) {
        fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
        metrics_.emplace_back(fonts_.back());
    }
    shaped_.resize(fonts_.size());
}

void TextShaper::setFont(TextStyle style, const QFont& font)
{
    if (fonts_[index(style)] == font)
        return;
    fonts_[index(style)] = font;
    metrics_[index(style)] = QFontMetricsF(font);
    shaped_[index(style)].clear();
}

const TextShaper::Shaped& TextShaper::shaped(TextStyle style, const QString& text)
{
    auto& known = shaped_[index(style)];
    auto found = known.constFind(text);
    if (found != known.cend())
        return *found;
    if (known.size() >= MostKeptTexts)
        known.clear();
    auto layout = std::make_shared<QTextLayout>(text, fonts_[index(style)]);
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

} // namespace mivora::layout_parts
