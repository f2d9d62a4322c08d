/*
 * Finds the solid squares in an evened photo that may be a page's corners. Dark shapes are first
 * sifted by size, fill and proportion and sorted by area; the largest run of similar areas is then
 * taken as the squares. Four are needed for a result, but a smaller run is still reported through
 * `squaresSeen`.
 */
#include "grading/corner_marks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace mivora {
namespace {

struct Blob
{
    cv::Point2d centre;
    double area = 0;
};

// Dark shapes that fill the rectangle around them, as a square does at any slant and under some
// blur; digits and characters are strokes with paper between them.
std::vector<Blob> SquareBlobs(const cv::Mat& evened, const ReadingTuning::Marks& tuning)
{
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(evened < tuning.dark, contours, hierarchy, cv::RETR_CCOMP,
                     cv::CHAIN_APPROX_SIMPLE);
    // A share of the picture's pixels, so the floor grows with the photo's resolution.
    const double least = tuning.leastShare * static_cast<double>(evened.total());
    std::vector<Blob> blobs;
    // Outer contours are linked by their first field, each one's holes from its third.
    for (int outer = 0; outer >= 0 && !contours.empty(); outer = hierarchy[outer][0]) {
        // Holes are taken off the outline's area, so a hollow frame or a ring falls short of the
        // fill asked for below.
        double area = cv::contourArea(contours[static_cast<std::size_t>(outer)]);
        for (int hole = hierarchy[outer][2]; hole >= 0; hole = hierarchy[hole][0])
            area -= cv::contourArea(contours[static_cast<std::size_t>(hole)]);
        const cv::RotatedRect around = cv::minAreaRect(contours[static_cast<std::size_t>(outer)]);
        const double longer = std::max(around.size.width, around.size.height);
        const double shorter = std::min(around.size.width, around.size.height);
        // Tested before the centre is worked out, so outlines under the size floor do not reach
        // the division by `m00`.
        if (area < least || area < tuning.leastFill * around.size.area() ||
            longer > tuning.mostStretch * shorter)
            continue;
        // Taken from the outer outline alone: a pale spot inside a square does not shift its
        // centre.
        const cv::Moments moments = cv::moments(contours[static_cast<std::size_t>(outer)]);
        blobs.push_back({{moments.m10 / moments.m00, moments.m01 / moments.m00}, area});
    }
    std::sort(blobs.begin(), blobs.end(),
              [](const Blob& one, const Blob& other) { return one.area > other.area; });
    return blobs;
}

// The largest blobs of which at least `leastAlike` are of one size (sorted largest first).
std::vector<Blob> LargestAlike(const std::vector<Blob>& blobs, const ReadingTuning::Marks& tuning)
{
    const auto alike = static_cast<std::size_t>(tuning.leastAlike);
    for (std::size_t first = 0; first + alike <= blobs.size(); ++first) {
        // With the areas sorted, comparing the two ends of the window covers those between. For
        // areas 900, 410, 400, 395, 390, a window of 3 and a ratio of 1.5, 900 fails against 400;
        // 410 passes against 395 and the run grows to take in 390.
        if (blobs[first].area > tuning.sameSize * blobs[first + alike - 1].area)
            continue;
        std::size_t end = first + alike;
        // Measured against the run's largest, not the neighbour before, so sizes cannot drift down
        // step by step.
        while (end < blobs.size() && blobs[first].area <= tuning.sameSize * blobs[end].area)
            ++end;
        return {blobs.begin() + static_cast<std::ptrdiff_t>(first),
                blobs.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    return {};
}

} // namespace

std::optional<SeenSquares> FindCornerSquares(const cv::Mat& evened,
                                             const ReadingTuning::Marks& tuning, bool* squaresSeen)
{
    const std::vector<Blob> alike = LargestAlike(SquareBlobs(evened, tuning), tuning);
    // Set before the test for four, so a caller given nothing can still tell three squares from
    // none.
    if (squaresSeen)
        *squaresSeen = !alike.empty();
    if (alike.size() < 4)
        return std::nullopt;
    SeenSquares squares;
    for (const Blob& blob : alike)
        squares.centres.push_back(blob.centre);
    const double meanArea =
        std::accumulate(alike.begin(), alike.end(), 0.0,
                        [](double sum, const Blob& blob) { return sum + blob.area; }) /
        static_cast<double>(alike.size());
    // The side of a square of the mean area: 400 pixels give 20.
    squares.side = std::sqrt(meanArea);
    return squares;
}

} // namespace mivora
