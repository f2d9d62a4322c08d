#pragma once

#include "sheet_layout.h"

#include <QByteArray>
#include <QPageLayout>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace mivora {

struct SheetDocument;

// A4 portrait with 10 mm margins: the page a sheet is made for.
QPageLayout SheetPageLayout();

// The sheet laid out for the printable area of `device`'s page.
std::vector<SheetPage> LayOutFor(const SheetDocument& document, const QPagedPaintDevice& device);

// Paints the pages on `device`, a page on each of its pages. False when the device refuses
// to be painted on or to start a new page.
bool PaintSheet(const std::vector<SheetPage>& pages, QPagedPaintDevice& device);

// The sheet as a PDF document, or nothing when it could not be made. Same layout and painting
// as a printout; the text stays text and the fonts are embedded.
std::optional<QByteArray> SheetPdf(const SheetDocument& document);

} // namespace mivora
