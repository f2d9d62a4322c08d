#pragma once

#include "grading/reading_tuning.h"

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace mivora {

// The solid squares of a photo that may be a page's corner squares, as they are seen: four of a
// page, more where a second sheet lies in view.
struct SeenSquares
{
    // Their centres in photo pixels, in no particular order: which are one page's corners, and
    // which of those is its top-left, is for the code beside one of them to tell.
    std::vector<cv::Point2d> centres;
    double side = 0; // pixels, of the squares' mean area
};

// The largest solid squares of which there are at least three of one size, as the corner squares
// are, in `evened` (light evened out: paper white); nothing where there are fewer than four, with
// `squaresSeen` telling whether there were any such squares at all (fewer than four: a page partly
// out of the picture, or blurred).
std::optional<SeenSquares> FindCornerSquares(const cv::Mat& evened,
                                             const ReadingTuning::Marks& tuning,
                                             bool* squaresSeen = nullptr);

} // namespace mivora
