#include "grading/scan_file.h"

namespace mivora {

// A Windows build without Poppler's libraries: the teacher is told what to hand over instead.
std::variant<ScanFile, QString> ScanFile::OpenPdf(ScanFile, const QString& shown)
{
    return QStringLiteral(
               "无法读取 %1：这个版本还不能读 PDF 文件，请把扫描件存成图片（JPEG 或 PNG）")
        .arg(shown);
}

} // namespace mivora
