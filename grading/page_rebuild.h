#pragma once

#include "marks/page_identity.h"
#include "typeset/sheet_layout.h"

#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace mivora {

// A page laid out again from its identity, as it was printed with its grading marks: the sheet's
// page, laid out in the part of the printable area that the marks leave it.
struct RebuiltPage
{
    SheetPage sheet;
    QPointF
        sheetOrigin; // where the sheet's page starts, in points from the printable area's corner
    QSizeF area;     // the printable area, in points
};

// The sheets of the set drawn again from the identity's stream position, in order, and the page
// laid out; nothing where the identity names a page or sheet that the set does not have.
std::optional<RebuiltPage> RebuildPage(const PageIdentity& identity);

// The lines the page prints along its rows (answers' lines, 竖式 bars), in points of the
// printable area.
std::vector<QLineF> LinesAlong(const RebuiltPage& page);

} // namespace mivora
