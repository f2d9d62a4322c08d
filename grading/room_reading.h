#pragma once

#include "grading/digit_model.h"
#include "grading/page_reading.h"
#include "grading/reading_tuning.h"

#include <QLineF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace mivora {

// What a pupil wrote in an answer room, as read.
struct WrittenAnswer
{
    enum class Form {
        Blank,      // nothing written
        Number,     // a whole number, perhaps with a leading minus
        Remainder,  // a quotient, dots, and a remainder: "7……3"
        Decimal,    // digits, one point at their foot, digits: "12.5"
        Unreadable, // strokes that make no answer: a dash inside the digits, dots with no number
    };

    Form form = Form::Blank;
    bool negative = false;
    std::vector<DigitGuess> number;    // the whole number, or the quotient, most significant first
    std::vector<DigitGuess> remainder; // or a decimal's digits after the point
    QRectF ink; // around every stroke read, in points of the printable area; empty for a blank

    // Where touching digits cut another way read nearly as well: in the number or the
    // remainder, from digit `at`, the `replaces` digits read there, and what that cut read.
    struct OtherCut
    {
        bool remainder = false;
        std::size_t at = 0;
        std::size_t replaces = 0;
        std::vector<DigitGuess> digits;
    };
    std::vector<OtherCut> otherCuts;

    // Every digit read, in the number, the remainder and the other cuts.
    std::vector<DigitGuess*> everyDigit();

    // The answer as each other cut reads it.
    std::vector<WrittenAnswer> otherReadings() const;

    // A whole number's digits before a round dot at the line's foot that was taken in as a
    // piece of the digit beside it: a decimal point written close, perhaps.
    std::optional<std::size_t> pointAfter;

    // A whole number's dots after its digits, nothing after them: a full stop or a speck, or a
    // remainder's dots with the remainder unseen.
    int dotsAfter = 0;
    // A dot before everything else: a speck, a minus drawn short, a point with its 0 left out.
    bool dotBefore = false;

    // The number read as a decimal with its point there; none where no such dot was seen
    // between its digits.
    std::optional<WrittenAnswer> withPoint() const;

    // As the answers are written on paper ("-12", "7……3", "12.5", "61.", ".5"); empty for a
    // blank room, "?" for an unreadable one.
    QString text() const;
};

// The digits as read, most significant first: "82".
QString DigitsText(const std::vector<DigitGuess>& digits);

enum class Certainty { Confident, Unsure };

// Whether every digit of the answer was read at least `threshold` sure; an unreadable answer is
// never sure, a blank one always.
Certainty CertaintyOf(const WrittenAnswer& answer,
                      double threshold = ReadingTuning::Judging{}.confidentDigit);

// Where an answer is read: its room and, below it, a strip in which only what starts in the room
// is read, as figures whose feet run across the line; points of the printable area.
struct ReadingRoom
{
    QRectF room;
    qreal below = 0;
    // A long division's working, where a pupil rules lines of their own across the whole of it.
    bool ruled = false;

    QRectF reach() const { return room.adjusted(0, 0, 0, below); }
};

// What is written in each room of the page, in their order; the page's digits go through the
// model in one run. Lines are taken out only about the page's `printed` ones (LinesAlong), and in
// a working what is ruled across it: elsewhere what runs along a room is a pupil's stroke, however
// long (touching digits' tops in a narrow room, a remainder's 7).
std::vector<WrittenAnswer> ReadRooms(const RectifiedPage& page,
                                     const std::vector<ReadingRoom>& rooms,
                                     const std::vector<QLineF>& printed, DigitModel& model,
                                     const ReadingTuning& tuning = {});

} // namespace mivora
