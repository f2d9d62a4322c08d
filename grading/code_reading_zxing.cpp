#include "grading/code_reading.h"

#include <ZXing/ReadBarcode.h>

namespace mivora {

std::optional<QByteArray> ReadCode(const cv::Mat& grey)
{
    const ZXing::ImageView view(grey.data, grey.cols, grey.rows, ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.step));
    // Two are looked for, so that a picture of two codes is told from one of a single code.
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(true)
                           .setMaxNumberOfSymbols(2);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    if (results.size() != 1 || !results.front().isValid())
        return std::nullopt;
    const ZXing::ByteArray& bytes = results.front().bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

} // namespace mivora
