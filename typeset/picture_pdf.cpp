/*
 * Paints pictures one by one onto the pages of a single PDF, any failed step abandoning the whole
 * file.
 */
#include "typeset/picture_pdf.h"

#include "typeset/pdf_making.h"

#include <QPainter>
#include <QPdfWriter>

namespace mivora {

std::optional<QByteArray> PicturesPdf(int count, const std::function<QImage(int)>& picture,
                                      const QString& title, const QPageLayout& page)
{
    return MakePdf(page, title, [count, &picture](QPdfWriter& writer) {
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (int index = 0; index < count; ++index) {
            // The writer starts with a page open, so only later pictures ask for one.
            if (index > 0 && !writer.newPage())
                return false;
            const QImage shown = picture(index);
            const QSize area = painter.viewport().size();
            // On a 1000 by 1400 area, a 2000 by 1000 picture becomes 1000 by 500, at the top left.
            painter.drawImage(QRect(QPoint(0, 0), shown.size().scaled(area, Qt::KeepAspectRatio)),
                              shown);
        }
        return painter.end();
    });
}

} // namespace mivora
