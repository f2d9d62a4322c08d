#include "typeset/sheet_printing.h"

#include "typeset/pdf_making.h"
#include "typeset/pdf_text_map.h"
#include "typeset/sheet_document.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace mivora {
namespace {

const QColor NumberColour(0x55, 0x55, 0x55); // numbers are there to find a problem, not to read
const QColor RuleColour(0x88, 0x88, 0x88);
constexpr qreal RuleWidth = 0.6;   // points
constexpr qreal StrokeWidth = 0.8; // the lines of a written calculation

} // namespace

void PaintPage(QPainter& painter, const SheetPage& page)
{
    painter.setPen(QPen(RuleColour, RuleWidth));
    for (const QLineF& rule : page.rules)
        painter.drawLine(rule);
    painter.setPen(QPen(Qt::black, StrokeWidth, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& stroke : page.strokes)
        painter.drawLine(stroke);
    for (const PlacedText& text : page.texts) {
        painter.setPen(text.style == TextStyle::Number ? NumberColour : Qt::black);
        text.shaped->draw(painter, text.box.topLeft());
    }
}

void PaintNotice(QPainter& painter, const QSizeF& area)
{
    if (const auto notice = PageTooSmallNotice(area)) {
        painter.setFont(notice->font);
        painter.drawText(notice->box, Qt::TextWordWrap, notice->text);
    }
}

namespace {

QSizeF PrintableArea(const QPagedPaintDevice& device)
{
    return device.pageLayout().paintRect(QPageLayout::Point).size();
}

// The layout is in points; the device counts its own dots from the printable area's corner.
bool BeginInPoints(QPainter& painter, QPagedPaintDevice& device)
{
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    return true;
}

// The notice in place of a sheet.
bool PrintNotice(QPagedPaintDevice& device)
{
    QPainter painter;
    if (!BeginInPoints(painter, device))
        return false;
    PaintNotice(painter, PrintableArea(device));
    return painter.end();
}

// The pages of a set with their places in it, laid out in `frame`.
struct PlacedPages
{
    std::vector<SheetPage> pages;
    std::vector<PagePlace> places;
};

std::optional<PlacedPages> LayOutPlaced(const std::vector<SheetDocument>& sheets,
                                        const PaperSettings& settings, const SheetFrame& frame)
{
    SetLayout layout(sheets, settings, frame.area, frame.footerDrop);
    PlacedPages placed;
    for (int part = 0; part < layout.partCount(); ++part) {
        auto pages = layout.part(part);
        if (!pages)
            return std::nullopt;
        for (std::size_t page = 0; page < pages->size(); ++page) {
            placed.places.push_back({part, static_cast<int>(page), (*pages)[page].answers});
            placed.pages.push_back(std::move((*pages)[page]));
        }
    }
    return placed;
}

// The pages on the device, a page on each of its pages. A set is laid out whole before its first
// page is painted: laid out between the pages' painting, beside the growing document, the
// layout's memory was handed to the system and taken back for every sheet, which cost more than
// the layout itself.
// Paints the pages on the device, each on a page of its own after `painted` pages before.
bool PaintPlaced(QPainter& painter, const PlacedPages& placed, QPagedPaintDevice& device,
                 const PageDecoration* decoration, std::size_t& painted)
{
    const QPageLayout page = device.pageLayout();
    const QPointF origin = FrameOf(page, decoration).origin;
    for (std::size_t i = 0; i < placed.pages.size(); ++i) {
        if (painted++ > 0 && !device.newPage())
            return false;
        if (decoration)
            decoration->paint(painter, page, placed.places[i]);
        painter.save();
        painter.translate(origin);
        PaintPage(painter, placed.pages[i]);
        painter.restore();
    }
    return true;
}

bool PaintPages(const PlacedPages& placed, QPagedPaintDevice& device,
                const PageDecoration* decoration)
{
    QPainter painter;
    if (!BeginInPoints(painter, device))
        return false;
    std::size_t painted = 0;
    return PaintPlaced(painter, placed, device, decoration, painted) && painter.end();
}

constexpr int LargestNoticeSize = 12;
constexpr int SmallestNoticeSize = 4; // still legible through a magnifier, as paper this small is

} // namespace

std::optional<PlacedText> PageTooSmallNotice(const QSizeF& area)
{
    const QString wordings[] = {PageTooSmallMessage, QStringLiteral("纸张太小，放不下这份练习。"),
                                QStringLiteral("纸张太小")};
    const QRectF page(QPointF(0, 0), area);
    for (const QString& wording : wordings) {
        for (int points = LargestNoticeSize; points >= SmallestNoticeSize; --points) {
            const QFont font = FontFor(TextStyle::Field, points);
            const QRectF box = QFontMetricsF(font).boundingRect(page, Qt::TextWordWrap, wording);
            if (page.contains(box))
                return PlacedText{box, wording, TextStyle::Field, font, nullptr};
        }
    }
    return std::nullopt;
}

QPageLayout SheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

std::optional<std::vector<SheetPage>> LayOutFor(const std::vector<SheetDocument>& sheets,
                                                const PaperSettings& settings,
                                                const QPagedPaintDevice& device,
                                                const PageDecoration* decoration)
{
    const SheetFrame frame = FrameOf(device.pageLayout(), decoration);
    return LayOutSheets(sheets, settings, frame.area, frame.footerDrop);
}

bool PrintSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    return PrintSheets({document}, PaperSettings{}, device);
}

bool PrintSheets(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                 QPagedPaintDevice& device, const PageDecoration* decoration)
{
    const auto placed = LayOutPlaced(sheets, settings, FrameOf(device.pageLayout(), decoration));
    return placed ? PaintPages(*placed, device, decoration) : PrintNotice(device);
}

std::optional<QByteArray> SheetPdf(const SheetDocument& document)
{
    return SheetsPdf({document}, PaperSettings{});
}

std::optional<QByteArray> SheetsPdf(const std::vector<SheetDocument>& sheets,
                                    const PaperSettings& settings, const QPageLayout& page,
                                    const PageDecoration* decoration)
{
    auto bytes = MakePdf(page, sheets.front().fileTitle, [&](QPdfWriter& writer) {
        const auto placed = LayOutPlaced(sheets, settings, FrameOf(page, decoration));
        return placed && PaintPages(*placed, writer, decoration);
    });
    if (!bytes)
        return std::nullopt;
    return WithIdeographsReadBack(std::move(*bytes));
}

std::optional<QByteArray> SetsPdf(const std::vector<SetToPrint>& sets, const QPageLayout& page)
{
    if (sets.empty() || sets.front().sheets.empty())
        return std::nullopt;
    auto bytes = MakePdf(page, sets.front().sheets.front().fileTitle, [&](QPdfWriter& writer) {
        QPainter painter;
        if (!BeginInPoints(painter, writer))
            return false;
        std::size_t painted = 0;
        for (const SetToPrint& set : sets) {
            // Each set laid out whole before it is painted, as one set alone is.
            const auto placed =
                LayOutPlaced(set.sheets, set.settings, FrameOf(page, set.decoration.get()));
            if (!placed || !PaintPlaced(painter, *placed, writer, set.decoration.get(), painted))
                return false;
        }
        return painter.end();
    });
    if (!bytes)
        return std::nullopt;
    return WithIdeographsReadBack(std::move(*bytes));
}

} // namespace mivora
