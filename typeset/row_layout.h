#pragma once

#include "typeset/page_writer.h"
#include "typeset/paper_settings.h"

#include <QString>

namespace mivora {
struct SheetDocument;
}

namespace mivora::layout_parts {

struct RunHeading;

// The problems in rows, 横式 or 填空, under `heading`; false where the page is too small.
bool WriteProblems(PageWriter& writer, const SheetDocument& document, PaperForm form,
                   const RunHeading& heading, int sheet);

// The answers (填空: the numbers left out) under `heading`, from a new page, or `flowing` on
// below the answers before them where there is room; false where the page is too small.
bool WriteAnswers(PageWriter& writer, const SheetDocument& document, PaperForm form,
                  const QString& heading, int sheet, bool flowing = false);

} // namespace mivora::layout_parts
