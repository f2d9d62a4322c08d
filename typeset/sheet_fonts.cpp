#include "typeset/sheet_fonts.h"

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
    case TextStyle::Figures:
        return 16;
    }
    return 12;
}

} // namespace

QFont FontFor(TextStyle style, int points)
{
    QFont font;
    // The CJK font the Linux package depends on, or its alternative, then those that Windows 10
    // and 11 ship (微软雅黑, 等线, 宋体); for written calculations monospaced faces, whose digits
    // stand in columns (Consolas has × and ÷ too, 新宋体 is the Windows CJK one).
    font.setFamilies(style == TextStyle::Figures
                         ? QStringList{QStringLiteral("Noto Sans Mono CJK SC"),
                                       QStringLiteral("WenQuanYi Micro Hei Mono"),
                                       QStringLiteral("DejaVu Sans Mono"),
                                       QStringLiteral("Consolas"), QStringLiteral("NSimSun")}
                         : QStringList{QStringLiteral("Noto Sans CJK SC"),
                                       QStringLiteral("WenQuanYi Micro Hei"),
                                       QStringLiteral("Microsoft YaHei"),
                                       QStringLiteral("DengXian"), QStringLiteral("SimSun")});
    font.setPixelSize(points > 0 ? points : PointSize(style));
    font.setBold(style == TextStyle::Title);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace mivora
