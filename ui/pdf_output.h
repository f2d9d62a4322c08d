#pragma once

#include "typeset/page_decoration.h"
#include "typeset/paper_settings.h"
#include "typeset/sheet_document.h"

#include <QPageLayout>
#include <QString>
#include <vector>

class QWidget;

namespace mivora {

// Writes a set of sheets as a PDF on `page` at `path`, with what `decoration` prints around them,
// whole or not at all, whether the user exported it or printed it to a file. False, after
// telling the user why, where it was not written.
bool WriteSheetsPdf(QWidget* parent, const QString& path, const std::vector<SheetDocument>& sheets,
                    const PaperSettings& settings, const QPageLayout& page,
                    const PageDecoration* decoration = nullptr);

} // namespace mivora
