#include "grading/even_light.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace mivora {
namespace {

// The paper's light is found on a small copy: shadows change over centimetres.
constexpr double SmallSide = 400;
// The window in which some paper shows: a fortieth of the page's longer side, 7 mm on A4,
// wider than the corner squares and any stroke.
constexpr int PaperWindow = 11; // pixels of the small copy
constexpr int Smoothing = 21;

} // namespace

cv::Mat EvenLight(const cv::Mat& grey)
{
    const double shrink = std::min(1.0, SmallSide / std::max(grey.cols, grey.rows));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    cv::Mat paper;
    cv::dilate(small, paper,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(PaperWindow, PaperWindow)));
    cv::blur(paper, paper, cv::Size(Smoothing, Smoothing));
    cv::resize(paper, paper, grey.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat evened;
    cv::divide(grey, paper, evened, 255.0);
    return evened;
}

} // namespace mivora
