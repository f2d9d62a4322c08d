#pragma once

#include "grading/digit_model.h"
#include "grading/page_reading.h"
#include "grading/reading_tuning.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace mivora {

// What a pupil wrote in an answer room, as read.
struct WrittenAnswer
{
    enum class Form {
        Blank,      // nothing written
        Number,     // a whole number, perhaps with a leading minus
        Remainder,  // a quotient, dots, and a remainder: "7……3"
        Unreadable, // strokes that make no answer: a dash inside the digits, dots with no number
    };

    Form form = Form::Blank;
    bool negative = false;
    std::vector<DigitGuess> number; // the whole number, or the quotient, most significant first
    std::vector<DigitGuess> remainder;
    QRectF ink; // around every stroke read, in points of the printable area; empty for a blank

    // As the answers are written on paper ("-12", "7……3"); empty for a blank room, "?" for an
    // unreadable one.
    QString text() const;
};

// The digits as read, most significant first: "82".
QString DigitsText(const std::vector<DigitGuess>& digits);

enum class Certainty { Confident, Unsure };

// Whether every digit of the answer was read at least `threshold` sure; an unreadable answer is
// never sure, a blank one always.
Certainty CertaintyOf(const WrittenAnswer& answer,
                      double threshold = ReadingTuning::Judging{}.confidentDigit);

// What is written in each room (points of the printable area) of the page, in their order; the
// page's digits go through the model in one run.
std::vector<WrittenAnswer> ReadRooms(const RectifiedPage& page, const std::vector<QRectF>& rooms,
                                     DigitModel& model, const ReadingTuning& tuning = {});

} // namespace mivora
