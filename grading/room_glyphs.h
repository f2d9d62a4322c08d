#pragma once

#include "grading/reading_tuning.h"

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace mivora {

// What a piece of handwriting is by its shape, before any digit is read: the model knows only
// digits, and takes a dash or a dot for one, often surely.
enum class GlyphShape {
    Digit,
    Minus, // a short flat dash, well under the digits' height
    Dot,   // one of the dots of "……" before a remainder, or a decimal point
    Faint, // strokes seen, too light to read: the room is not blank
};

// One digit's ink alone on white paper, for PrepareDigit.
using DigitCrop = cv::Mat;

struct Glyph
{
    GlyphShape shape = GlyphShape::Digit;
    cv::Rect box; // in the room's pixels
    // A digit piece's ways of being cut into digits, left to right in each: first as many as
    // its width suggests, then the counts around it, for the model to choose between. Touching
    // digits are one piece. Empty for the others.
    std::vector<std::vector<DigitCrop>> cuts;
    // Where it may be two touching digits, its ink whole, for the pair model to read as one.
    std::optional<DigitCrop> pair = std::nullopt;
    // On the first of two or more digit pieces side by side, up to a dot or the end, that are
    // together as wide as two touching digits (a digit drawn in two strokes, one touching its
    // neighbour): their ink whole, for the pair model.
    std::optional<DigitCrop> runPair = std::nullopt;
    // A round dot at the line's foot, close beside it, was taken in as a piece of its stroke
    // (a 2's tail lifted off): it may be a decimal point written close.
    bool pointTakenIn = false;
    // It shares columns with the digit before or after it (written over one another).
    bool overlapsNeighbour = false;
    double widthInDigits = 0; // of a digit piece (WidthInDigits)
};

// Whether a dot is round as a decimal point is, not drawn out like the dots of "……" run together.
bool RoundAsAPoint(const cv::Rect& dot, const ReadingTuning::Glyphs& tuning);

// How many digits side by side a piece of writing is as wide as: what its width suggests it holds.
// Against its answer's digits, `digitHeight` high, where it is lower: a flat digit (a 2 drawn low
// and long) is no wider in digits for being flat.
double WidthInDigits(const cv::Rect& box, int digitHeight, const ReadingTuning::Glyphs& tuning);

// Where lines may run through a room, to be taken out of its writing.
struct RoomLines
{
    std::vector<cv::Rect> printed; // about the page's own lines, in the room's pixels
    bool ruled = false;            // a working, where lines a pupil rules run across the whole room
};

// The handwriting in an answer room cut from the rectified page (8-bit grey, paper white) at
// `pixelsPerPoint`, by `tuning`: lines taken out where they may run (`lines`, in the room's
// pixels), specks left aside, strokes that stand over one another taken as one glyph, digits that
// touch cut apart; left to right. The room's own rows are the first `ownRows`; below them only
// what starts above is read.
std::vector<Glyph> GlyphsIn(const cv::Mat& room, int ownRows, const RoomLines& lines,
                            double pixelsPerPoint, const ReadingTuning& tuning);

} // namespace mivora
