#include "grading/room_glyphs.h"

#include <algorithm>
#include <climits>
#include <opencv2/imgproc.hpp>

namespace mivora {
namespace {

constexpr double LineLevel = 230;   // printed lines are light grey, and lighter still blurred
constexpr double InkLevel = 170;    // of the evened grey: pen and pencil, not paper or JPEG noise
constexpr double LineShare = 0.5;   // a printed line spans at least this share of the room
constexpr double PenContrast = 40;  // how much darker a pen's stroke is than a printed line
constexpr double LineCore = 0.2;    // of a line's pixels, darkest first: few are a pen's crossing
constexpr double EdgeShare = 0.8;   // a box's edge, of its height: taller than any digit
constexpr double SpeckPoints = 0.7; // a piece under this side in points is dust
constexpr double OverShare = 0.5;   // of the narrower piece: one glyph where they overlap so
constexpr double TallShare = 0.5;   // of the tallest piece: a digit's height, at least
constexpr double MarkShare = 0.3;   // of the digits' height: at most a dot's side, a dash's height
constexpr double DashFlatness = 2;  // a dash is this many times as wide as high, at least
constexpr double FootShare = 0.7;   // of the digits' height from their top: dots lie below
constexpr double BarShare = 0.35;   // of the digits' height from their top: a 5's bar lies above
constexpr double BarGap = 0.3;      // of the digits' height: how far a 5's bar may stand apart
// Two digits side by side are at least this many times as wide as high; one rarely is.
constexpr double DigitWidthShare = 0.75;
constexpr int CropMargin = 2; // pixels of paper and of a stroke's blurred edge around a digit

// The long straight lines of the ink, printed ones, and what borders them.
cv::Mat PrintedLines(const cv::Mat& ink)
{
    cv::Mat lines;
    cv::Mat vertical;
    const int across = std::max(3, static_cast<int>(LineShare * ink.cols));
    const int down = std::max(3, static_cast<int>(EdgeShare * ink.rows));
    cv::morphologyEx(ink, lines, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, {across, 1}));
    cv::morphologyEx(ink, vertical, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, {1, down}));
    lines |= vertical;
    cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    return lines;
}

// The lines without the pen's strokes that cross them: where a stroke crosses, the ink is
// darker than the printed line's own grey.
cv::Mat PenLeftOn(const cv::Mat& room, const cv::Mat& lines)
{
    std::vector<uchar> greys;
    for (int y = 0; y < room.rows; ++y)
        for (int x = 0; x < room.cols; ++x)
            if (lines.at<uchar>(y, x) && room.at<uchar>(y, x) < LineLevel)
                greys.push_back(room.at<uchar>(y, x));
    if (greys.empty())
        return lines;
    // The line's core, not the lighter grey that blur spreads around it.
    const auto core =
        greys.begin() + static_cast<std::ptrdiff_t>(LineCore * static_cast<double>(greys.size()));
    std::nth_element(greys.begin(), core, greys.end());
    return lines & (room >= *core - PenContrast);
}

struct Piece
{
    cv::Rect box;
    std::vector<int> labels;
};

bool Overlap(const cv::Rect& one, const cv::Rect& other)
{
    const int shared = std::min(one.br().x, other.br().x) - std::max(one.x, other.x);
    return shared > OverShare * std::min(one.width, other.width);
}

std::vector<Piece> Sorted(const cv::Mat& stats, int count, double speck)
{
    std::vector<Piece> pieces;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(
            stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
            stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        if (std::max(box.width, box.height) >= speck)
            pieces.push_back({box, {label}});
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& one, const Piece& other) { return one.box.x < other.box.x; });
    return pieces;
}

void Join(Piece& piece, const Piece& other)
{
    piece.box |= other.box;
    piece.labels.insert(piece.labels.end(), other.labels.begin(), other.labels.end());
}

// Pieces that stand over one another, as the bar and the bow of a 5, are one glyph; and so is a
// fragment, too large for a dot and too short for a digit, with the piece nearest to it, as the
// loop of a 6 written apart from its stem.
std::vector<Piece> Pieces(const cv::Mat& stats, int count, double speck)
{
    std::vector<Piece> merged;
    for (Piece& piece : Sorted(stats, count, speck)) {
        if (!merged.empty() && Overlap(merged.back().box, piece.box))
            Join(merged.back(), piece);
        else
            merged.push_back(std::move(piece));
    }
    int tallest = 0;
    for (const Piece& piece : merged)
        tallest = std::max(tallest, piece.box.height);
    for (std::size_t index = 0; index < merged.size() && merged.size() > 1;) {
        const cv::Rect& box = merged[index].box;
        const bool fragment = box.height < TallShare * tallest &&
                              std::min(box.width, box.height) > MarkShare * tallest;
        if (!fragment) {
            ++index;
            continue;
        }
        const auto gapTo = [&box](const Piece& other) {
            return std::max(other.box.x - box.br().x, box.x - other.box.br().x);
        };
        const std::size_t nearest =
            index == 0 || (index + 1 < merged.size() &&
                           gapTo(merged[index + 1]) < gapTo(merged[index - 1]))
                ? index + 1
                : index - 1;
        Join(merged[nearest], merged[index]);
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(index));
        index = 0; // the joined piece may have grown past its neighbours
    }
    return merged;
}

// Where the digits stand: from the top of the tallest pieces to their foot.
struct WritingLine
{
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top; }
};

WritingLine LineOf(const std::vector<Piece>& pieces)
{
    int tallest = 0;
    for (const Piece& piece : pieces)
        tallest = std::max(tallest, piece.box.height);
    WritingLine line{INT_MAX, 0};
    for (const Piece& piece : pieces) {
        if (piece.box.height >= TallShare * tallest) {
            line.top = std::min(line.top, piece.box.y);
            line.bottom = std::max(line.bottom, piece.box.br().y);
        }
    }
    return line;
}

// Small or flat pieces are dots at the foot of the line (a run of them where they touch) and a
// minus in its middle; the rest are digits.
GlyphShape ShapeOf(const cv::Rect& box, const WritingLine& line)
{
    const bool small = std::max(box.width, box.height) <= MarkShare * line.height();
    const bool flat =
        box.width >= DashFlatness * box.height && box.height <= MarkShare * line.height();
    if (!small && !flat)
        return GlyphShape::Digit;
    const double middle = box.y + box.height / 2.0;
    return flat && middle < line.top + FootShare * line.height() ? GlyphShape::Minus
                                                                 : GlyphShape::Dot;
}

// The glyph's ink alone on white: its pieces, and the grey around their strokes.
cv::Mat CropOf(const cv::Mat& room, const cv::Mat& labels, const Piece& piece, cv::Rect box)
{
    box = (box - cv::Point(CropMargin, CropMargin) + cv::Size(2 * CropMargin, 2 * CropMargin)) &
          cv::Rect(0, 0, room.cols, room.rows);
    cv::Mat mine = cv::Mat::zeros(box.size(), CV_8U);
    for (const int label : piece.labels)
        mine |= labels(box) == label;
    const int around = 2 * CropMargin + 1;
    cv::dilate(mine, mine, cv::getStructuringElement(cv::MORPH_ELLIPSE, {around, around}));
    cv::Mat crop(box.size(), CV_8U, cv::Scalar(255));
    room(box).copyTo(crop, mine);
    return crop;
}

// Digits written touching: cut where the least ink stands between them.
std::vector<cv::Rect> CutApart(const cv::Mat& ink, const cv::Rect& box)
{
    const int count = static_cast<int>(box.width / (DigitWidthShare * box.height));
    if (count < 2)
        return {box};
    std::vector<cv::Rect> parts;
    int left = box.x;
    for (int cut = 1; cut < count; ++cut) {
        const int around = box.x + box.width * cut / count;
        const int reach = box.width / (3 * count);
        int best = around;
        int least = box.height + 1;
        for (int x = around - reach; x <= around + reach; ++x) {
            const int column = cv::countNonZero(ink(cv::Rect(x, box.y, 1, box.height)));
            if (column < least) {
                least = column;
                best = x;
            }
        }
        parts.emplace_back(left, box.y, best - left, box.height);
        left = best;
    }
    parts.emplace_back(left, box.y, box.br().x - left, box.height);
    return parts;
}

// A flat piece high on the line right after a digit is that digit's bar, as a 5's drawn apart;
// a lone dot touching a digit's side is a piece of its stroke, as a 2's tail lifted off: a minus
// stands at the middle of the line and before the number, and "……" is a run of dots.
void JoinStrayPieces(std::vector<Piece>& pieces, const WritingLine& line)
{
    for (std::size_t index = 1; index < pieces.size();) {
        const cv::Rect& box = pieces[index].box;
        const cv::Rect& before = pieces[index - 1].box;
        const GlyphShape shape = ShapeOf(box, line);
        const bool near = box.x - before.br().x < BarGap * line.height();
        const bool bar = shape == GlyphShape::Minus &&
                         box.y + box.height / 2.0 < line.top + BarShare * line.height();
        const bool loneDot = shape == GlyphShape::Dot &&
                             (index + 1 == pieces.size() ||
                              ShapeOf(pieces[index + 1].box, line) != GlyphShape::Dot) &&
                             ShapeOf(before, line) == GlyphShape::Digit && box.x < before.br().x;
        if (ShapeOf(before, line) == GlyphShape::Digit && near && (bar || loneDot)) {
            Join(pieces[index - 1], pieces[index]);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

} // namespace

std::vector<Glyph> GlyphsIn(const cv::Mat& room, double pixelsPerPoint)
{
    const cv::Mat lines = PenLeftOn(room, PrintedLines(room < LineLevel));
    cv::Mat clean = room.clone();
    clean.setTo(255, lines);
    const cv::Mat ink = clean < InkLevel;
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8);
    std::vector<Piece> pieces = Pieces(stats, count, SpeckPoints * pixelsPerPoint);
    const WritingLine line = LineOf(pieces);
    JoinStrayPieces(pieces, line);
    std::vector<Glyph> glyphs;
    for (const Piece& piece : pieces) {
        const GlyphShape shape = ShapeOf(piece.box, line);
        if (shape != GlyphShape::Digit) {
            glyphs.push_back({shape, piece.box, {}});
            continue;
        }
        for (const cv::Rect& part : CutApart(ink, piece.box))
            glyphs.push_back({shape, part, CropOf(clean, labels, piece, part)});
    }
    return glyphs;
}

} // namespace mivora
