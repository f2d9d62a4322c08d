#include "grading/room_reading.h"

#include "grading/digit_crop.h"
#include "grading/room_glyphs.h"

#include <algorithm>

namespace mivora {
namespace {

// Where each digit of a room goes once the model has read it.
struct Pending
{
    std::size_t room = 0;
    bool remainder = false;
};

// The answer the glyphs make, its digits still to be read: [−] digits [dots digits].
WrittenAnswer FormOf(const std::vector<Glyph>& glyphs, std::vector<const Glyph*>& number,
                     std::vector<const Glyph*>& remainder)
{
    WrittenAnswer answer;
    if (glyphs.empty())
        return answer;
    auto glyph = glyphs.begin();
    answer.negative = glyph->shape == GlyphShape::Minus;
    if (answer.negative)
        ++glyph;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Digit; ++glyph)
        number.push_back(&*glyph);
    int dots = 0;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Dot; ++glyph)
        ++dots;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Digit; ++glyph)
        remainder.push_back(&*glyph);
    const bool whole = dots == 0 && remainder.empty();
    // "……" is six dots, or fewer, or a run of them touching: any will do.
    const bool divided = dots > 0 && !remainder.empty() && !answer.negative;
    if (glyph != glyphs.end() || number.empty() || !(whole || divided)) {
        number.clear();
        remainder.clear();
        return {WrittenAnswer::Form::Unreadable, false, {}, {}, {}};
    }
    answer.form = whole ? WrittenAnswer::Form::Number : WrittenAnswer::Form::Remainder;
    return answer;
}

} // namespace

QString DigitsText(const std::vector<DigitGuess>& digits)
{
    QString text;
    for (const DigitGuess& digit : digits)
        text += QChar(u'0' + digit.digit);
    return text;
}

QString WrittenAnswer::text() const
{
    switch (form) {
    case Form::Blank:
        return {};
    case Form::Unreadable:
        return QStringLiteral("?");
    case Form::Number:
        return (negative ? QStringLiteral("-") : QString()) + DigitsText(number);
    case Form::Remainder:
        return DigitsText(number) + QStringLiteral("……") + DigitsText(remainder);
    }
    return {};
}

Certainty CertaintyOf(const WrittenAnswer& answer, double threshold)
{
    if (answer.form == WrittenAnswer::Form::Unreadable)
        return Certainty::Unsure;
    const auto sure = [threshold](const DigitGuess& digit) {
        return digit.confidence >= threshold;
    };
    return std::all_of(answer.number.begin(), answer.number.end(), sure) &&
                   std::all_of(answer.remainder.begin(), answer.remainder.end(), sure)
               ? Certainty::Confident
               : Certainty::Unsure;
}

std::vector<WrittenAnswer> ReadRooms(const RectifiedPage& page, const std::vector<QRectF>& rooms,
                                     DigitModel& model, const ReadingTuning& tuning)
{
    std::vector<WrittenAnswer> answers;
    std::vector<cv::Mat> inputs;
    std::vector<Pending> pending;
    const cv::Rect whole(0, 0, page.image.cols, page.image.rows);
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        const QRectF& room = rooms[index];
        const cv::Rect pixels = RectifiedPixels(room) & whole;
        const std::vector<Glyph> glyphs =
            GlyphsIn(page.image(pixels), RectifiedPixelsPerPoint, tuning);
        std::vector<const Glyph*> number;
        std::vector<const Glyph*> remainder;
        answers.push_back(FormOf(glyphs, number, remainder));
        bool blankDigit = false;
        for (const auto& [part, isRemainder] : {std::pair{&number, false}, {&remainder, true}}) {
            for (const Glyph* glyph : *part) {
                if (auto input = PrepareDigit(glyph->crop)) {
                    inputs.push_back(std::move(*input));
                    pending.push_back({index, isRemainder});
                } else {
                    blankDigit = true;
                }
            }
        }
        if (blankDigit) // too faint to read, though strokes were seen
            answers.back() = {WrittenAnswer::Form::Unreadable, false, {}, {}, {}};
        constexpr double Point = 1 / RectifiedPixelsPerPoint;
        for (const Glyph& glyph : glyphs)
            answers.back().ink |=
                QRectF((pixels.x + glyph.box.x) * Point, (pixels.y + glyph.box.y) * Point,
                       glyph.box.width * Point, glyph.box.height * Point);
    }
    const std::vector<DigitGuess> guesses = model.guess(inputs);
    for (std::size_t index = 0; index < guesses.size(); ++index) {
        WrittenAnswer& answer = answers[pending[index].room];
        if (answer.form != WrittenAnswer::Form::Unreadable)
            (pending[index].remainder ? answer.remainder : answer.number).push_back(guesses[index]);
    }
    return answers;
}

} // namespace mivora
