#pragma once

#include "typeset/page_writer.h"

#include <QString>

namespace mivora {

namespace layout_parts {
struct RunHeading;
}

struct SheetDocument;

// The problems as written calculations (竖式), under `heading`; false where the page is too
// small.
bool WriteVerticalProblems(layout_parts::PageWriter& writer, const SheetDocument& document,
                           const layout_parts::RunHeading& heading, int sheet);

} // namespace mivora
