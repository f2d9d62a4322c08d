#pragma once

#include "typeset/page_sequence.h"

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QTimer>
#include <memory>

namespace mivora {

// The pages of a set as they will print, one under the other, as wide as the view (Ctrl with the
// wheel, Ctrl+- and Ctrl++ make them smaller, to see whole pages, and larger again). A page is
// laid out and painted only when it comes into view; the pages not yet counted are counted in
// idle moments, and the view grows as they are.
class SheetPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SheetPreview(QWidget* parent = nullptr);

    // Shows `pages` on paper `page`, with what `decoration` (where given) prints around them,
    // staying on the page in view where there is one.
    void showPages(std::unique_ptr<PageSequence> pages, const QPageLayout& page,
                   std::shared_ptr<const PageDecoration> decoration = nullptr);
    const PageSequence* pages() const { return pages_.get(); }

    // Every page, counted now where not counted yet (the notice in their place counts as one).
    int pageCount();
    int currentPage() const; // the page at the top of the view, from 0

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int shownPages() const; // those counted so far, or the notice
    qreal scale() const;    // pixels a point
    int pageHeight() const; // in pixels, with the gap below it
    void countSome();
    void updateRange();
    void describe();
    void zoomBy(int steps);

    std::unique_ptr<PageSequence> pages_;
    QPageLayout page_;
    std::shared_ptr<const PageDecoration> decoration_;
    qreal zoom_ = 1; // of the view's width
    QTimer counting_;
};

} // namespace mivora
