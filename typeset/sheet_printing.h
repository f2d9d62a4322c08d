#pragma once

#include "typeset/page_decoration.h"
#include "typeset/sheet_layout.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace mivora {

struct SheetDocument;

// A4 portrait with 10 mm margins: the page a sheet is made for.
QPageLayout SheetPageLayout();

// What the page says instead of the sheet where the paper is too small for it.
inline const QString PageTooSmallMessage =
    QStringLiteral("纸张太小，放不下这份练习：每道题后面至少要留 8 毫米写答案。"
                   "请在“页面设置”里换用更大的纸张，或改为横向。");

// The notice on a page of printable `area` points: the largest size and longest wording of
// PageTooSmallMessage that fit, wrapped to the area's width; nothing where not even its shortest
// wording fits at the smallest size (a blank page, rather than a cut one).
std::optional<PlacedText> PageTooSmallNotice(const QSizeF& area);

// Paints a page with `painter`, whose units are points from the printable area's corner.
void PaintPage(QPainter& painter, const SheetPage& page);
// Paints the notice in place of a sheet on a page of printable `area` points, in the same units.
void PaintNotice(QPainter& painter, const QSizeF& area);

// Lays the sheet out for `device` and paints it there; on paper too small for it, one page
// that says so (PageTooSmallMessage). False when the device refuses to be painted on.
bool PrintSheet(const SheetDocument& document, QPagedPaintDevice& device);

// The set laid out for the printable area of `device`'s page (nothing where it is too small);
// and printed there in the form and with the answers that `settings` give, with what
// `decoration`, where given, prints around the sheets.
std::optional<std::vector<SheetPage>> LayOutFor(const std::vector<SheetDocument>& sheets,
                                                const PaperSettings& settings,
                                                const QPagedPaintDevice& device,
                                                const PageDecoration* decoration = nullptr);
bool PrintSheets(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                 QPagedPaintDevice& device, const PageDecoration* decoration = nullptr);

// The sheet as a PDF document, or nothing when it could not be made. Same layout and painting
// as a printout; the text stays text and the fonts are embedded.
std::optional<QByteArray> SheetPdf(const SheetDocument& document);
// A set of sheets (at least one) as one PDF on `page` (A4 unless chosen), titled after the
// first, with what `decoration` prints around them; nothing where it could not be made or the
// paper is too small for it.
std::optional<QByteArray> SheetsPdf(const std::vector<SheetDocument>& sheets,
                                    const PaperSettings& settings,
                                    const QPageLayout& page = SheetPageLayout(),
                                    const PageDecoration* decoration = nullptr);

// A set among several printed one after another, with what is printed around its pages.
struct SetToPrint
{
    std::vector<SheetDocument> sheets;
    PaperSettings settings;
    std::shared_ptr<const PageDecoration> decoration; // may be none
};

// Several sets one after another as one PDF on `page`, each laid out and decorated as it would
// be alone: a class's personalised practice, a set of one sheet for each pupil. Nothing where it
// could not be made or the paper is too small for a set.
std::optional<QByteArray> SetsPdf(const std::vector<SetToPrint>& sets, const QPageLayout& page);

} // namespace mivora
