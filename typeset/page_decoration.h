#pragma once

#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace mivora {

// Where a set's pages go on the printable area: all of it, or the part that what is printed
// around them leaves.
struct SheetFrame
{
    QPointF origin;       // the sheet's corner, in points from the printable area's corner
    QSizeF area;          // where the sheet's content goes
    qreal footerDrop = 0; // how far below `area` the footer goes, beside what is printed there
};

// A page of a set: which part of its layout (a sheet, or the answers at the end), which page of
// the part, and whether it is an answer page.
struct PagePlace
{
    int part = 0;
    int page = 0;
    bool answers = false;
};

// What is printed around a set's pages, beside the sheets: made for one set on one paper.
class PageDecoration
{
public:
    virtual ~PageDecoration() = default;

    // Where the sheets go on `page`'s printable area.
    virtual SheetFrame frame(const QPageLayout& page) const = 0;

    // Paints around the page at `place`, in points from the printable area's corner.
    virtual void paint(QPainter& painter, const QPageLayout& page,
                       const PagePlace& place) const = 0;
};

// The frame of a page without decoration: its whole printable area.
inline SheetFrame FrameOf(const QPageLayout& page, const PageDecoration* decoration)
{
    return decoration ? decoration->frame(page)
                      : SheetFrame{{}, page.paintRect(QPageLayout::Point).size(), 0};
}

} // namespace mivora
