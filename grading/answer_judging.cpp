#include "grading/answer_judging.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace mivora {
namespace {

// An answer as the digits written: its sign, the whole number (or quotient) and the remainder
// (or the digits after a decimal point).
struct ExpectedDigits
{
    bool negative = false;
    QString number;
    QString remainder;
    bool decimal = false;
};

ExpectedDigits DigitsOf(const AnswerValue& answer)
{
    if (const auto* whole = std::get_if<WholeAnswer>(&answer))
        return {whole->value < 0, QString::number(std::abs(whole->value)), {}};
    if (std::holds_alternative<DecimalAnswer>(answer)) {
        // Spelled as the answer pages write it: a decimal that ends, without trailing zeros.
        const QStringList parts = QString::fromStdString(SpelledAnswer(answer)).split(u'.');
        return {false, parts.value(0), parts.value(1), true};
    }
    const auto& quotient = std::get<QuotientAnswer>(answer);
    return {false, QString::number(quotient.quotient),
            quotient.remainder != 0 ? QString::number(quotient.remainder) : QString()};
}

// A 1 written with a lead-in stroke is read as a 7, surely: the two are never told apart on
// the model's word alone.
bool OneOrSeven(int read, int wanted)
{
    return (read == 1 && wanted == 7) || (read == 7 && wanted == 1);
}

// A 5 cut apart from the digit before it where their bars meet has lost its bar: it reads as a
// 3.
bool BarLost(const DigitGuess& read, int wanted)
{
    return read.cutApart && read.digit == 3 && wanted == 5;
}

// The chance the second model, where it reads the digit at all, gives the digit wanted.
double SecondChanceOf(const DigitGuess& read, int wanted)
{
    return read.secondProbabilities ? (*read.secondProbabilities)[static_cast<std::size_t>(wanted)]
                                    : 0.0;
}

// Whether both models find the digit read likeliest and give it at least `agreedDigit`.
bool BothAgree(const DigitGuess& read, const ReadingTuning::Judging& tuning)
{
    if (!read.secondProbabilities || read.confidence < tuning.agreedDigit)
        return false;
    const std::array<double, 10>& second = *read.secondProbabilities;
    const auto digit = static_cast<std::size_t>(read.digit);
    return second[digit] >= tuning.agreedDigit &&
           std::max_element(second.begin(), second.end()) - second.begin() == read.digit;
}

// The worst verdict of a run of digits read against the digits expected, of the same length;
// with `evenUnsure`, a digit read unsurely rules out the expected one too where the model gives
// that less than `tuning.rulesOutDigit`.
Verdict Compare(const std::vector<DigitGuess>& read, const QString& expected,
                const ReadingTuning::Judging& tuning, bool evenUnsure = false)
{
    // A part the model calls no single digit is a cut gone astray: the other digits may not
    // stand where the expected ones do.
    const bool cutAstray =
        std::any_of(read.begin(), read.end(), [&tuning](const DigitGuess& digit) {
            return digit.notOneDigit() >= tuning.notOneDigit;
        });
    Verdict verdict = Verdict::Right;
    for (std::size_t index = 0; index < read.size(); ++index) {
        const DigitGuess& guess = read[index];
        const int wanted = expected[static_cast<qsizetype>(index)].digitValue();
        const bool sure = guess.confidence >= tuning.confidentDigit;
        if (guess.digit == wanted && (sure || BothAgree(guess, tuning)))
            continue;
        if (guess.digit != wanted && (sure || evenUnsure) && !cutAstray &&
            !OneOrSeven(guess.digit, wanted) && !guess.overlapsNeighbour &&
            !BarLost(guess, wanted) &&
            std::max(guess.probabilities[static_cast<std::size_t>(wanted)],
                     SecondChanceOf(guess, wanted)) < tuning.rulesOutDigit)
            return Verdict::Wrong;
        verdict = Verdict::Unsure;
    }
    return verdict;
}

// Whether the digits after a point read are `wanted` with zeros after them: "0.50" for 0.5.
bool TrailingZerosOf(const std::vector<DigitGuess>& read, const QString& wanted)
{
    const QString digits = DigitsText(read);
    if (digits.size() <= wanted.size() || !digits.startsWith(wanted))
        return false;
    return std::all_of(digits.begin() + wanted.size(), digits.end(),
                       [](QChar digit) { return digit == u'0'; });
}

// Whether `shorter` is `longer` with one digit left out: what reading does where it takes two
// touching digits for one, or one digit drawn in two strokes for two.
bool OneDigitApart(const QString& shorter, const QString& longer)
{
    if (longer.size() != shorter.size() + 1)
        return false;
    qsizetype at = 0;
    while (at < shorter.size() && shorter[at] == longer[at])
        ++at;
    return shorter.mid(at) == longer.mid(at + 1);
}

// Whether the model is sure that a part of the reading is not one digit.
bool SurelyNotDigits(const WrittenAnswer& reading, const ReadingTuning::Judging& tuning)
{
    const auto notOne = [&tuning](const DigitGuess& digit) {
        return digit.notOneDigit() >= tuning.confidentDigit;
    };
    return std::any_of(reading.number.begin(), reading.number.end(), notOne) ||
           std::any_of(reading.remainder.begin(), reading.remainder.end(), notOne);
}

// Whether a reading of the expected shape gives the expected answer no chance: a digit of it,
// however unsurely read, for which the model gives the expected digit next to none.
bool NoChanceFor(const WrittenAnswer& reading, const ExpectedDigits& wanted,
                 const ReadingTuning::Judging& tuning)
{
    const bool sameShape =
        reading.negative == wanted.negative &&
        reading.number.size() == static_cast<std::size_t>(wanted.number.size()) &&
        reading.remainder.size() == static_cast<std::size_t>(wanted.remainder.size());
    return sameShape &&
           (Compare(reading.number, wanted.number, tuning, true) == Verdict::Wrong ||
            Compare(reading.remainder, wanted.remainder, tuning, true) == Verdict::Wrong);
}

} // namespace

bool ReachesEdge(const QRectF& ink, const QRectF& room, const ReadingTuning::Judging& tuning)
{
    const double reach = tuning.edgeReach;
    const QRectF inside = room.adjusted(reach, reach, -reach, -reach);
    return !ink.isEmpty() && !inside.contains(ink);
}

// One reading of the answer judged.
static Verdict JudgeReading(const WrittenAnswer& written, const AnswerValue& expected,
                            const ReadingTuning::Judging& tuning)
{
    switch (written.form) {
    case WrittenAnswer::Form::Blank:
        return Verdict::Wrong;
    case WrittenAnswer::Form::Unreadable:
        return Verdict::Unsure;
    case WrittenAnswer::Form::Number:
    case WrittenAnswer::Form::Remainder:
    case WrittenAnswer::Form::Decimal:
        break;
    }
    const ExpectedDigits wanted = DigitsOf(expected);
    // One dot after a whole number is a full stop or a speck where a whole number is asked; more,
    // or where a remainder or a decimal is asked, may be its dots or point, the digits after
    // unseen.
    if (written.dotsAfter > 1 ||
        (written.dotsAfter == 1 && (wanted.decimal || !wanted.remainder.isEmpty())))
        return Verdict::Unsure;
    // A dot before everything else is a speck where a whole number, not below zero, is asked;
    // elsewhere it may be a minus drawn short or a point with its 0 left out.
    if (written.dotBefore && (wanted.negative || written.negative || wanted.decimal))
        return Verdict::Unsure;
    // A minus no answer asks for is a stray mark before the digits far more often than a
    // pupil's (a light 7's bar broken off at its start): it alone marks nothing wrong.
    if (written.negative && !wanted.negative) {
        WrittenAnswer withoutMinus = written;
        withoutMinus.negative = false;
        if (JudgeReading(withoutMinus, expected, tuning) != Verdict::Wrong)
            return Verdict::Unsure;
    }
    // A remainder's dots may come out as one, which reads as a point; a decimal's point with a
    // speck beside it as several dots: either is left to the teacher where a decimal is asked.
    const bool separated = written.form != WrittenAnswer::Form::Number;
    if (wanted.decimal && separated && written.form != WrittenAnswer::Form::Decimal)
        return Verdict::Unsure;
    // Dots where no remainder is asked for are specks far more often than a pupil's "……"; and
    // "2.0" or "0.50" are the decimal asked for, with zeros the answer pages leave out.
    if (separated && wanted.remainder.isEmpty())
        return Verdict::Unsure;
    if (wanted.decimal && TrailingZerosOf(written.remainder, wanted.remainder))
        return Verdict::Unsure;
    const bool sameShape =
        written.negative == wanted.negative && separated == !wanted.remainder.isEmpty() &&
        written.number.size() == static_cast<std::size_t>(wanted.number.size()) &&
        written.remainder.size() == static_cast<std::size_t>(wanted.remainder.size());
    if (!sameShape) {
        const QString read = DigitsText(written.number);
        const bool splitOrMerged =
            written.negative == wanted.negative &&
            written.remainder.size() == static_cast<std::size_t>(wanted.remainder.size()) &&
            (OneDigitApart(read, wanted.number) || OneDigitApart(wanted.number, read));
        // Fewer digits than asked for: a figure run past the room's edge, or faint, is cut off;
        // so are a remainder's digits that touch ("1……40" read as 1……6).
        const bool shorter = read.size() < wanted.number.size() ||
                             (separated && written.remainder.size() <
                                               static_cast<std::size_t>(wanted.remainder.size()));
        // "3……8" with its dots unseen, or one of them taken for a digit.
        const QString quotientAndRemainder = wanted.number + wanted.remainder;
        const bool dotsUnseen =
            written.form == WrittenAnswer::Form::Number && !wanted.remainder.isEmpty() &&
            (read == quotientAndRemainder || OneDigitApart(quotientAndRemainder, read));
        return CertaintyOf(written, tuning.confidentDigit) == Certainty::Confident &&
                       !splitOrMerged && !shorter && !dotsUnseen
                   ? Verdict::Wrong
                   : Verdict::Unsure;
    }
    const Verdict number = Compare(written.number, wanted.number, tuning);
    const Verdict remainder = Compare(written.remainder, wanted.remainder, tuning);
    if (number == Verdict::Wrong || remainder == Verdict::Wrong)
        return Verdict::Wrong;
    return number == Verdict::Unsure || remainder == Verdict::Unsure ? Verdict::Unsure
                                                                     : Verdict::Right;
}

Verdict Judge(const WrittenAnswer& written, const AnswerValue& expected,
              const ReadingTuning::Judging& tuning)
{
    const Verdict verdict = JudgeReading(written, expected, tuning);
    // A decimal point written close to the digit before it is seen as a piece of that digit:
    // the decimal asked for, read surely with the point where the dot lies, is right.
    if (const auto withPoint = written.withPoint();
        verdict != Verdict::Right && withPoint &&
        JudgeReading(*withPoint, expected, tuning) == Verdict::Right)
        return Verdict::Right;
    if (verdict != Verdict::Wrong)
        return verdict;
    // Touching digits cut another way, nearly as well, or read whole, read the answer otherwise:
    // not evidence enough against it. Though not where that reading gives the answer asked no
    // chance either, nor where it has a part the model is sure is no digit and the reading
    // judged has as many digits as asked, each of them sure.
    const ExpectedDigits wanted = DigitsOf(expected);
    const bool sureAndWhole =
        CertaintyOf(written, tuning.confidentDigit) == Certainty::Confident &&
        written.number.size() == static_cast<std::size_t>(wanted.number.size()) &&
        written.remainder.size() == static_cast<std::size_t>(wanted.remainder.size());
    for (const WrittenAnswer& other : written.otherReadings())
        if (!(sureAndWhole && SurelyNotDigits(other, tuning)) &&
            !NoChanceFor(other, wanted, tuning) &&
            JudgeReading(other, expected, tuning) != Verdict::Wrong)
            return Verdict::Unsure;
    return verdict;
}

} // namespace mivora
