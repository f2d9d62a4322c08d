#pragma once

#include "typeset/page_measures.h"
#include "typeset/page_writer.h"

#include <cstddef>

namespace mivora::layout_parts {

// A run of cells set in rows: how many, how many to a row, on what kind of page.
struct RowRun
{
    std::size_t count = 0;
    int columns = 1;
    bool answers = false; // on answer pages
    int sheet = 0;
    // Where not 0, the run may begin on the page before it, below a gap, when a heading this
    // tall and its first row still fit there: answer blocks follow one another so.
    qreal flowingHeading = 0;
};

// Sets the run's cells in rows, page after page: `heading(first)` begins each page (or the run,
// where it flows on), `pitch(index)` is the height of the row whose first cell is `index`, and
// `cell(index, x)` writes one cell whose left edge is at `x`. False where a page has no room for
// a row below its heading.
template <typename Heading, typename Pitch, typename Cell>
bool WriteRows(PageWriter& writer, const RowRun& run, Heading heading, Pitch pitch, Cell cell)
{
    const qreal cellWidth = writer.pageWidth() / run.columns;
    for (std::size_t index = 0; index < run.count;) {
        const bool flows = index == 0 && run.flowingHeading > 0 && writer.hasPage() &&
                           writer.rowFits(SectionGap + run.flowingHeading + pitch(0), true);
        if (flows)
            writer.skip(SectionGap);
        else
            writer.startPage(run.answers, run.sheet);
        heading(index == 0);
        if (!writer.rowFits(pitch(index), true))
            return false;
        while (index < run.count && writer.rowFits(pitch(index))) {
            const qreal height = pitch(index);
            for (int column = 0; column < run.columns && index < run.count; ++column, ++index)
                cell(index, cellWidth * column);
            writer.endRow(height);
        }
    }
    return true;
}

} // namespace mivora::layout_parts
