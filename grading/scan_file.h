#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <variant>

namespace mivora {

// A file of filled pages given to grading: a photo or scan that Qt reads (PNG, JPEG, …), one
// page, or a PDF as a copier makes it, each page drawn at ScanDotsPerInch when it is asked for.
// PDFs are read with Poppler's C++ library (scan_file_pdf.cpp); a Windows build without it
// refuses them (scan_file_without_pdf.cpp).
class ScanFile
{
public:
    // A copier's usual resolution, at which the code's modules are 6.3 pixels wide: as wide as
    // the decoder reads without enlarging (ReadingTuning::Marks::modulePixelsToRead).
    static constexpr double ScanDotsPerInch = 200;

    // The file, or why it cannot be read, for the teacher: "无法读取 …：不是图片或 PDF 文件".
    static std::variant<ScanFile, QString> Open(const QString& path);

    ScanFile(ScanFile&&) noexcept;
    ScanFile& operator=(ScanFile&&) noexcept;
    ~ScanFile();

    const QString& path() const { return path_; }
    int pageCount() const;
    // The page `index` (from 0); a null image where it cannot be drawn.
    QImage page(int index) const;

private:
    explicit ScanFile(QString path) : path_(std::move(path)) {}

    static std::variant<ScanFile, QString> OpenPdf(ScanFile file, const QString& shown);

    QString path_;
    QImage image_;                           // a photo or scan
    int pdfPages_ = 0;                       // none for a photo or scan
    std::function<QImage(int)> drawPdfPage_; // holds the PDF's document
};

} // namespace mivora
