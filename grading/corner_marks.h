#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <optional>

namespace mivora {

// The four corner squares of a page in a photo, as they are seen.
struct SeenSquares
{
    // Their centres in photo pixels, clockwise as the photo shows them, from any one of them:
    // which is the page's top-left is for the code to tell.
    std::array<cv::Point2d, 4> centres;
    double side = 0; // pixels, of the squares' mean area
};

// The largest solid squares of which there are at least three of one size, as the corner squares
// are, in `evened` (light evened out: paper white); nothing where there are none, with
// `squaresSeen` telling whether there were any such squares at all (fewer than four: a page partly
// out of the picture, or blurred).
std::optional<SeenSquares> FindCornerSquares(const cv::Mat& evened, bool* squaresSeen = nullptr);

} // namespace mivora
