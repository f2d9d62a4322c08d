#include "sheet_fonts.h"

#include <QStringList>

namespace mivora {
namespace {

int PointSize(TextStyle style)
{
    switch (style) {
    case TextStyle::Title:
        return 20;
    case TextStyle::Parameters:
    case TextStyle::Footer:
        return 9;
    case TextStyle::Number:
        return 8;
    case TextStyle::Field:
    case TextStyle::Answer:
        return 12;
    case TextStyle::Expression:
        return 14;
    }
    return 12;
}

} // namespace

QFont FontFor(TextStyle style, int points)
{
    QFont font;
    // The CJK font the package depends on, or its alternative.
    font.setFamilies(
        QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(points > 0 ? points : PointSize(style));
    font.setBold(style == TextStyle::Title);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace mivora
