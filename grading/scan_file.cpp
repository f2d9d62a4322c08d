#include "grading/scan_file.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <cmath>

namespace mivora {
namespace {

// A page is graded at a few pixels a point: a photo of more pixels than this shows it no better,
// and is read scaled down to them as it is decoded (a JPEG is never whole in memory).
constexpr double MostPhotoPixels = 24e6;
// Qt's own refusal of a large picture, which a PNG meets as it is decoded whole before it is
// scaled: raised so that a 16,000-pixel-square scan is read, once, and scaled down.
constexpr int LargestDecodeMegabytes = 1024;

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
    if (IsPdf(path))
        return OpenPdf(std::move(file), shown);
    QImageReader reader(path);
    reader.setAutoTransform(true); // a phone's photo stands as it was taken
    if (const QSize size = reader.size(); size.isValid()) {
        const double pixels = double(size.width()) * size.height();
        if (pixels > MostPhotoPixels) {
            reader.setScaledSize(size * std::sqrt(MostPhotoPixels / pixels));
            reader.setAllocationLimit(LargestDecodeMegabytes);
        }
    }
    file.image_ = reader.read();
    if (file.image_.isNull())
        return QStringLiteral("无法读取 %1：不是图片或 PDF 文件").arg(shown);
    return file;
}

int ScanFile::pageCount() const
{
    return drawPdfPage_ ? pdfPages_ : 1;
}

QImage ScanFile::page(int index) const
{
    if (!drawPdfPage_)
        return index == 0 ? image_ : QImage();
    return drawPdfPage_(index);
}

} // namespace mivora
