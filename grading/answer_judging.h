#pragma once

#include "generation/answer.h"
#include "grading/reading_tuning.h"
#include "grading/room_reading.h"

namespace mivora {

// How an answer is marked: ✓, ✗, or ? for the teacher to decide.
enum class Verdict { Right, Wrong, Unsure };

// The verdict on what was written against `expected`, in the digits the answer pages write it
// with ("82", "-5", "3……2", "12.5"): right where every digit is the expected one and read surely;
// wrong where nothing is written, where the answer is surely longer or of another form (but for
// dots where no remainder or decimal is asked for, specks more likely; one digit more or less
// that is the expected number with a digit split or two merged; and a quotient and remainder, or
// a decimal, whose dots or point went unseen), or where a digit surely is not the expected one
// (the model gives the expected digit less than `tuning.rulesOutDigit`) (but for a 1 and a 7,
// which a lead-in stroke makes alike); unsure otherwise, fewer digits than expected among it, a
// decimal with zeros after its last digit, and a decimal whose point reads as several dots.
Verdict Judge(const WrittenAnswer& written, const AnswerValue& expected,
              const ReadingTuning::Judging& tuning = {});

// Whether `ink` reaches the edge of the `room` it was read in (both in points), and so may go on
// beyond it unread: a figure crossing the line, or run into the next cell. What was read of such
// an answer is not evidence enough to mark it wrong.
bool ReachesEdge(const QRectF& ink, const QRectF& room, const ReadingTuning::Judging& tuning = {});

} // namespace mivora
