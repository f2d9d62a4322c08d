/*
 * Decides which of the squares seen in a photo are the four corners of one page. The bottom-right
 * square is given; ordered triples of other squares are tried as the remaining corners, and those
 * that do not go round convexly in the page's direction are dropped. Each one left gives a
 * perspective, which is scored by projecting the code's modules into the photo and comparing dark
 * and light with the expected symbol. The best score that reaches the tuned minimum wins.
 */
#include "grading/page_corners.h"

#include <array>
#include <opencv2/imgproc.hpp>

namespace mivora {
namespace {

// The page's corners in the order a page goes round clockwise from its bottom-right corner.
constexpr std::array<std::size_t, 4> ClockwiseFromBottomRight{2, 3, 0, 1};

cv::Point2f CentreOf(const QRectF& rect)
{
    return {float(rect.center().x()), float(rect.center().y())};
}

// The cross product of the two edges meeting at `at`. With y pointing down, a positive value is a
// clockwise turn: (0,0), (1,0), (1,1) gives 1. Three points on a line give 0.
double Turn(cv::Point2f from, cv::Point2f at, cv::Point2f to)
{
    const cv::Point2f in = at - from;
    const cv::Point2f out = to - at;
    return double(in.x) * out.y - double(in.y) * out.x;
}

// Whether the four points go round convexly in the turning direction `sign`.
bool ConvexTurning(const std::array<cv::Point2f, 4>& quad, double sign)
{
    for (std::size_t index = 0; index < 4; ++index) {
        // Zero fails too, so three squares in a line are never taken for corners.
        if (sign * Turn(quad[index], quad[(index + 1) % 4], quad[(index + 2) % 4]) <= 0)
            return false;
    }
    return true;
}

// The centre of every module of the code, in points of the printable area, row by row.
std::vector<cv::Point2f> ModuleCentres(const QrSymbol& symbol, const QRectF& code)
{
    std::vector<cv::Point2f> centres;
    const double module = code.width() / symbol.side;
    for (int row = 0; row < symbol.side; ++row)
        for (int column = 0; column < symbol.side; ++column)
            centres.emplace_back(float(code.left() + (column + 0.5) * module),
                                 float(code.top() + (row + 0.5) * module));
    return centres;
}

// The share of modules seen as the symbol has them under the perspective.
double Agreement(const cv::Matx33d& pageFromPhoto, const std::vector<cv::Point2f>& modules,
                 const QrSymbol& symbol, const cv::Mat& evened, double dark)
{
    std::vector<cv::Point2f> seen;
    // The inverse leads from points on the page back to pixels of the photo, where the modules are
    // looked up.
    cv::perspectiveTransform(modules, seen, pageFromPhoto.inv());
    std::size_t agreeing = 0;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        const cv::Point pixel(cvRound(seen[index].x), cvRound(seen[index].y));
        // A module that falls outside the photo is skipped here but still counts in the divisor
        // below, so it lowers the agreement.
        if (pixel.x < 0 || pixel.y < 0 || pixel.x >= evened.cols || pixel.y >= evened.rows)
            continue;
        const bool seenDark = evened.at<std::uint8_t>(pixel) < dark;
        const int side = symbol.side;
        // Column and row are recovered from the index, which relies on the row-by-row order of
        // ModuleCentres: with side 21, index 43 is column 1, row 2.
        if (seenDark == symbol.isDark(int(index) % side, int(index) / side))
            ++agreeing;
    }
    return double(agreeing) / double(modules.size());
}

} // namespace

std::optional<PageCorners> FindPageCorners(const std::vector<cv::Point2d>& centres,
                                           std::size_t bottomRight, const cv::Mat& evened,
                                           const QrSymbol& symbol, const MarkPlacement& placement,
                                           const ReadingTuning::Marks& tuning)
{
    std::array<cv::Point2f, 4> onPage{};
    // Index 0 is the bottom-right corner, matching the order of `seen` below; the perspective
    // pairs the two arrays by index.
    for (std::size_t step = 0; step < 4; ++step)
        onPage[step] = CentreOf(placement.corners[ClockwiseFromBottomRight[step]]);
    const double clockwise = Turn(onPage[0], onPage[1], onPage[2]) > 0 ? 1 : -1;
    const std::vector<cv::Point2f> modules = ModuleCentres(symbol, placement.code);
    // Bounds the three nested loops, whose work grows with the cube of this number. The
    // bottom-right square itself may lie beyond the limit.
    const std::size_t tried = std::min(centres.size(), tuning.mostSquaresTried);
    std::optional<PageCorners> best;
    double bestAgreement = tuning.leastAgreement;
    for (std::size_t b = 0; b < tried; ++b)
        for (std::size_t c = 0; c < tried; ++c)
            for (std::size_t d = 0; d < tried; ++d) {
                if (b == c || c == d || b == d || b == bottomRight || c == bottomRight ||
                    d == bottomRight)
                    continue;
                const std::array<cv::Point2f, 4> seen{centres[bottomRight], centres[b], centres[c],
                                                      centres[d]};
                // Crossed, mirrored and flat quadrilaterals go before the costlier perspective and
                // module comparison.
                if (!ConvexTurning(seen, clockwise))
                    continue;
                const cv::Matx33d pageFromPhoto = cv::getPerspectiveTransform(seen, onPage);
                const double agreement =
                    Agreement(pageFromPhoto, modules, symbol, evened, tuning.dark);
                // The bar starts at the least agreement allowed and rises with each better
                // candidate. An equal score replaces the earlier one.
                if (agreement < bestAgreement)
                    continue;
                bestAgreement = agreement;
                // Four distinct squares were needed to get here, so the subtraction cannot wrap
                // below zero.
                best = PageCorners{pageFromPhoto, centres.size() - 4};
            }
    return best;
}

} // namespace mivora
