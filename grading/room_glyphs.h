#pragma once

#include "grading/reading_tuning.h"

#include <opencv2/core.hpp>
#include <vector>

namespace mivora {

// What a piece of handwriting is by its shape, before any digit is read: the model knows only
// digits, and takes a dash or a dot for one, often surely.
enum class GlyphShape {
    Digit,
    Minus, // a short flat dash, well under the digits' height
    Dot,   // one of the dots of "……" before a remainder
};

struct Glyph
{
    GlyphShape shape = GlyphShape::Digit;
    cv::Rect box; // in the room's pixels
    cv::Mat crop; // a digit's ink alone on white paper, for PrepareDigit; empty for the others
};

// The handwriting in an answer room cut from the rectified page (8-bit grey, paper white) at
// `pixelsPerPoint`, by `tuning`: printed lines and the edges of boxes taken out, specks left aside,
// strokes that stand over one another taken as one glyph, digits that touch cut apart; left to
// right.
std::vector<Glyph> GlyphsIn(const cv::Mat& room, double pixelsPerPoint,
                            const ReadingTuning& tuning);

} // namespace mivora
