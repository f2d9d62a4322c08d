/*
 * Estimates the paper's brightness on a reduced copy of the picture, then divides the full-size
 * picture by it.
 */
#include "grading/even_light.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace mivora {
cv::Mat EvenLight(const cv::Mat& grey, const ReadingTuning::Light& tuning)
{
    // Capped at 1, so a picture already within smallSide is not enlarged.
    const double shrink = std::min(1.0, tuning.smallSide / std::max(grey.cols, grey.rows));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    cv::Mat paper;
    cv::dilate(small, paper,
               cv::getStructuringElement(cv::MORPH_RECT,
                                         cv::Size(tuning.paperWindow, tuning.paperWindow)));
    cv::blur(paper, paper, cv::Size(tuning.smoothing, tuning.smoothing));
    cv::resize(paper, paper, grey.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat evened;
    // Ink 40 on paper 200 and ink 20 on paper 100 both become 51.
    cv::divide(grey, paper, evened, 255.0);
    return evened;
}

} // namespace mivora
