#pragma once

#include "typeset/page_writer.h"

#include <QString>

namespace mivora {

struct SheetDocument;

// The problems as written calculations (竖式), under `title`; false where the page is too small.
bool WriteVerticalProblems(layout_parts::PageWriter& writer, const SheetDocument& document,
                           const QString& title, int sheet);

} // namespace mivora
