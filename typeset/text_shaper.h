#pragma once

#include "typeset/shaped_text.h"
#include "typeset/sheet_fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <memory>
#include <vector>

namespace mivora::layout_parts {

// The sheet's fonts, and every text shaped in them. Measuring a text shapes it, which costs far
// more than the rest of the layout, and painting it would shape it once more: the one line it
// makes is kept for both. A set's sheets share one shaper, as their numbers recur from sheet to
// sheet. Numbers and signs, most of a sheet's texts, need no shaping: their glyphs are the
// font's own, side by side, and are placed so without it.
class TextShaper
{
public:
    struct Shaped
    {
        std::shared_ptr<const ShapedText> text;
        qreal width = 0;
    };

    TextShaper();

    // The texts shaped so far in a style stay where its font stays the same.
    void setFont(TextStyle style, const QFont& font);
    const QFont& font(TextStyle style) const { return fonts_[index(style)]; }
    const QFontMetricsF& metrics(TextStyle style) const { return metrics_[index(style)]; }

    const Shaped& shaped(TextStyle style, const QString& text);

private:
    static std::size_t index(TextStyle style) { return static_cast<std::size_t>(style); }

    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<QRawFont> rawFonts_; // the first font of each style, for numbers and signs
    std::vector<QHash<QString, Shaped>> shaped_; // by style, then text
};

} // namespace mivora::layout_parts
