#pragma once

#include <QByteArray>
#include <opencv2/core.hpp>
#include <optional>

namespace mivora {

// The bytes of the one QR code in a grey picture, as written; nothing where none or several
// read. Linux reads with zxing-cpp, the Windows build with OpenCV's wechat_qrcode, which its
// static libraries carry.
std::optional<QByteArray> ReadCode(const cv::Mat& grey);

} // namespace mivora
