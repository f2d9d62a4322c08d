#pragma once

#include "marks/page_marks.h"

#include <cstddef>

namespace mivora {

// Every threshold and measure that reading a page takes, in one place and by step, so that the
// accuracy benchmark can try others: GradePage takes one. Greys are of the evened photo or page,
// paper near 255 and ink near 0; lengths are in points of the printed page unless said. How a
// digit is made into the model's input is not here: it is the preparation the model was trained
// through (digit_crop), and changes with the model.
struct ReadingTuning
{
    // Writing, wherever it is looked for: darker than this, pen and pencil, not paper or JPEG
    // noise; and a piece under `speckPoints` a side is dust (a row of the page with no more ink
    // is blank).
    double ink = 170;
    double speckPoints = 0.7;

    // Evening out the light: the paper's light is found on a small copy, as shadows change over
    // centimetres.
    struct Light
    {
        double smallSide = 400; // pixels of the small copy's longer side
        // The window in which some paper shows: a fortieth of the page's longer side, 7 mm on
        // A4, wider than the corner squares and any stroke.
        int paperWindow = 11; // pixels of the small copy
        int smoothing = 21;
    } light;

    // Finding the corner squares, the code beside one, and the page they go round.
    struct Marks
    {
        double dark = 128; // printed black: the squares and the code's modules
        // A square, slanted and blurred, still fills most of the rectangle around it; at a steep
        // angle it looks at most twice as long one way as the other.
        double leastFill = 0.8;
        double mostStretch = 2;
        double sameSize = 2.0; // the largest area over the smallest of squares alike
        int leastAlike = 3;    // squares alike enough to be marks, one being hidden
        // Of the picture's area: a corner square of A4 is 4·10⁻⁴ of the page, and the page may
        // fill as little as a fortieth of a photo.
        double leastShare = CornerMarkSide * CornerMarkSide / (595.0 * 842.0) / 40;
        // The code is looked for beside each corner square in turn, within this many times the
        // square's side: the largest code a paper of several groups takes, and its gap to the
        // square. The decoder fares better with modules of at least this many pixels.
        double codeSearchSquares = 12;
        double modulePixelsToRead = 6;
        // The share of the code's modules that must be seen as printed where the page's corners
        // put them. Blur and JPEG cost a few; a perspective from another sheet's squares puts the
        // samples off the modules, where about half agree by chance.
        double leastAgreement = 0.85;
        // A photo holds one sheet's four squares and few others; past this many the rest are not
        // tried.
        std::size_t mostSquaresTried = 16;
    } marks;

    // Writing on the rectified page, and what is printed on it.
    struct Page
    {
        double lineGap = 2; // of blank rows that part two written lines
        // A printed problem's box is at least this share ink; at least this share of the boxes
        // must have it, or the page was not rectified by its own marks.
        double leastPrintedShare = 0.02;
        double leastBoxesInked = 0.9;
    } page;

    // Cutting an answer room's writing into glyphs.
    struct Glyphs
    {
        // Points below an answer's room where figures that start in it are still read: a
        // child's digits cross the line by up to half their height, and the next row's writing
        // starts lower (its room reaches up to 6 pt below this line).
        double belowRoom = 8;
        // Of a room's height: ink that starts at its top edge and ends this high is the foot of
        // a figure of the row above, run across that row's line.
        double aboveFeet = 0.3;
        // A pencil's line is light and grainy: on white paper, what is this much darker than
        // the paper and no lighter than `pencilInk` is writing too; the grain is smoothed over
        // this many points first.
        double paperContrast = 35;
        double pencilInk = 220;
        double grainPoints = 0.3;
        // Writing is a pen's where this share of what a pencil's reading finds, darkest first,
        // is darker than `penCore`: a pencil's darkest grey is lighter.
        double strokeCore = 0.1;
        double lineBandPoints = 1; // beside a printed line, where its edge looks like pencil
        // Writing too light for any of the above: strokes at least this much darker than the
        // paper around them (within `faintReachPoints`), together at least `faintPoints` tall.
        // A room with such strokes and nothing read is left to the teacher, not marked blank.
        double faintContrast = 15;
        double faintReachPoints = 2;
        double faintPoints = 4;
        double penCore = 130;
        double lineLevel = 230; // printed lines are light grey, and lighter still blurred
        double lineShare = 0.5; // a printed line spans at least this share of the room
        // How far from where the layout prints a line the rectified page may show it: only
        // there is what runs along a room taken for a line.
        double lineSlackPoints = 3;
        double lineLeftPoints = 1.5; // what its blurred edge leaves, taken out, is no thicker
        double penContrast = 40;     // how much darker a pen's stroke is than a printed line
        double acrossShare = 0.9;    // an answer's line spans at least this share of its room
        // Of the pixels of lines that do not run across: where their own grey is, darkest
        // first. A pen's stroke along a line darkens a part of it, the blur's lighter fringe
        // another.
        double lineCore = 0.2;
        double overShare = 0.5; // of the narrower piece: one glyph where they overlap so
        // Less, but this much, and the strokes of one may lie in the other's piece.
        double besideShare = 0.25;
        double tallShare = 0.5;  // of the tallest piece: a digit's height, at least
        double markShare = 0.3;  // of the digits' height: at most a dot's side, a dash's height
        double dashFlatness = 2; // a dash is this many times as wide as high, at least
        double footShare = 0.7;  // of the digits' height from their top: dots lie below
        double barShare = 0.35;  // of the digits' height from their top: a 5's bar lies above
        double tailShare = 0.6;  // and a digit's tail below, a minus higher
        double barGap = 0.3;     // of the digits' height: how far a 5's bar may stand apart
        // Two digits side by side are at least this many times as wide as high; one rarely is.
        double digitWidthShare = 0.75;
        // Of `digitWidthShare`: a piece this wide may be one digit or two touching; the model's
        // readings choose, each cut being worth the mean log of its digits' confidence less
        // `cutPrior` for each digit it differs from what the width suggests.
        double twoFrom = 1.3;
        double cutPrior = 0.5;
        // Of `digitWidthShare`: a piece this wide, and narrower than three digits side by side,
        // is read whole by the pair model too; from `notOnePairFrom` where the digit model
        // reads it as not one digit.
        double pairFrom = 1.3;
        double notOnePairFrom = 1.0;
        int cropMargin = 2; // pixels of paper and of a stroke's blurred edge around a digit
    } glyphs;

    // Judging what was read.
    struct Judging
    {
        // Below this a digit's reading is not trusted: the answer is shown to the teacher as "?"
        // rather than judged. On the held-out digits, as written and made scan-like, the model
        // is at least this sure of 95–99 % of them and right about 99.5–99.9 % of those
        // (resources/grading/digit_model.json).
        double confidentDigit = 0.9;
        // A digit read as another makes the answer wrong only where the model gives the digit
        // that should be there less than this: a correct answer is marked wrong only on strong
        // evidence. A pencil's open 6 read as a 4 at 0.99 still gives the 6 0.003.
        double rulesOutDigit = 0.001;
        // A digit read unsurely is still the digit expected where both models find it likeliest
        // and give it at least this: two readers trained apart agreeing with the answer key. On
        // MNIST's test set (writers the models never saw) that takes 0.4 % of its digits more
        // as read (0.9 % made scan-like), and 3 (7) of 10,000 more read wrong: a mistake passes
        // only where those are misread as the very digit expected.
        double agreedDigit = 0.7;
        double edgeReach = 1; // inside a room's edge, where ink counts as touching it
        // A cut of touching digits scoring within this of the best (RoomGlyphs' `cutPrior`) is
        // another reading of them.
        double doubtfulCut = 0.25;
        // What the model gives "not one digit" where touching digits were taken for one.
        double notOneDigit = 0.5;
        // A part cut out of touching digits, read as a digit at least this sure, is as sure as
        // the model is of which digit it is: the rest is its neighbour's stroke in the part.
        double cutPartDigit = 0.7;
        // The pair model's reading of touching digits whole is taken where it is this sure of
        // the pair.
        double surePair = 0.9;
    } judging;
};

} // namespace mivora
