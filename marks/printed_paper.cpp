/*
 * Converts between Qt's page layout and the paper kept in a page's identity, in points both ways.
 */
#include "marks/printed_paper.h"

#include <QPageSize>

namespace mivora {

PrintedPaper PaperOf(const QPageLayout& layout)
{
    // Orientation does not swap the page size's sides, so it is kept separately.
    return {layout.pageSize().sizePoints(), layout.orientation() == QPageLayout::Landscape,
            layout.margins(QPageLayout::Point)};
}

QPageLayout PageLayoutOf(const PrintedPaper& paper)
{
    return QPageLayout(QPageSize(paper.portraitPoints),
                       paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       paper.margins, QPageLayout::Point);
}

} // namespace mivora
