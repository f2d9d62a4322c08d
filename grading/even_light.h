#pragma once

#include "grading/reading_tuning.h"

#include <opencv2/core.hpp>

namespace mivora {

// The grey picture of a page with its light evened out: each pixel over the paper's brightness
// around it, so that paper is white (255) in light and in shadow and ink keeps its contrast.
// The paper's brightness is the brightest within a few millimetres, which no stroke, mark or
// code fills, smoothed.
cv::Mat EvenLight(const cv::Mat& grey, const ReadingTuning::Light& tuning);

} // namespace mivora
