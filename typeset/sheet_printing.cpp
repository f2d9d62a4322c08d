#include "sheet_printing.h"

#include "pdf_text_map.h"
#include "sheet_document.h"

#include <QBuffer>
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

void PaintPage(QPainter& painter, const SheetPage& page)
{
    painter.setPen(QPen(RuleColour, RuleWidth));
    for (const QLineF& rule : page.rules)
        painter.drawLine(rule);
    painter.setPen(QPen(Qt::black, StrokeWidth, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& stroke : page.strokes)
        painter.drawLine(stroke);
    for (const PlacedText& text : page.texts) {
        painter.setFont(text.font);
        painter.setPen(text.style == TextStyle::Number ? NumberColour : Qt::black);
        painter.drawText(
            QPointF(text.box.left(), text.box.top() + QFontMetricsF(text.font).ascent()),
            text.text);
    }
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

// The notice, wrapped to the printable width, in place of a sheet.
bool PaintNotice(const QString& notice, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!BeginInPoints(painter, device))
        return false;
    painter.setFont(FontFor(TextStyle::Field));
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size();
    painter.drawText(QRectF(QPointF(0, 0), area), Qt::TextWordWrap, notice);
    return painter.end();
}

} // namespace

QPageLayout SheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

std::optional<std::vector<SheetPage>> LayOutFor(const std::vector<SheetDocument>& sheets,
                                                const PaperSettings& settings,
                                                const QPagedPaintDevice& device)
{
    return LayOutSheets(sheets, settings, device.pageLayout().paintRect(QPageLayout::Point).size());
}

bool PaintSheet(const std::vector<SheetPage>& pages, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!BeginInPoints(painter, device))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        PaintPage(painter, pages[i]);
    }
    return painter.end();
}

bool PrintSheet(const SheetDocument& document, QPagedPaintDevice& device)
{
    return PrintSheets({document}, PaperSettings{}, device);
}

bool PrintSheets(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                 QPagedPaintDevice& device)
{
    const auto pages = LayOutFor(sheets, settings, device);
    return pages ? PaintSheet(*pages, device) : PaintNotice(PageTooSmallMessage, device);
}

std::optional<QByteArray> SheetPdf(const SheetDocument& document)
{
    return SheetsPdf({document}, PaperSettings{});
}

std::optional<QByteArray> SheetsPdf(const std::vector<SheetDocument>& sheets,
                                    const PaperSettings& settings)
{
    const SheetDocument& document = sheets.front();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(SheetPageLayout());
        writer.setTitle(document.fileTitle);
        writer.setCreator(QStringLiteral("Mivora生成器"));
        const auto pages = LayOutFor(sheets, settings, writer);
        if (!pages || !PaintSheet(*pages, writer))
            return std::nullopt;
    }
    return WithIdeographsReadBack(std::move(bytes));
}

} // namespace mivora
