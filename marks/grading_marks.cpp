/*
 * Joins a set to the marks around its problem pages. For keeps one identity for the whole set, its
 * copy and page left at zero, and identityOf fills in the paper, copy and page on a copy of it.
 * paint turns the result into the page's code, while frame asks MarkedFrame how much room the
 * marks leave.
 */
#include "marks/grading_marks.h"

#include "marks/page_marks.h"
#include "marks/printed_paper.h"
#include "typeset/sheet_layout.h"

#include <QPainter>

namespace mivora {

std::shared_ptr<const GradingMarks> GradingMarks::For(const SetOrigin& origin,
                                                      std::uint64_t streamPosition,
                                                      const PaperSettings& settings)
{
    if (!AnswersGradable(origin, settings.copies))
        return nullptr;
    PageIdentity set;
    set.origin = origin;
    set.streamPosition = streamPosition;
    set.settings = settings;
    return std::shared_ptr<const GradingMarks>(new GradingMarks(std::move(set)));
}

PageIdentity GradingMarks::identityOf(const QPageLayout& page, const PagePlace& place) const
{
    PageIdentity identity = set_;
    identity.paper = PaperOf(page);
    identity.copy = place.part;
    identity.page = place.page;
    return identity;
}

SheetFrame GradingMarks::frame(const QPageLayout& page) const
{
    return MarkedFrame(identityOf(page, {}), page.paintRect(QPageLayout::Point).size());
}

void GradingMarks::paint(QPainter& painter, const QPageLayout& page, const PagePlace& place) const
{
    // The answers at the end are a part after the sheets'.
    if (place.answers || place.part >= set_.settings.copies)
        return;
    PaintMarks(painter, page.paintRect(QPageLayout::Point).size(),
               EncodeIdentity(identityOf(page, place)));
}

SheetFrame MarkedFrame(const PageIdentity& identity, const QSizeF& area)
{
    // The room is measured for the last copy and the highest page number, so that a page with a
    // shorter identity does not get a sheet of another size.
    PageIdentity longest = identity;
    longest.copy = identity.settings.copies - 1;
    longest.page = MostPagesOfASheet;
    const auto symbol = EncodeQr(EncodeIdentity(longest));
    const QRectF beside = SheetAreaBesideMarks(area, symbol ? symbol->side : 0);
    const qreal footer = FooterRoom();
    const qreal band = area.height() - beside.bottom();
    // The footer reaches into the code's band: of a band of 70 points with a footer of 20, the
    // sheet gains 20 and 50 are left.
    return {beside.topLeft(), QSizeF(beside.width(), beside.height() + footer), band - footer};
}

} // namespace mivora
