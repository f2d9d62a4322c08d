#pragma once

#include "typeset/page_writer.h"

#include <QString>

namespace mivora {
struct SheetDocument;
}

namespace mivora::layout_parts {

// The sheet's heading on a problem page: its title; on its first page also the parameters and
// the name fields.
void WriteHeading(PageWriter& writer, const QString& title, const QString& parameters, bool first);

// The most columns a page of this width takes: five, or more on a wider page.
int MostColumns(const PageWriter& writer);

// Numbers are set right-aligned in a column as wide as the sheet's widest, "999：".
qreal NumberColumn(const PageWriter& writer, const SheetDocument& document);

} // namespace mivora::layout_parts
