#pragma once

#include "grading/reading_tuning.h"
#include "marks/page_marks.h"

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace mivora {

// One page found among the squares seen in a photo: the perspective that its four corner squares
// give, and how many squares seen are not its own.
struct PageCorners
{
    cv::Matx33d pageFromPhoto; // pixels of the photo to points of the printable area
    std::size_t othersSeen = 0;
};

// The squares that make one page with the code read beside `bottomRight`: of every four that go
// round clockwise from it, those under whose perspective the code's modules are seen where
// `placement` prints them, dark and light as `symbol` has them, in `evened` (paper white),
// well enough for `tuning`.
// Nothing where no four do: the squares seen are of more than one sheet, or one of the page's own
// is hidden.
std::optional<PageCorners> FindPageCorners(const std::vector<cv::Point2d>& centres,
                                           std::size_t bottomRight, const cv::Mat& evened,
                                           const QrSymbol& symbol, const MarkPlacement& placement,
                                           const ReadingTuning::Marks& tuning);

} // namespace mivora
