#include "grading/scan_file.h"

#include <memory>
#include <poppler-qt6.h>

namespace mivora {

std::variant<ScanFile, QString> ScanFile::OpenPdf(ScanFile file, const QString& shown)
{
    const std::shared_ptr<Poppler::Document> pdf(Poppler::Document::load(file.path_));
    if (!pdf || pdf->isLocked() || pdf->numPages() < 1)
        return QStringLiteral("无法读取 %1：PDF 文件损坏或有密码").arg(shown);
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    file.pdfPages_ = pdf->numPages();
    file.drawPdfPage_ = [pdf](int index) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(index);
        return page ? page->renderToImage(ScanDotsPerInch, ScanDotsPerInch) : QImage();
    };
    return file;
}

} // namespace mivora
