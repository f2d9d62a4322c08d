/*
 * Runs a caller's painting against a PDF writer that fills a byte array in memory, and hands the
 * bytes over only if the painting succeeded.
 */
#include "typeset/pdf_making.h"

#include "identity/program_identity.h"

#include <QBuffer>
#include <QPdfWriter>

namespace mivora {

std::optional<QByteArray> MakePdf(const QPageLayout& page, const QString& title,
                                  const std::function<bool(QPdfWriter&)>& paint)
{
    // Declared before the buffer and the writer, which write into it until they are destroyed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    {
        // The writer finishes the file when it goes.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(page);
        writer.setTitle(title);
        writer.setCreator(QString::fromUtf8(identity::DisplayName));
        if (!paint(writer))
            return std::nullopt;
    }
    return bytes;
}

} // namespace mivora
