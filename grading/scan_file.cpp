#include "grading/scan_file.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <poppler-qt6.h>

namespace mivora {
namespace {

bool IsPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

} // namespace

ScanFile::ScanFile(ScanFile&&) noexcept = default;
ScanFile& ScanFile::operator=(ScanFile&&) noexcept = default;
ScanFile::~ScanFile() = default;

std::variant<ScanFile, QString> ScanFile::Open(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path))
        return QStringLiteral("找不到文件 %1").arg(shown);
    ScanFile file(path);
    if (IsPdf(path)) {
        file.pdf_ = std::shared_ptr<Poppler::Document>(Poppler::Document::load(path));
        if (!file.pdf_ || file.pdf_->isLocked() || file.pdf_->numPages() < 1)
            return QStringLiteral("无法读取 %1：PDF 文件损坏或有密码").arg(shown);
        file.pdf_->setRenderHint(Poppler::Document::Antialiasing);
        return file;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true); // a phone's photo stands as it was taken
    file.image_ = reader.read();
    if (file.image_.isNull())
        return QStringLiteral("无法读取 %1：不是图片或 PDF 文件").arg(shown);
    return file;
}

int ScanFile::pageCount() const
{
    return pdf_ ? pdf_->numPages() : 1;
}

QImage ScanFile::page(int index) const
{
    if (!pdf_)
        return index == 0 ? image_ : QImage();
    const std::unique_ptr<Poppler::Page> page = pdf_->page(index);
    return page ? page->renderToImage(ScanDotsPerInch, ScanDotsPerInch) : QImage();
}

} // namespace mivora
