#pragma once

#include <opencv2/core.hpp>
#include <optional>

namespace mivora {

// The digit model's input for a crop of one handwritten digit (8-bit grey, dark ink on light
// paper, nothing else in it): 28x28, ink white on black, the strokes fitted in a 20-pixel box
// with their centre of mass at the middle; nothing where the crop is blank. Exactly the
// preparation the model was trained through (scripts/digit_model/digit_crop.py).
std::optional<cv::Mat> PrepareDigit(const cv::Mat& grey);

inline constexpr int DigitInputSide = 28;

// The pair model's input for a crop of two touching digits: as a digit's, but the strokes fitted
// in a box 20 pixels high and 48 wide, in 28x56 (scripts/digit_model/digit_crop.py prepare_pair).
std::optional<cv::Mat> PreparePair(const cv::Mat& grey);

inline constexpr int PairInputRows = 28;
inline constexpr int PairInputColumns = 56;

} // namespace mivora
