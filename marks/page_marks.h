#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace mivora {

// The grading marks of a page, in points from the printable area's top-left corner: a solid
// square in each corner of the printable area, and the QR code of the page's identity at the
// bottom, left of the bottom-right square. They need a band of CornerMarkSide + MarkGap at the
// top of the area and one of the code's height + MarkGap at the bottom (SheetAreaBesideMarks);
// the code's quiet zone on its other sides is the page margin and the gaps.
constexpr qreal MarkMillimetre = 72 / 25.4;
constexpr qreal CornerMarkSide = 5 * MarkMillimetre;
constexpr qreal CodeModule = 0.8 * MarkMillimetre; // 4.7 pixels at 150 dpi
constexpr int QuietModules = 4;                    // the white the QR standard asks around a code
constexpr qreal MarkGap = QuietModules * CodeModule;

// A QR code (error correction level M), its modules row by row.
struct QrSymbol
{
    int side = 0; // modules along a side
    std::vector<bool> dark;

    bool isDark(int column, int row) const
    {
        return dark[static_cast<std::size_t>(row * side + column)];
    }
};

// The code of `payload` in byte mode; nothing where it holds more than a QR code can.
std::optional<QrSymbol> EncodeQr(const QByteArray& payload);

// Where the marks go on a printable area of `area` points, for a code of `codeSide` modules.
struct MarkPlacement
{
    std::array<QRectF, 4> corners; // top-left, top-right, bottom-right, bottom-left
    QRectF code;                   // the modules, without the quiet zone
};

MarkPlacement PlaceMarks(const QSizeF& area, int codeSide);

// The part of the printable area that the marks leave to the sheet: the full width, between the
// top squares' band and the code's.
QRectF SheetAreaBesideMarks(const QSizeF& area, int codeSide);

// Paints the marks and the code of `payload` with `painter`, in points from the printable
// area's corner; false, painting nothing, where the payload is too long for a code.
bool PaintMarks(QPainter& painter, const QSizeF& area, const QByteArray& payload);

} // namespace mivora
