#include "typeset/text_shaper.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>

namespace mivora::layout_parts {
namespace {

// A set of many large sheets has as many different problems as it has problems; beyond this
// many texts of a style, what was shaped is let go (the pages that use a text keep it).
constexpr qsizetype MostKeptTexts = 20000;

class LaidOutText final : public ShapedText
{
public:
    LaidOutText(const QString& text, const QFont& font, qreal* width) : layout_(text, font)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        line.setPosition(QPointF(0, 0));
        layout_.endLayout();
        *width = line.horizontalAdvance();
    }

    void draw(QPainter& painter, const QPointF& topLeft) const override
    {
        layout_.draw(&painter, topLeft);
    }

private:
    QTextLayout layout_;
};

class GlyphText final : public ShapedText
{
public:
    GlyphText(QGlyphRun glyphs, qreal ascent) : glyphs_(std::move(glyphs)), ascent_(ascent) {}

    void draw(QPainter& painter, const QPointF& topLeft) const override
    {
        painter.drawGlyphRun(topLeft + QPointF(0, ascent_), glyphs_);
    }

private:
    QGlyphRun glyphs_;
    qreal ascent_;
};

// Latin letters, digits and signs (× ÷ among them) but no spaces, which word spacing may widen:
// what the first font has glyphs for and sets as it is, without kerning or joining.
bool SetWithoutShaping(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() > u' ' && c.unicode() <= 0xFF && c.unicode() != 0x7F &&
               c.unicode() != 0xA0;
    });
}

// The glyphs of `text` side by side in `font`; nothing where the font lacks one.
std::optional<QGlyphRun> GlyphsOf(const QRawFont& font, const QString& text, qreal* width)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return std::nullopt;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(
        glyphs, QRawFont::LayoutFlags(QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics));
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    *width = x;
    return run;
}

} // namespace

TextShaper::TextShaper()
{
    for (int style = 0; style <= static_cast<int>(TextStyle::Figures); ++style) {
        fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
        metrics_.emplace_back(fonts_.back());
        rawFonts_.push_back(QRawFont::fromFont(fonts_.back()));
    }
    shaped_.resize(fonts_.size());
}

void TextShaper::setFont(TextStyle style, const QFont& font)
{
    if (fonts_[index(style)] == font)
        return;
    fonts_[index(style)] = font;
    metrics_[index(style)] = QFontMetricsF(font);
    rawFonts_[index(style)] = QRawFont::fromFont(font);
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
    Shaped shape;
    const QFont& font = fonts_[index(style)];
    // Word spacing widens a 填空's blank, which only shaping does.
    if (SetWithoutShaping(text) && font.wordSpacing() == 0) {
        if (auto glyphs = GlyphsOf(rawFonts_[index(style)], text, &shape.width))
            shape.text = std::make_shared<GlyphText>(std::move(*glyphs), metrics(style).ascent());
    }
    if (!shape.text)
        shape.text = std::make_shared<LaidOutText>(text, font, &shape.width);
    return *known.insert(text, std::move(shape));
}

} // namespace mivora::layout_parts
