#pragma once

#include <QFont>

namespace mivora {

// The kinds of text on a printed sheet.
enum class TextStyle {
    Title,      // 加法练习, 答案
    Parameters, // the parameter line under the title
    Field,      // 姓名：, 日期：, …
    Number,     // a problem's number, "12："
    Expression, // "37+45="
    Answer,     // an answer on the answer pages
    Footer,     // 第 n 页，共 m 页
    Figures,    // the numbers of a written calculation (竖式), in figures of one width
};

// The smallest size of the problems' operands, in points.
constexpr int SmallestExpressionSize = 12;

// The font of a style, at its own size or at `points`. Sizes are in points, given as pixel
// sizes because the sheet is painted in a coordinate system of points; hinting is off so that
// measured widths are the printed ones.
QFont FontFor(TextStyle style, int points = 0);

} // namespace mivora
