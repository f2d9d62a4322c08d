#include "grading/scan_file.h"

#include <QFile>
#include <memory>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace mivora {
namespace {

// The page drawn on white, or a null image.
QImage Draw(const poppler::document& pdf, int index)
{
    const std::unique_ptr<poppler::page> page(pdf.create_page(index));
    if (!page)
        return {};
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    const poppler::image drawn =
        renderer.render_page(page.get(), ScanFile::ScanDotsPerInch, ScanFile::ScanDotsPerInch);
    if (!drawn.is_valid())
        return {};
    // Rows of 0xffRRGGBB words (the paper is opaque white), as QImage's RGB32; copied, since
    // `drawn` goes.
    return QImage(reinterpret_cast<const uchar*>(drawn.const_data()), drawn.width(), drawn.height(),
                  drawn.bytes_per_row(), QImage::Format_RGB32)
        .copy();
}

} // namespace

std::variant<ScanFile, QString> ScanFile::OpenPdf(ScanFile file, const QString& shown)
{
    // Read by Qt, so that a path in any characters opens the same on every system.
    QFile source(file.path_);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取 %1：%2").arg(shown, source.errorString());
    const QByteArray bytes = source.readAll();
    poppler::byte_array data(bytes.begin(), bytes.end()); // the document takes it over
    const std::shared_ptr<poppler::document> pdf(poppler::document::load_from_data(&data));
    if (!pdf || pdf->is_locked() || pdf->pages() < 1)
        return QStringLiteral("无法读取 %1：PDF 文件损坏或有密码").arg(shown);
    file.pdfPages_ = pdf->pages();
    file.drawPdfPage_ = [pdf](int index) { return Draw(*pdf, index); };
    return file;
}

} // namespace mivora
