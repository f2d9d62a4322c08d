/*
 * Turns a page's payload into a QR symbol and paints it together with four corner squares.
 * PaintMarks encodes first, because the symbol's side decides how large the code is, then places
 * and fills everything as one path. The sheet stays clear of the marks only if
 * SheetAreaBesideMarks gets the same area and the same side.
 */
#include "marks/page_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <qrencode.h>

namespace mivora {

std::optional<QrSymbol> EncodeQr(const QByteArray& payload)
{
    // Version 0 lets libqrencode take the smallest symbol that holds the payload at level M, so
    // the side varies with the payload's length.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(payload.size()),
                          reinterpret_cast<const unsigned char*>(payload.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrSymbol symbol;
    symbol.side = code->width;
    symbol.dark.reserve(static_cast<std::size_t>(symbol.side * symbol.side));
    for (int index = 0; index < symbol.side * symbol.side; ++index)
        symbol.dark.push_back(code->data[index] & 1); // the lowest bit: a dark module
    return symbol;
}

MarkPlacement PlaceMarks(const QSizeF& area, int codeSide)
{
    const qreal right = area.width() - CornerMarkSide;
    const qreal bottom = area.height() - CornerMarkSide;
    const QSizeF square(CornerMarkSide, CornerMarkSide);
    // A module is about 2.27 points, so a code of 29 modules is about 65.8 points long.
    const qreal codeLength = codeSide * CodeModule;
    return {
        {QRectF(QPointF(0, 0), square), QRectF(QPointF(right, 0), square),
         QRectF(QPointF(right, bottom), square), QRectF(QPointF(0, bottom), square)},
        QRectF(right - MarkGap - codeLength, area.height() - codeLength, codeLength, codeLength)};
}

QRectF SheetAreaBesideMarks(const QSizeF& area, int codeSide)
{
    // For 29 modules the bands take about 23.2 points above and 74.8 below; an area shorter than
    // their sum gives a negative height.
    const qreal top = CornerMarkSide + MarkGap;
    const qreal bottom = codeSide * CodeModule + MarkGap;
    return {0, top, area.width(), area.height() - top - bottom};
}

bool PaintMarks(QPainter& painter, const QSizeF& area, const QByteArray& payload)
{
    const auto symbol = EncodeQr(payload);
    // Nothing has been drawn yet, so a refused payload leaves the page as it was.
    if (!symbol)
        return false;
    const MarkPlacement placement = PlaceMarks(area, symbol->side);
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill); // touching modules merge into one dark shape
    for (const QRectF& corner : placement.corners)
        dark.addRect(corner);
    for (int row = 0; row < symbol->side; ++row) {
        for (int column = 0; column < symbol->side; ++column) {
            if (symbol->isDark(column, row))
                dark.addRect(placement.code.left() + column * CodeModule,
                             placement.code.top() + row * CodeModule, CodeModule, CodeModule);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false); // modules edge to edge, no seams
    painter.fillPath(dark, Qt::black);
    painter.restore();
    return true;
}

} // namespace mivora
