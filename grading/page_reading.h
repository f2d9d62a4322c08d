#pragma once

#include "grading/reading_tuning.h"
#include "marks/page_identity.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <opencv2/core.hpp>
#include <variant>

class QImage;

namespace mivora {

// The rectified page's pixels per point: 216 dpi, twice the ink a digit needs for the model's
// 20-pixel box at the smallest handwriting.
inline constexpr double RectifiedPixelsPerPoint = 3;

// The pixels of the rectified page that a rectangle of the printable area (points) covers.
inline cv::Rect RectifiedPixels(const QRectF& points)
{
    return cv::Rect(cvRound(points.left() * RectifiedPixelsPerPoint),
                    cvRound(points.top() * RectifiedPixelsPerPoint),
                    cvRound(points.width() * RectifiedPixelsPerPoint),
                    cvRound(points.height() * RectifiedPixelsPerPoint));
}

// Why a picture is not graded.
enum class PageRefusal {
    NoMarks,    // no code of this program, or not all four corner squares
    TooBlurred, // the marks are there, but the code cannot be read
    NotGraded,  // the code names a page that is not graded, or that cannot be drawn again
    TwoSheets,  // the squares seen are of more than one sheet
};

// What the teacher is told: "这一页上找不到批改标记".
QString RefusalMessage(PageRefusal refusal);

// A photographed or scanned page, found and turned back into the page that was printed.
struct RectifiedPage
{
    PageIdentity identity;
    QSizeF area; // the printable area, in points
    // The printable area in 8-bit grey at RectifiedPixelsPerPoint, the light evened out so that
    // paper is white wherever it lay in shadow.
    cv::Mat image;
    cv::Matx33d pageFromPhoto; // pixels of the photo to points of the printable area
};

using PageReading = std::variant<RectifiedPage, PageRefusal>;

// Finds the code and the corner squares in a photo or scan (8-bit grey, BGR or BGRA, any
// rotation, upside down, at an angle) and rectifies the page.
PageReading ReadPage(const cv::Mat& photo, const ReadingTuning& tuning = {});
PageReading ReadPage(const QImage& photo, const ReadingTuning& tuning = {});

} // namespace mivora
