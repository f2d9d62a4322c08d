#pragma once

#include "typeset/page_decoration.h"
#include "typeset/paper_settings.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_layout.h"

#include <QSizeF>
#include <deque>
#include <utility>
#include <vector>

namespace mivora {

// The pages of a set as they are looked at: laid out a part of the set at a time (a sheet, or all
// the answers at the end), and only the last parts looked at kept. The first page of the largest
// set costs one sheet's layout; counting every page costs the layout of all, part by part, which a
// caller may spread over idle moments.
class PageSequence
{
public:
    // The pages laid out in `area`, their footers `footerDrop` below it (SetLayout).
    PageSequence(std::vector<SheetDocument> sheets, const PaperSettings& settings,
                 const QSizeF& area, qreal footerDrop = 0);

    PageSequence(const PageSequence&) = delete;
    PageSequence& operator=(const PageSequence&) = delete;

    const std::vector<SheetDocument>& sheets() const { return sheets_; }
    PaperForm form() const { return layout_.form(); }

    // Takes the page counts of the sheets that `earlier` counted, where they are the same sheets
    // laid out the same way: the start of a set of more or fewer copies, on the same paper.
    void takeCountsFrom(const PageSequence& earlier);

    // Counts the next part's pages; false once every part is counted or one does not fit.
    bool countNext();
    bool counted() const;
    int countedPages() const { return countedPages_; }
    // Every page, counting what is not counted yet.
    int pageCount();
    // Whether the paper is too small for a part counted or looked at so far.
    bool tooSmall() const { return tooSmall_; }

    // The page `index` (from 0), laid out now where its part is not kept; nothing past the end
    // or where the paper is too small for its part.
    const SheetPage* page(int index);
    // Where the page `index`, looked at with page(), stands in the set.
    PagePlace placeOf(int index) const;

private:
    // The pages of `part`, laid out where not kept; nothing where they do not fit.
    const std::vector<SheetPage>* pagesOf(int part);
    void recordCount(int part, int pages);

    std::vector<SheetDocument> sheets_;
    PaperSettings settings_;
    QSizeF area_;
    qreal footerDrop_;
    SetLayout layout_;
    std::vector<int> partPages_; // the page counts of the parts counted so far, in order
    int countedPages_ = 0;
    std::deque<std::pair<int, std::vector<SheetPage>>> kept_; // parts last looked at
    bool tooSmall_ = false;
};

} // namespace mivora
