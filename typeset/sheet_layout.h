#pragma once

#include "sheet_fonts.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace mivora {

struct SheetDocument;

// A text, its font, and the box it takes on its page: its measured width and its font's line
// height.
struct PlacedText
{
    QRectF box;
    QString text;
    TextStyle style;
    QFont font;
};

// One page of a typeset sheet, in points from the top-left corner of the printable area.
struct SheetPage
{
    std::vector<PlacedText> texts;
    std::vector<QLineF> rules; // lines to write on: the name fields and after every "="
    bool answers = false;      // an answer page
};

// Lays the sheet out on pages whose printable area is `area` points: the problem pages, five
// problems a row with room to write after each "=" (the operands are made smaller, down to 12
// points, where the longest problem would leave too little), then the answer pages, with as many
// columns as the longest answer allows. Every page ends with "第 n 页，共 m 页". No pages for no
// problems.
std::vector<SheetPage> LayOutSheet(const SheetDocument& document, const QSizeF& area);

} // namespace mivora
