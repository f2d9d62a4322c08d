/*
 * Turns a grey crop of dark writing on light paper into the small white-on-black picture a digit
 * or pair network takes. Both entry points run the same steps and differ only in the shape they
 * pass. The crop is inverted and split into ink and paper, small pieces are left out of the
 * measurements, contrast is stretched, and the strokes' box is resized and placed by its centre of
 * mass. A crop with no ink or too little contrast gives nothing.
 */
#include "grading/digit_crop.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace mivora {
namespace {

// The strokes' box, and the input they are pasted into, in rows and columns.
struct InputShape
{
    int boxRows;
    int boxColumns;
    int rows;
    int columns;
};
constexpr InputShape DigitShape{20, 20, DigitInputSide, DigitInputSide};
constexpr InputShape PairShape{20, 48, PairInputRows, PairInputColumns};
constexpr double StrokePercentile = 0.9;
constexpr int MinimumContrast = 40;
constexpr double SpeckFraction = 0.05; // of the largest stroke's area: dust and paper grain

// The pixels above the threshold that belong to strokes: 8-connected pieces not far smaller than
// the largest.
cv::Mat WithoutSpecks(const cv::Mat& above)
{
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(above, labels, stats, centroids, 8);
    int largest = 0;
    for (int label = 1; label < count; ++label)
        largest = std::max(largest, stats.at<int>(label, cv::CC_STAT_AREA));
    // Label 0 is the background and keeps its 0. The largest piece passes its own test, so a
    // picture with any ink gives a mask that is not empty.
    std::vector<uchar> kept(static_cast<std::size_t>(count), 0);
    for (int label = 1; label < count; ++label)
        kept[static_cast<std::size_t>(label)] =
            stats.at<int>(label, cv::CC_STAT_AREA) >= SpeckFraction * largest ? 255 : 0;
    cv::Mat mask(above.size(), CV_8U);
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            mask.at<uchar>(y, x) = kept[static_cast<std::size_t>(labels.at<int>(y, x))];
    return mask;
}

// The box pasted into black `shape` with its centre of mass at the middle, offsets rounded half
// up; what falls outside is dropped.
cv::Mat Centred(const cv::Mat& box, const InputShape& shape)
{
    const cv::Moments moments = cv::moments(box);
    // For 28 columns and a centre of mass at 9.5, left is floor(14 - 9.5 + 0.5) = 5. It turns
    // negative when the mass lies far to the right in a wide box.
    const int left =
        static_cast<int>(std::floor(shape.columns / 2 - moments.m10 / moments.m00 + 0.5));
    const int top = static_cast<int>(std::floor(shape.rows / 2 - moments.m01 / moments.m00 + 0.5));
    cv::Mat image = cv::Mat::zeros(shape.rows, shape.columns, CV_8U);
    const cv::Rect placed =
        cv::Rect(left, top, box.cols, box.rows) & cv::Rect(0, 0, shape.columns, shape.rows);
    if (placed.area() > 0)
        box(placed - cv::Point(left, top)).copyTo(image(placed));
    return image;
}

// The size the strokes' box is resized to, fitted in the shape's box.
cv::Size FittedSize(const cv::Rect& bounds, const InputShape& shape)
{
    const auto rounded = [](double value) {
        return std::max(1, static_cast<int>(std::floor(value + 0.5)));
    };
    // Compares the two aspect ratios by cross-multiplying. A 10 by 30 box in the digit shape keeps
    // the full height of 20 and becomes 7 wide; the minimum of 1 keeps a very thin stroke from
    // vanishing.
    if (bounds.width * shape.boxRows > bounds.height * shape.boxColumns)
        return {shape.boxColumns, rounded(bounds.height * double(shape.boxColumns) / bounds.width)};
    return {rounded(bounds.width * double(shape.boxRows) / bounds.height), shape.boxRows};
}

std::optional<cv::Mat> Prepare(const cv::Mat& grey, const InputShape& shape)
{
    cv::Mat ink;
    cv::subtract(cv::Scalar(255), grey, ink);
    cv::Mat unused;
    const double threshold =
        cv::threshold(ink, unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const cv::Mat above = ink > threshold;
    if (cv::countNonZero(above) == 0)
        return std::nullopt;
    const cv::Mat mask = WithoutSpecks(above);
    std::vector<uchar> strokes;
    double paperSum = 0;
    std::size_t paperCount = 0;
    for (int y = 0; y < ink.rows; ++y) {
        for (int x = 0; x < ink.cols; ++x) {
            const uchar value = ink.at<uchar>(y, x);
            if (mask.at<uchar>(y, x))
                strokes.push_back(value);
            // Tested against the threshold, not the mask, so a speck's pixels count neither as
            // stroke nor as paper.
            if (!above.at<uchar>(y, x)) {
                paperSum += value;
                ++paperCount;
            }
        }
    }
    std::sort(strokes.begin(), strokes.end());
    const int paper = paperCount ? static_cast<int>(std::floor(paperSum / paperCount + 0.5)) : 0;
    // With 50 stroke pixels this takes index 44 in rising order, so a few extremely dark pixels do
    // not set the scale.
    const int stroke = strokes[static_cast<std::size_t>(
        std::floor(StrokePercentile * static_cast<double>(strokes.size() - 1)))];
    // Also keeps the divisor below at 40 or more.
    if (stroke - paper < MinimumContrast)
        return std::nullopt;
    cv::Mat lifted;
    cv::subtract(ink, cv::Scalar(paper), lifted);
    cv::Mat scaled;
    // With paper 30 and stroke 180 the factor is 1.7: ink of 100 becomes 119, and anything above
    // 180 saturates at 255.
    lifted.convertTo(scaled, CV_8U, 255.0 / (stroke - paper));
    const cv::Rect bounds = cv::boundingRect(mask);
    cv::Mat box;
    cv::resize(scaled(bounds), box, FittedSize(bounds, shape), 0, 0, cv::INTER_AREA);
    return Centred(box, shape);
}

} // namespace

std::optional<cv::Mat> PrepareDigit(const cv::Mat& grey)
{
    return Prepare(grey, DigitShape);
}

std::optional<cv::Mat> PreparePair(const cv::Mat& grey)
{
    return Prepare(grey, PairShape);
}

} // namespace mivora
