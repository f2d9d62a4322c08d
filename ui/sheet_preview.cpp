/*
 * Paints a set of pages in a scrolling view while their count is still growing. showPages takes
 * over the sequence and starts a timer; each tick counts more pages, widens the scroll range and
 * repaints, until none is left. Scroll values and page numbers convert through pageHeight(), which
 * follows the paper, the view's width and the zoom. So showPages and zoomBy read the current page
 * before their change and call updateRange before scrolling back, as the scroll bar clamps a value
 * to its range.
 */
#include "ui/sheet_preview.h"

#include "typeset/sheet_printing.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace mivora {
namespace {

constexpr int Gap = 12; // pixels around and between the pages
const QColor DeskColour(0x80, 0x80, 0x80);
const QColor ShadowColour(0, 0, 0, 0x50);
constexpr int ShadowOffset = 3;
// Counting in idle moments goes on for this long at a time, so that the view stays responsive.
constexpr int CountingSlice = 30; // milliseconds
constexpr qreal SmallestZoom = 0.25;
constexpr qreal ZoomStep = 0.15;

} // namespace

SheetPreview::SheetPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("打印出来的页面"));
    viewport()->setAutoFillBackground(false);
    counting_.setInterval(0);
    connect(&counting_, &QTimer::timeout, this, &SheetPreview::countSome);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SheetPreview::describe);
}

void SheetPreview::showPages(std::unique_ptr<PageSequence> pages, const QPageLayout& page,
                             std::shared_ptr<const PageDecoration> decoration)
{
    // Read before page_ changes: the old paper's height is what turns the scroll value into a page
    // number.
    const int current = currentPage();
    pages_ = std::move(pages);
    page_ = page;
    decoration_ = std::move(decoration);
    updateRange();
    verticalScrollBar()->setValue(current * pageHeight());
    counting_.start();
    viewport()->update();
    describe();
}

int SheetPreview::pageCount()
{
    if (!pages_)
        return 0;
    pages_->pageCount();
    updateRange();
    return shownPages();
}

int SheetPreview::currentPage() const
{
    const int height = pageHeight();
    return height > 0 ? verticalScrollBar()->value() / height : 0;
}

int SheetPreview::shownPages() const
{
    if (!pages_)
        return 0;
    return pages_->tooSmall() ? 1 : pages_->countedPages();
}

qreal SheetPreview::scale() const
{
    const qreal width = page_.fullRect(QPageLayout::Point).width();
    // At zoom 1 the sheet fills the view less a gap on each side: a view 1214 pixels wide leaves
    // 1190, which is 2 pixels a point for paper 595 points wide. Before showPages the layout has
    // no width, and the scale is 1.
    return width > 0 ? std::max(1, viewport()->width() - 2 * Gap) * zoom_ / width : 1;
}

int SheetPreview::pageHeight() const
{
    // Rounded up to whole pixels, so that page tops lie at exact multiples of this height and
    // neighbouring pages don't overlap.
    return static_cast<int>(std::ceil(page_.fullRect(QPageLayout::Point).height() * scale())) + Gap;
}

void SheetPreview::countSome()
{
    QElapsedTimer slice;
    slice.start();
    // One page is counted before the clock is looked at, so each tick advances even when a page
    // takes longer than the slice.
    bool more = pages_ && pages_->countNext();
    while (more && slice.elapsed() < CountingSlice)
        more = pages_->countNext();
    if (!more)
        counting_.stop();
    updateRange();
    viewport()->update();
    describe();
}

void SheetPreview::updateRange()
{
    // The extra gap is the one above the first page. Three pages of 800 pixels in a view 600 high
    // give 3 * 800 + 12 - 600 = 1812; pages that all fit give 0.
    verticalScrollBar()->setRange(
        0, std::max(0, shownPages() * pageHeight() + Gap - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(pageHeight() / 20);
}

// Screen readers hear which page is in view and how many there are so far.
void SheetPreview::describe()
{
    const QString counted = pages_ && pages_->counted() ? QString() : tr("已排");
    setAccessibleDescription(
        tr("第 %1 页，%2共 %3 页").arg(currentPage() + 1).arg(counted).arg(shownPages()));
}

void SheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), DeskColour);
    if (!pages_)
        return;
    const qreal pixels = scale();
    const QRectF paper = page_.fullRect(QPageLayout::Point);
    const QPointF margin = page_.paintRect(QPageLayout::Point).topLeft();
    const QSizeF size = paper.size() * pixels;
    const int height = pageHeight();
    const int top = verticalScrollBar()->value();
    // Starts at the page under the top edge: scrolled to 1700 with pages of 800, index is 2 and y
    // is 12 + 1600 - 1700 = -88, so its upper part is cut off. Stopping below the view keeps later
    // pages from being laid out.
    for (int index = top / std::max(1, height); index < shownPages(); ++index) {
        const int y = Gap + index * height - top;
        if (y > viewport()->height())
            break;
        const QRectF sheet(QPointF((viewport()->width() - size.width()) / 2, y), size);
        painter.fillRect(sheet.translated(ShadowOffset, ShadowOffset), ShadowColour);
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(sheet);
        // The margin is in points but the painter still works in pixels here, hence the factor;
        // after scale() everything is drawn in points from the printable area's corner.
        painter.translate(sheet.topLeft() + margin * pixels);
        painter.scale(pixels, pixels);
        if (pages_->tooSmall()) {
            PaintNotice(painter, page_.paintRect(QPageLayout::Point).size());
        } else if (const SheetPage* page = pages_->page(index)) {
            // Painted before the move to the frame's origin, because the decoration is placed from
            // the printable area's corner and the page's content from the frame's.
            if (decoration_)
                decoration_->paint(painter, page_, pages_->placeOf(index));
            painter.translate(FrameOf(page_, decoration_.get()).origin);
            PaintPage(painter, *page);
        }
        painter.restore();
    }
}

void SheetPreview::resizeEvent(QResizeEvent* event)
{
    const int current = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    verticalScrollBar()->setValue(current * pageHeight());
}

void SheetPreview::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        bar->setValue(0);
        break;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        break;
    case Qt::Key_PageDown:
        // Goes to the top of the next page, not down by a view's height; past the end the bar
        // stops at its maximum.
        bar->setValue((currentPage() + 1) * pageHeight());
        break;
    case Qt::Key_PageUp:
        bar->setValue(std::max(0, currentPage() - 1) * pageHeight());
        break;
    case Qt::Key_Minus:
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on most keyboards
        if (event->modifiers() & Qt::ControlModifier) {
            zoomBy(event->key() == Qt::Key_Minus ? -1 : 1);
            break;
        }
        [[fallthrough]];
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void SheetPreview::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A wheel notch is 120, so 240 makes two steps larger and -120 one step smaller.
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        zoomBy(steps);
    event->accept();
}

void SheetPreview::zoomBy(int steps)
{
    const int current = currentPage();
    // Five steps lead from 1 down to 0.25. The upper limit of 1 keeps a page within the view's
    // width, so only the vertical bar needs a range.
    zoom_ = std::clamp(zoom_ + steps * ZoomStep, SmallestZoom, 1.0);
    updateRange();
    verticalScrollBar()->setValue(current * pageHeight());
    viewport()->update();
}

} // namespace mivora
