/*
 * Finds the pages of a set by number while laying out one part at a time. All layout goes through
 * pagesOf(), which keeps the two parts laid out last and records each new count; page() and
 * placeOf() walk those counts to turn a number into a part and a page in it. A part that does not
 * fit sets tooSmall_, which ends the counting and leaves page() with nothing to return.
 */
#include "typeset/page_sequence.h"

#include <algorithm>

namespace mivora {
namespace {

// A screen shows the end of one part and the start of the next at most.
constexpr std::size_t KeptParts = 2;

} // namespace

// The layout is built from the member sheets_, since the parameter has been moved from by then;
// sheets_ must stay declared before layout_.
PageSequence::PageSequence(std::vector<SheetDocument> sheets, const PaperSettings& settings,
                           const QSizeF& area, qreal footerDrop)
    : sheets_(std::move(sheets)), settings_(settings), area_(area), footerDrop_(footerDrop),
      layout_(sheets_, settings, area, footerDrop)
{
}

void PageSequence::takeCountsFrom(const PageSequence& earlier)
{
    const bool sameWay = earlier.settings_.form == settings_.form &&
                         earlier.settings_.answers == settings_.answers && earlier.area_ == area_ &&
                         earlier.footerDrop_ == footerDrop_ && earlier.form() == form() &&
                         (earlier.sheets_.size() > 1) == (sheets_.size() > 1);
    if (!sameWay || !partPages_.empty() || earlier.tooSmall_)
        return;
    // Only the sheets' own parts: the answers at the end differ with the number of sheets.
    const auto shared =
        std::min({earlier.partPages_.size(), earlier.sheets_.size(), sheets_.size()});
    // With 3 sheets and their answers counted earlier (4 parts) and 5 sheets here, min(4, 3, 5)
    // takes over 3 counts.
    for (std::size_t part = 0; part < shared; ++part)
        recordCount(static_cast<int>(part), earlier.partPages_[part]);
}

bool PageSequence::counted() const
{
    return tooSmall_ || static_cast<int>(partPages_.size()) == layout_.partCount();
}

bool PageSequence::countNext()
{
    if (counted())
        return false;
    // The number of counts is also the index of the next part. The call either adds its count or
    // sets tooSmall_, so a loop over countNext() ends.
    pagesOf(static_cast<int>(partPages_.size()));
    return !counted();
}

int PageSequence::pageCount()
{
    while (countNext()) {
    }
    return countedPages_;
}

// With parts of 2 and 3 pages, index 4 passes part 0 and is page 2 of part 1. The pointer leads
// into kept_, so it lasts only until its part is dropped, which the next new layout may do.
const SheetPage* PageSequence::page(int index)
{
    if (index < 0)
        return nullptr;
    int first = 0; // the part's first page
    for (int part = 0; part < layout_.partCount() && !tooSmall_; ++part) {
        if (part == static_cast<int>(partPages_.size()) && !pagesOf(part))
            return nullptr;
        const int pages = partPages_[static_cast<std::size_t>(part)];
        if (index < first + pages) {
            const auto* laidOut = pagesOf(part);
            return laidOut ? &(*laidOut)[static_cast<std::size_t>(index - first)] : nullptr;
        }
        first += pages;
    }
    return nullptr;
}

// Lays nothing out: `answers` is read from the kept page, so page() must be called with the same
// index first. An index past the counted pages gives a default place.
PagePlace PageSequence::placeOf(int index) const
{
    int first = 0;
    for (std::size_t part = 0; part < partPages_.size(); ++part) {
        const int pages = partPages_[part];
        if (index < first + pages) {
            const bool answers = std::any_of(kept_.begin(), kept_.end(), [&](const auto& kept) {
                return kept.first == static_cast<int>(part) &&
                       kept.second[static_cast<std::size_t>(index - first)].answers;
            });
            return {static_cast<int>(part), index - first, answers};
        }
        first += pages;
    }
    return {};
}

const std::vector<SheetPage>* PageSequence::pagesOf(int part)
{
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [part](const auto& kept) { return kept.first == part; });
    if (found != kept_.end())
        return &found->second;
    auto pages = layout_.part(part);
    if (!pages) {
        tooSmall_ = true;
        kept_.clear();
        return nullptr;
    }
    recordCount(part, static_cast<int>(pages->size()));
    // The part laid out first goes, even if it was looked at since: a hit above does not move it
    // back.
    if (kept_.size() == KeptParts)
        kept_.pop_front();
    kept_.emplace_back(part, std::move(*pages));
    return &kept_.back().second;
}

// Parts are counted in order: a part's count is new only right after the last one counted.
void PageSequence::recordCount(int part, int pages)
{
    if (part != static_cast<int>(partPages_.size()))
        return;
    partPages_.push_back(pages);
    countedPages_ += pages;
}

} // namespace mivora
