#pragma once

#include "marks/page_identity.h"
#include "typeset/page_decoration.h"

#include <QSizeF>
#include <cstdint>
#include <memory>

namespace mivora {

// What a set's problem pages carry to be graded: the corner squares and the code of each page's
// identity (page_marks.h), printed around the sheet. Answer pages carry none.
class GradingMarks final : public PageDecoration
{
public:
    // The marks of the set drawn from `origin` with the stream at `streamPosition`, on paper as
    // `settings` give; nothing where its pages are not graded (AnswersGradable).
    static std::shared_ptr<const GradingMarks>
    For(const SetOrigin& origin, std::uint64_t streamPosition, const PaperSettings& settings);

    SheetFrame frame(const QPageLayout& page) const override;
    void paint(QPainter& painter, const QPageLayout& page, const PagePlace& place) const override;

    // The identity of the page at `place` on `page`.
    PageIdentity identityOf(const QPageLayout& page, const PagePlace& place) const;
    // What names the set printed on `page`, whichever its page (SetKeyOf).
    QByteArray setKey(const QPageLayout& page) const { return SetKeyOf(identityOf(page, {})); }

private:
    explicit GradingMarks(PageIdentity set) : set_(std::move(set)) {}

    PageIdentity set_; // the set's identity, at its first page
};

// Where the sheets of the set that `identity` names go beside the marks on a printable area of
// `area` points: below the top squares, above the code, the footer beside the code. The same for
// every page of the set, for the code the longest of its identities needs.
SheetFrame MarkedFrame(const PageIdentity& identity, const QSizeF& area);

} // namespace mivora
