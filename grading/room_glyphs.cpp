#include "grading/room_glyphs.h"

#include <algorithm>
#include <climits>
#include <opencv2/imgproc.hpp>
#include <optional>

namespace mivora {
namespace {

using Tuning = ReadingTuning::Glyphs;

// Children's answers run to four digits; a piece of more touching digits is not tried further.
constexpr int MostDigitsInAPiece = 4;

// The long straight lines of the ink across the room where lines may run: the printed ones, and
// what borders them. Nothing printed stands upright in a room, and a tall digit would pass for it.
cv::Mat PrintedLines(const cv::Mat& ink, const RoomLines& where, const Tuning& tuning)
{
    const auto along = [&ink](double share) {
        cv::Mat runs;
        const int least = std::max(3, static_cast<int>(share * ink.cols));
        cv::morphologyEx(ink, runs, cv::MORPH_OPEN,
                         cv::getStructuringElement(cv::MORPH_RECT, {least, 1}));
        return runs;
    };
    cv::Mat lines = where.ruled ? along(tuning.acrossShare) : cv::Mat::zeros(ink.size(), CV_8U);
    if (where.printed.empty())
        return lines;
    const cv::Mat printed = along(tuning.lineShare);
    for (const cv::Rect& band : where.printed) {
        cv::Mat inBand = lines(band);
        inBand |= printed(band);
    }
    return lines;
}

// Of the greys where `mine` is set (some are), darkest first, the one at `share` of them.
int GreyAmong(const cv::Mat& greys, const cv::Mat& mine, double share)
{
    std::vector<uchar> those;
    for (int y = 0; y < greys.rows; ++y)
        for (int x = 0; x < greys.cols; ++x)
            if (mine.at<uchar>(y, x))
                those.push_back(greys.at<uchar>(y, x));
    const auto at =
        those.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(those.size()));
    std::nth_element(those.begin(), at, those.end());
    return *at;
}

// The grey of the printed lines where no pen crosses them. An answer's line runs across its
// whole room: along each row of it, the middle of its greys, as a pupil's strokes along it (a
// 4's bar, a 7's foot) cover less than half of it; the darkest such row, the line's core, not
// the lighter grey that blur spreads around it. Where no line runs across (a 竖式's bar beside
// a room), of every line's pixels, darkest first, the share where a line's own grey is.
int LineGrey(const cv::Mat& room, const cv::Mat& printed, const Tuning& tuning)
{
    constexpr double Middle = 0.5;
    std::optional<int> darkest;
    for (int y = 0; y < room.rows; ++y)
        if (cv::countNonZero(printed.row(y)) >= tuning.acrossShare * room.cols)
            darkest = std::min(darkest.value_or(UCHAR_MAX),
                               GreyAmong(room.row(y), printed.row(y), Middle));
    return darkest ? *darkest : GreyAmong(room, printed, tuning.lineCore);
}

// The lines and the grey around them, without the pen's strokes that cross them or run along
// them: where a stroke is, the ink is darker than the printed line's own grey.
cv::Mat PenLeftOn(const cv::Mat& room, const cv::Mat& printed, const Tuning& tuning)
{
    cv::Mat lines;
    cv::dilate(printed, lines, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    if (cv::countNonZero(printed) == 0)
        return lines;
    return lines & (room >= LineGrey(room, printed, tuning) - tuning.penContrast);
}

struct Piece
{
    cv::Rect box;
    std::vector<int> labels;
};

// Whether two boxes share more than `share` of the narrower one's columns.
bool SharesColumns(const cv::Rect& one, const cv::Rect& other, double share)
{
    const int shared = std::min(one.br().x, other.br().x) - std::max(one.x, other.x);
    return shared > share * std::min(one.width, other.width);
}

// Where the piece's own ink lies within `box` of the room.
cv::Mat InkOfPiece(const cv::Mat& labels, const Piece& piece, const cv::Rect& box)
{
    cv::Mat mine = cv::Mat::zeros(box.size(), CV_8U);
    for (const int label : piece.labels)
        mine |= labels(box) == label;
    return mine;
}

// A piece of ink's box, from connectedComponentsWithStats.
cv::Rect BoxOf(const cv::Mat& stats, int label)
{
    return {stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
            stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT)};
}

// The pieces that start in the room's own rows, left to right; specks left aside, and the feet of
// the row above's figures, which cross its line into the top of this room.
std::vector<Piece> Sorted(const cv::Mat& stats, int count, cv::Size room, int ownRows,
                          double pixelsPerPoint, const ReadingTuning& reading)
{
    const Tuning& tuning = reading.glyphs;
    std::vector<Piece> pieces;
    const double speck = reading.speckPoints * pixelsPerPoint;
    const double feet = tuning.aboveFeet * ownRows;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box = BoxOf(stats, label);
        const bool fromAbove = box.y == 0 && box.br().y <= feet;
        // What the printed line's blurred edge leaves where it is taken out: long and thin.
        const bool lineLeft = box.width >= tuning.lineShare * room.width &&
                              box.height <= tuning.lineLeftPoints * pixelsPerPoint;
        if (std::max(box.width, box.height) >= speck && box.y < ownRows && !fromAbove && !lineLeft)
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
std::vector<Piece> Pieces(const cv::Mat& stats, int count, cv::Size room, int ownRows,
                          double pixelsPerPoint, const ReadingTuning& reading)
{
    const Tuning& tuning = reading.glyphs;
    std::vector<Piece> merged;
    for (Piece& piece : Sorted(stats, count, room, ownRows, pixelsPerPoint, reading)) {
        if (!merged.empty() && SharesColumns(merged.back().box, piece.box, tuning.overShare))
            Join(merged.back(), piece);
        else
            merged.push_back(std::move(piece));
    }
    int tallest = 0;
    for (const Piece& piece : merged)
        tallest = std::max(tallest, piece.box.height);
    for (std::size_t index = 0; index < merged.size() && merged.size() > 1;) {
        const cv::Rect& box = merged[index].box;
        const bool fragment = box.height < tuning.tallShare * tallest &&
                              std::min(box.width, box.height) > tuning.markShare * tallest;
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

WritingLine LineOf(const std::vector<Piece>& pieces, const Tuning& tuning)
{
    int tallest = 0;
    for (const Piece& piece : pieces)
        tallest = std::max(tallest, piece.box.height);
    WritingLine line{INT_MAX, 0};
    for (const Piece& piece : pieces) {
        if (piece.box.height >= tuning.tallShare * tallest) {
            line.top = std::min(line.top, piece.box.y);
            line.bottom = std::max(line.bottom, piece.box.br().y);
        }
    }
    return line;
}

// A 5's bar drawn long runs on into the next digit, which would read as a 7 ("55" as 575): a
// digit's piece that starts over the one before it, its ink there all high on the line, is cut
// where its strokes first go lower, so that the bar goes back to its 5. Whether anything was cut.
bool CutBarsRunOn(cv::Mat& ink, const cv::Mat& labels, const std::vector<Piece>& pieces,
                  const Tuning& tuning)
{
    const WritingLine line = LineOf(pieces, tuning);
    const double high = line.top + tuning.barShare * line.height();
    bool cut = false;
    for (std::size_t index = 1; index < pieces.size(); ++index) {
        const cv::Rect& before = pieces[index - 1].box;
        const Piece& piece = pieces[index];
        const bool digits =
            std::min(before.height, piece.box.height) >= tuning.tallShare * line.height();
        if (!digits || piece.box.x >= before.br().x)
            continue;
        const cv::Rect& box = piece.box;
        const cv::Mat mine = InkOfPiece(labels, piece, box);
        int x = 0;
        for (; x < box.width; ++x) {
            std::vector<cv::Point> inked;
            cv::findNonZero(mine.col(x), inked);
            if (!inked.empty() && box.y + inked.back().y >= high)
                break;
        }
        if (box.x + x <= before.br().x || x == box.width)
            continue;
        const cv::Rect column(box.x + x - 1, box.y, 1, box.height);
        ink(column).setTo(0, mine.col(x - 1));
        cut = true;
    }
    return cut;
}

// Whether the box's middle lies low on the line, where dots stand.
bool AtTheFoot(const cv::Rect& box, const WritingLine& line, const Tuning& tuning)
{
    return box.y + box.height / 2.0 >= line.top + tuning.footShare * line.height();
}

// Small or flat pieces are dots at the foot of the line (a run of them where they touch) and a
// minus in its middle; the rest are digits.
GlyphShape ShapeOf(const cv::Rect& box, const WritingLine& line, const Tuning& tuning)
{
    const bool small = std::max(box.width, box.height) <= tuning.markShare * line.height();
    const bool flat = box.width >= tuning.dashFlatness * box.height &&
                      box.height <= tuning.markShare * line.height();
    if (!small && !flat)
        return GlyphShape::Digit;
    return flat && !AtTheFoot(box, line, tuning) ? GlyphShape::Minus : GlyphShape::Dot;
}

// The glyph's ink alone on white: its pieces, and the grey around their strokes.
cv::Mat CropOf(const cv::Mat& room, const cv::Mat& labels, const Piece& piece, cv::Rect box,
               int margin)
{
    box = (box - cv::Point(margin, margin) + cv::Size(2 * margin, 2 * margin)) &
          cv::Rect(0, 0, room.cols, room.rows);
    cv::Mat mine = InkOfPiece(labels, piece, box);
    const int around = 2 * margin + 1;
    cv::dilate(mine, mine, cv::getStructuringElement(cv::MORPH_ELLIPSE, {around, around}));
    cv::Mat crop(box.size(), CV_8U, cv::Scalar(255));
    room(box).copyTo(crop, mine);
    return crop;
}

// A piece cut into `count` digits at `at(around, reach)` for each boundary, `around` being
// where an even split puts it and `reach` how far a digit's width may move it.
template <typename At>
std::vector<cv::Rect> CutAt(const cv::Rect& box, int count, At at)
{
    std::vector<cv::Rect> parts;
    int left = box.x;
    for (int cut = 1; cut < count; ++cut) {
        const int boundary = at(box.x + box.width * cut / count, box.width / (3 * count));
        parts.emplace_back(left, box.y, boundary - left, box.height);
        left = boundary;
    }
    parts.emplace_back(left, box.y, box.br().x - left, box.height);
    return parts;
}

// The ways of cutting a piece into `count` digits for the model to choose between: where the
// least ink stands between them, and, as touching strokes hide that place, evenly and either
// side of even.
std::vector<std::vector<cv::Rect>> CutsApart(const cv::Mat& ink, const cv::Rect& box, int count)
{
    if (count < 2)
        return {{box}};
    const auto leastInk = [&ink, &box](int around, int reach) {
        int best = around;
        int least = box.height + 1;
        for (int x = around - reach; x <= around + reach; ++x) {
            const int column = cv::countNonZero(ink(cv::Rect(x, box.y, 1, box.height)));
            if (column < least) {
                least = column;
                best = x;
            }
        }
        return best;
    };
    std::vector<std::vector<cv::Rect>> cuts{CutAt(box, count, leastInk)};
    for (const int shift : {0, -1, 1})
        cuts.push_back(CutAt(
            box, count, [shift](int around, int reach) { return around + shift * reach / 2; }));
    return cuts;
}

// Whether a digit's piece took in a round dot at the line's foot, right of its middle: a 2's
// tail lifted off, or a decimal point written close.
bool PointTakenIn(const Piece& piece, const cv::Mat& stats, const WritingLine& line,
                  const Tuning& tuning)
{
    return std::any_of(piece.labels.begin(), piece.labels.end(), [&](int label) {
        const cv::Rect dot = BoxOf(stats, label);
        return ShapeOf(dot, line, tuning) == GlyphShape::Dot && RoundAsAPoint(dot, tuning) &&
               AtTheFoot(dot, line, tuning) &&
               dot.x + dot.width / 2.0 > piece.box.x + piece.box.width / 2.0;
    });
}

// A flat piece high on the line right after a digit is that digit's bar, as a 5's drawn apart;
// a lone dot touching a digit's side is a piece of its stroke, as a 2's tail lifted off: a minus
// stands at the middle of the line and before the number, and "……" is a run of dots. A decimal
// point written that close is taken in too, and its answer left to the teacher: taking such dots
// apart leaves more answers to the teacher than it gives back (the grading benchmark).
void JoinStrayPieces(std::vector<Piece>& pieces, const WritingLine& line, const Tuning& tuning)
{
    for (std::size_t index = 1; index < pieces.size();) {
        const cv::Rect& box = pieces[index].box;
        const cv::Rect& before = pieces[index - 1].box;
        const GlyphShape shape = ShapeOf(box, line, tuning);
        const bool near = box.x - before.br().x < tuning.barGap * line.height();
        const bool bar = shape == GlyphShape::Minus &&
                         box.y + box.height / 2.0 < line.top + tuning.barShare * line.height();
        const bool loneDot = shape == GlyphShape::Dot &&
                             (index + 1 == pieces.size() ||
                              ShapeOf(pieces[index + 1].box, line, tuning) != GlyphShape::Dot) &&
                             ShapeOf(before, line, tuning) == GlyphShape::Digit &&
                             box.x < before.br().x;
        // A flat stroke low over the digit before it is a piece of it (a 3's tail cut off): a
        // minus stands higher, and before the number.
        const bool tail = shape == GlyphShape::Minus && box.x < before.br().x &&
                          box.y + box.height / 2.0 >= line.top + tuning.tailShare * line.height();
        if (ShapeOf(before, line, tuning) == GlyphShape::Digit && near &&
            (bar || loneDot || tail)) {
            Join(pieces[index - 1], pieces[index]);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
    // Nor does a dot at the foot before the number: over the first digit's columns, it is the
    // start of its stroke.
    if (pieces.size() >= 2 && ShapeOf(pieces[0].box, line, tuning) == GlyphShape::Dot &&
        AtTheFoot(pieces[0].box, line, tuning) &&
        ShapeOf(pieces[1].box, line, tuning) == GlyphShape::Digit &&
        pieces[0].box.br().x > pieces[1].box.x) {
        Join(pieces[1], pieces[0]);
        pieces.erase(pieces.begin());
    }
}

// Ink too small to be read anywhere else is, at the line's foot in the gap between two digits,
// a point or a remainder's dots written small, as a ballpoint's dot may be.
void AddSmallDots(std::vector<Piece>& pieces, const cv::Mat& stats, int count,
                  const WritingLine& line, double pixelsPerPoint, const ReadingTuning& reading)
{
    const Tuning& tuning = reading.glyphs;
    const double speck = reading.speckPoints * pixelsPerPoint;
    for (int label = 1; label < count; ++label) {
        const cv::Rect dot = BoxOf(stats, label);
        const int side = std::max(dot.width, dot.height);
        if (side >= speck || side < speck / 2 || !AtTheFoot(dot, line, tuning) ||
            dot.y + dot.height / 2.0 > line.bottom)
            continue;
        for (std::size_t after = 1; after < pieces.size(); ++after) {
            const Piece& left = pieces[after - 1];
            const Piece& right = pieces[after];
            if (left.box.br().x <= dot.x && dot.br().x <= right.box.x &&
                ShapeOf(left.box, line, tuning) != GlyphShape::Minus &&
                ShapeOf(right.box, line, tuning) == GlyphShape::Digit) {
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(after), {dot, {label}});
                break;
            }
        }
    }
}

// How many digits a piece `digits` wide (WidthInDigits) may be: the count its width suggests
// first, then one fewer and one more where a digit could be that wide; a piece narrower than two
// digits side by side is tried as two only where it is wider than most single digits.
std::vector<int> CountsOf(double digits, const Tuning& tuning)
{
    const int suggested = std::max(1, static_cast<int>(digits));
    std::vector<int> counts{suggested};
    if (suggested > 1)
        counts.push_back(suggested - 1);
    if (suggested < MostDigitsInAPiece && digits >= tuning.twoFrom)
        counts.push_back(suggested + 1);
    return counts;
}

// Whether a piece `digits` wide is as wide as two digits touching may be, and no wider; the
// narrowest such only where the digit model reads it as not one digit (ReadRooms).
bool MayBeAPair(double digits, const Tuning& tuning)
{
    constexpr double Three = 3;
    return digits >= tuning.notOnePairFrom && digits < Three;
}

// The room's paper: most of a room is.
double PaperOf(const cv::Mat& room)
{
    std::vector<uchar> greys(room.begin<uchar>(), room.end<uchar>());
    const auto middle = greys.begin() + static_cast<std::ptrdiff_t>(greys.size() / 2);
    std::nth_element(greys.begin(), middle, greys.end());
    return greys.empty() ? 255 : *middle;
}

// Near a printed line its blurred edge is as light as a pencil: only the dark is read there.
cv::Mat NearLines(const cv::Mat& lines, double pixelsPerPoint, const Tuning& tuning)
{
    cv::Mat near;
    const int band = 2 * cvRound(tuning.lineBandPoints * pixelsPerPoint) + 1;
    cv::dilate(lines, near, cv::getStructuringElement(cv::MORPH_RECT, {band, band}));
    return near;
}

// What is written: darker than `ink`, or than the paper by `paperContrast` where a pencil's light
// grey shows on white paper; its grain smoothed, so that a grey stroke stays whole.
cv::Mat InkOf(const cv::Mat& clean, const cv::Mat& smooth, const cv::Mat& near,
              const ReadingTuning& reading)
{
    const Tuning& tuning = reading.glyphs;
    const double level = std::clamp(PaperOf(clean) - tuning.paperContrast, reading.ink,
                                    std::max(reading.ink, tuning.pencilInk));
    const cv::Mat light = ((smooth < level) & ~near) | (clean < reading.ink);
    std::vector<uchar> greys;
    for (auto pixel = clean.begin<uchar>(); pixel != clean.end<uchar>(); ++pixel)
        if (light.at<uchar>(pixel.pos()))
            greys.push_back(*pixel);
    // A pen's strokes have a dark core, even blurred or at a low resolution: read as before,
    // unsmoothed, as smoothing would only grow them and join dots.
    const auto core = greys.begin() + static_cast<std::ptrdiff_t>(
                                          tuning.strokeCore * static_cast<double>(greys.size()));
    if (core != greys.end())
        std::nth_element(greys.begin(), core, greys.end());
    return core == greys.end() || *core < tuning.penCore ? clean < reading.ink : light;
}

// Where strokes show that are too light to be read: darker than the paper around them (so that
// a photo's shade across the room is not taken for them), tall as writing, in the room's own
// rows and away from its printed lines.
std::optional<cv::Rect> FaintWriting(const cv::Mat& smooth, const cv::Mat& near, int ownRows,
                                     double pixelsPerPoint, const Tuning& tuning)
{
    const int reach = 2 * cvRound(tuning.faintReachPoints * pixelsPerPoint) + 1;
    cv::Mat strokes;
    cv::morphologyEx(smooth, strokes, cv::MORPH_BLACKHAT,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, {reach, reach}));
    cv::Mat faint = (strokes > tuning.faintContrast) & ~near;
    faint.rowRange(std::min(ownRows, faint.rows), faint.rows).setTo(0);
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(faint, labels, stats, centroids, 8);
    std::optional<cv::Rect> seen;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box = BoxOf(stats, label);
        if (box.height >= tuning.faintPoints * pixelsPerPoint)
            seen = seen ? *seen | box : box;
    }
    return seen;
}

// Each run of two or more digit pieces together as wide as two touching digits, their ink whole
// on its first glyph; `glyphs` being made of `pieces` one for one.
void AddRunPairs(std::vector<Glyph>& glyphs, const std::vector<Piece>& pieces, const cv::Mat& clean,
                 const cv::Mat& labels, int digitHeight, const Tuning& tuning)
{
    for (std::size_t first = 0; first < glyphs.size();) {
        std::size_t end = first;
        while (end < glyphs.size() && glyphs[end].shape == GlyphShape::Digit)
            ++end;
        if (end - first >= 2) {
            Piece run = pieces[first];
            for (std::size_t index = first + 1; index < end; ++index)
                Join(run, pieces[index]);
            if (MayBeAPair(WidthInDigits(run.box, digitHeight, tuning), tuning))
                glyphs[first].runPair = CropOf(clean, labels, run, run.box, tuning.cropMargin);
        }
        first = std::max(end, first + 1);
    }
}

} // namespace

bool RoundAsAPoint(const cv::Rect& dot, const ReadingTuning::Glyphs& tuning)
{
    return dot.width < tuning.dashFlatness * dot.height;
}

double WidthInDigits(const cv::Rect& box, int digitHeight, const ReadingTuning::Glyphs& tuning)
{
    return box.width / (tuning.digitWidthShare * std::max({box.height, digitHeight, 1}));
}

std::vector<Glyph> GlyphsIn(const cv::Mat& room, int ownRows, const RoomLines& linesMayRun,
                            double pixelsPerPoint, const ReadingTuning& reading)
{
    const Tuning& tuning = reading.glyphs;
    const cv::Mat lines =
        PenLeftOn(room, PrintedLines(room < tuning.lineLevel, linesMayRun, tuning), tuning);
    cv::Mat clean = room.clone();
    clean.setTo(255, lines);
    const cv::Mat near = NearLines(lines, pixelsPerPoint, tuning);
    // The grain smoothed over, for a pencil's strokes and for faint ones.
    cv::Mat smooth;
    cv::GaussianBlur(clean, smooth, {}, tuning.grainPoints * pixelsPerPoint);
    cv::Mat ink = InkOf(clean, smooth, near, reading);
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8);
    std::vector<Piece> pieces = Pieces(stats, count, room.size(), ownRows, pixelsPerPoint, reading);
    if (CutBarsRunOn(ink, labels, pieces, tuning)) {
        count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8);
        pieces = Pieces(stats, count, room.size(), ownRows, pixelsPerPoint, reading);
    }
    const WritingLine line = LineOf(pieces, tuning);
    JoinStrayPieces(pieces, line, tuning);
    AddSmallDots(pieces, stats, count, line, pixelsPerPoint, reading);
    int digitHeight = 0; // the tallest piece's: digits of one answer are written alike
    for (const Piece& piece : pieces)
        digitHeight = std::max(digitHeight, piece.box.height);
    std::vector<Glyph> glyphs;
    for (const Piece& piece : pieces) {
        const GlyphShape shape = ShapeOf(piece.box, line, tuning);
        if (shape != GlyphShape::Digit) {
            glyphs.push_back({shape, piece.box, {}});
            continue;
        }
        Glyph& glyph = glyphs.emplace_back(Glyph{shape, piece.box, {}});
        glyph.pointTakenIn = PointTakenIn(piece, stats, line, tuning);
        glyph.widthInDigits = WidthInDigits(piece.box, digitHeight, tuning);
        for (const int count : CountsOf(glyph.widthInDigits, tuning)) {
            for (const std::vector<cv::Rect>& parts : CutsApart(ink, piece.box, count)) {
                std::vector<DigitCrop>& cut = glyph.cuts.emplace_back();
                for (const cv::Rect& part : parts)
                    cut.push_back(CropOf(clean, labels, piece, part, tuning.cropMargin));
            }
            // The piece uncut, which any piece that may be a pair is also tried as.
            if (count == 1 && MayBeAPair(glyph.widthInDigits, tuning))
                glyph.pair = glyph.cuts.back().front();
        }
    }
    AddRunPairs(glyphs, pieces, clean, labels, digitHeight, tuning);
    for (std::size_t index = 1; index < glyphs.size(); ++index) {
        Glyph& before = glyphs[index - 1];
        Glyph& glyph = glyphs[index];
        if (before.shape == GlyphShape::Digit && glyph.shape == GlyphShape::Digit &&
            SharesColumns(before.box, glyph.box, tuning.besideShare))
            before.overlapsNeighbour = glyph.overlapsNeighbour = true;
    }
    if (glyphs.empty())
        if (const auto faint = FaintWriting(smooth, near, ownRows, pixelsPerPoint, tuning))
            glyphs.push_back({GlyphShape::Faint, *faint, {}});
    return glyphs;
}

} // namespace mivora
