/*
 * Reads the QR code of a grey picture with OpenCV's WeChat decoder, giving its bytes only when
 * exactly one code is decoded.
 */
#include "grading/code_reading.h"

#include <opencv2/wechat_qrcode.hpp>

namespace mivora {

std::optional<QByteArray> ReadCode(const cv::Mat& grey)
{
    cv::wechat_qrcode::WeChatQRCode decoder;
    std::vector<cv::Mat> corners;
    const auto payloads = decoder.detectAndDecode(grey, corners);
    if (payloads.size() != 1)
        return std::nullopt;
    // The length is passed along, so a zero byte does not end the payload early.
    return QByteArray(payloads.front().data(), static_cast<qsizetype>(payloads.front().size()));
}

} // namespace mivora
