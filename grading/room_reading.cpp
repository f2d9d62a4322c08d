#include "grading/room_reading.h"

#include "grading/digit_crop.h"
#include "grading/room_glyphs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace mivora {
namespace {

// The answer the glyphs make, its digits still to be read: [−] digits [dots digits]; the
// pieces of digits of the number and of the remainder, left to right. One dot no wider than a
// dash's flatness allows is a decimal point; "……" is several, or a run of them touching.
WrittenAnswer FormOf(const std::vector<Glyph>& glyphs, std::vector<const Glyph*>& number,
                     std::vector<const Glyph*>& remainder, const ReadingTuning::Glyphs& tuning)
{
    WrittenAnswer answer;
    if (glyphs.empty())
        return answer;
    auto glyph = glyphs.begin();
    int dotsBefore = 0;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Dot; ++glyph)
        ++dotsBefore;
    answer.negative = glyph != glyphs.end() && glyph->shape == GlyphShape::Minus;
    if (answer.negative)
        ++glyph;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Digit; ++glyph)
        number.push_back(&*glyph);
    int dots = 0;
    const auto firstDot = glyph;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Dot; ++glyph)
        ++dots;
    for (; glyph != glyphs.end() && glyph->shape == GlyphShape::Digit; ++glyph)
        remainder.push_back(&*glyph);
    const bool whole = remainder.empty();
    // "……" is six dots, or fewer, or a run of them touching: any will do.
    const bool divided = dots > 0 && !remainder.empty() && !answer.negative;
    // Anything after the answer, strokes too light to read (GlyphShape::Faint), dots before it
    // (a remainder without its quotient): unreadable.
    if (glyph != glyphs.end() || number.empty() || !(whole || divided) || dotsBefore > 1) {
        number.clear();
        remainder.clear();
        return {WrittenAnswer::Form::Unreadable, false, {}, {}, {}, {}, {}};
    }
    const bool point = dots == 1 && RoundAsAPoint(firstDot->box, tuning);
    answer.dotBefore = dotsBefore == 1;
    if (whole)
        answer.dotsAfter = dots;
    answer.form = whole   ? WrittenAnswer::Form::Number
                  : point ? WrittenAnswer::Form::Decimal
                          : WrittenAnswer::Form::Remainder;
    return answer;
}

// Where the page's `printed` lines may show in the room at `pixels` of the rectified page, as far
// as the rectification may misplace them; in the room's pixels.
std::vector<cv::Rect> LinesThrough(const cv::Rect& pixels, const std::vector<QLineF>& printed,
                                   const ReadingTuning& tuning)
{
    const qreal slack = tuning.glyphs.lineSlackPoints;
    std::vector<cv::Rect> bands;
    for (const QLineF& line : printed) {
        const QRectF band =
            QRectF(line.p1(), line.p2()).normalized().adjusted(-slack, -slack, slack, slack);
        if (const cv::Rect inRoom = RectifiedPixels(band) & pixels; !inRoom.empty())
            bands.push_back(inRoom - pixels.tl());
    }
    return bands;
}

// A reading's confidence is never taken as less, so that its logarithm stays finite.
constexpr double MostUnlikely = 1e-9;

// A piece of digits waiting for the model: where its cuts' inputs start in the page's run.
struct PendingPiece
{
    std::size_t room = 0;
    bool remainder = false;
    // Each cut's first input; none for a cut with a part too faint to read.
    std::vector<std::optional<std::size_t>> firstInput;
    std::vector<std::size_t> counts;
    double suggested = 0; // digits its width suggests
    bool pointTakenIn = false;
    bool overlapsNeighbour = false;
    std::optional<std::size_t> pairInput; // where it may be two touching digits read whole
};

// A number or a remainder of several digit pieces that together may be two touching digits,
// waiting for the pair model.
struct PendingRun
{
    std::size_t room = 0;
    bool remainder = false;
    std::size_t pairInput = 0;
};

// The digits of the piece's best cut, and of the others nearly as good.
struct ChosenCut
{
    std::vector<DigitGuess> digits;
    std::vector<std::vector<DigitGuess>> others;
};

// The count the width suggests (the first cut's) is read where it could be read at all: the
// model reads the halves of one digit surely too, so a better score at another count is no
// proof of two digits. Of the ways of cutting that count, where touching strokes hide the place
// between digits, the best scoring is the reading. Only where the model says that none of them
// is digits throughout (touching digits taken for one) does the best cut of another count take
// its place. The other cuts read surely or scoring nearly as well, and the first, are other
// readings, which keep a reading that does not match from being marked wrong.
ChosenCut ChooseCut(const PendingPiece& piece, const std::vector<DigitGuess>& guesses,
                    const ReadingTuning& tuning)
{
    struct Scored
    {
        double score = 0;
        bool sure = true;
        bool digits = true; // every part read as one digit
        std::vector<DigitGuess> read;
    };
    std::vector<Scored> cuts;
    for (std::size_t cut = 0; cut < piece.counts.size(); ++cut) {
        if (!piece.firstInput[cut])
            continue;
        Scored& scored = cuts.emplace_back();
        const auto first = guesses.begin() + static_cast<std::ptrdiff_t>(*piece.firstInput[cut]);
        scored.read.assign(first, first + static_cast<std::ptrdiff_t>(piece.counts[cut]));
        for (DigitGuess& digit : scored.read) {
            digit.overlapsNeighbour = piece.overlapsNeighbour;
            digit.cutApart = piece.counts[cut] > 1;
            // A part cut out of touching digits holds a stroke of its neighbour, which the model
            // reads as something of "not one digit": where it reads the part as a digit well
            // enough, how sure it is of which digit is what counts.
            if (digit.cutApart && digit.confidence >= tuning.judging.cutPartDigit)
                digit = digit.amongDigits();
        }
        double logs = 0;
        for (const DigitGuess& digit : scored.read) {
            logs += std::log(std::max(digit.confidence, MostUnlikely));
            scored.sure = scored.sure && digit.confidence >= tuning.judging.confidentDigit;
            scored.digits = scored.digits && digit.notOneDigit() < tuning.judging.notOneDigit;
        }
        const double count = static_cast<double>(scored.read.size());
        scored.score = logs / count - tuning.glyphs.cutPrior * std::abs(count - piece.suggested);
    }
    if (cuts.empty())
        return {};
    // The count to read: the suggested one's, unless no way of cutting it reads as digits.
    const auto bestOf = [&cuts](auto admits) {
        std::optional<std::size_t> best;
        for (std::size_t cut = 0; cut < cuts.size(); ++cut)
            if (admits(cuts[cut]) && (!best || cuts[cut].score > cuts[*best].score))
                best = cut;
        return best;
    };
    const std::size_t suggestedCount = cuts.front().read.size();
    const auto suggested = [suggestedCount](const Scored& cut) {
        return cut.read.size() == suggestedCount;
    };
    std::size_t best = *bestOf(suggested);
    if (!cuts[best].digits)
        best = bestOf([](const Scored& cut) { return cut.digits; }).value_or(best);
    ChosenCut chosen{cuts[best].read, {}};
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
        const bool near = cuts[best].score - cuts[cut].score < tuning.judging.doubtfulCut;
        if (cut != best && (cuts[cut].sure || near || cut == 0))
            chosen.others.push_back(std::move(cuts[cut].read));
    }
    return chosen;
}

// Touching digits cut apart leave strokes of each in the other's part, which the digit model
// misreads; the pair model, which reads such a piece whole, is trusted where it is sure of the two
// digits. What the cuts read stays another reading, which keeps the answer from being marked
// wrong on the pair model's word alone.
ChosenCut Choose(const PendingPiece& piece, const std::vector<DigitGuess>& guesses,
                 const std::vector<PairGuess>& pairs, const ReadingTuning& tuning)
{
    ChosenCut chosen = ChooseCut(piece, guesses, tuning);
    if (!piece.pairInput)
        return chosen;
    const PairGuess& pair = pairs[*piece.pairInput];
    if (pair.confidence < tuning.judging.surePair)
        return chosen;
    // A piece narrower than most pairs is one only where the digit model reads it as no digit.
    const auto notOne = [&tuning](const DigitGuess& digit) {
        return digit.notOneDigit() >= tuning.judging.notOneDigit;
    };
    if (piece.suggested < tuning.glyphs.pairFrom &&
        std::none_of(chosen.digits.begin(), chosen.digits.end(), notOne))
        return chosen;
    std::vector<DigitGuess> digits(pair.digits.begin(), pair.digits.end());
    for (DigitGuess& digit : digits)
        digit.overlapsNeighbour = piece.overlapsNeighbour;
    chosen.others.push_back(std::move(chosen.digits));
    chosen.digits = std::move(digits);
    return chosen;
}

// A run of pieces read whole by the pair model, where it is sure of the two digits, is read so:
// the digits its pieces read, and each other cut of them, become other readings of the whole.
void ReadRunAsPair(WrittenAnswer& answer, bool remainder, const PairGuess& pair,
                   const ReadingTuning& tuning)
{
    if (pair.confidence < tuning.judging.surePair || (!remainder && answer.pointAfter))
        return;
    std::vector<DigitGuess>& digits = remainder ? answer.remainder : answer.number;
    std::vector<DigitGuess> read(pair.digits.begin(), pair.digits.end());
    if (DigitsText(read) == DigitsText(digits)) {
        // The same digits, read surely whole: the pieces' reading stays another, as evidence
        // against the answer takes both.
        answer.otherCuts.push_back({remainder, 0, read.size(), digits});
        digits = std::move(read);
        return;
    }
    std::vector<WrittenAnswer::OtherCut> others;
    for (const WrittenAnswer& other : answer.otherReadings()) {
        const std::vector<DigitGuess>& otherDigits = remainder ? other.remainder : other.number;
        if (DigitsText(otherDigits) != DigitsText(digits))
            others.push_back({remainder, 0, read.size(), otherDigits});
    }
    others.push_back({remainder, 0, read.size(), digits});
    std::erase_if(answer.otherCuts, [remainder](const WrittenAnswer::OtherCut& cut) {
        return cut.remainder == remainder;
    });
    answer.otherCuts.insert(answer.otherCuts.end(), others.begin(), others.end());
    digits = std::move(read);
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
    // Dots seen apart from the answer, as they may have been meant.
    const QString before = dotBefore ? QStringLiteral(".") : QString();
    switch (form) {
    case Form::Blank:
        return {};
    case Form::Unreadable:
        return QStringLiteral("?");
    case Form::Number: {
        const QString after = dotsAfter == 1  ? QStringLiteral(".")
                              : dotsAfter > 1 ? QStringLiteral("……")
                                              : QString();
        return before + (negative ? QStringLiteral("-") : QString()) + DigitsText(number) + after;
    }
    case Form::Remainder:
        return before + DigitsText(number) + QStringLiteral("……") + DigitsText(remainder);
    case Form::Decimal:
        return before + DigitsText(number) + u'.' + DigitsText(remainder);
    }
    return {};
}

std::vector<DigitGuess*> WrittenAnswer::everyDigit()
{
    std::vector<DigitGuess*> digits;
    const auto add = [&digits](std::vector<DigitGuess>& part) {
        for (DigitGuess& digit : part)
            digits.push_back(&digit);
    };
    add(number);
    add(remainder);
    for (OtherCut& other : otherCuts)
        add(other.digits);
    return digits;
}

std::vector<WrittenAnswer> WrittenAnswer::otherReadings() const
{
    std::vector<WrittenAnswer> readings;
    for (const OtherCut& cut : otherCuts) {
        WrittenAnswer reading = *this;
        reading.otherCuts.clear();
        std::vector<DigitGuess>& digits = cut.remainder ? reading.remainder : reading.number;
        const auto at = digits.begin() + static_cast<std::ptrdiff_t>(cut.at);
        digits.erase(at, at + static_cast<std::ptrdiff_t>(cut.replaces));
        digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(cut.at), cut.digits.begin(),
                      cut.digits.end());
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::optional<WrittenAnswer> WrittenAnswer::withPoint() const
{
    if (form != Form::Number || !pointAfter || *pointAfter >= number.size())
        return std::nullopt;
    WrittenAnswer reading = *this;
    reading.form = Form::Decimal;
    reading.otherCuts.clear();
    reading.pointAfter.reset();
    const auto at = reading.number.begin() + static_cast<std::ptrdiff_t>(*pointAfter);
    reading.remainder.assign(at, reading.number.end());
    reading.number.erase(at, reading.number.end());
    return reading;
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

std::vector<WrittenAnswer> ReadRooms(const RectifiedPage& page,
                                     const std::vector<ReadingRoom>& rooms,
                                     const std::vector<QLineF>& printed, DigitModel& model,
                                     const ReadingTuning& tuning)
{
    std::vector<WrittenAnswer> answers;
    std::vector<cv::Mat> inputs;
    std::vector<cv::Mat> pairInputs;
    std::vector<PendingPiece> pending;
    std::vector<PendingRun> runs;
    const cv::Rect whole(0, 0, page.image.cols, page.image.rows);
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        const cv::Rect pixels = RectifiedPixels(rooms[index].reach()) & whole;
        const cv::Rect own = RectifiedPixels(rooms[index].room) & whole;
        const RoomLines lines{LinesThrough(pixels, printed, tuning), rooms[index].ruled};
        const std::vector<Glyph> glyphs = GlyphsIn(page.image(pixels), own.br().y - pixels.y, lines,
                                                   RectifiedPixelsPerPoint, tuning);
        std::vector<const Glyph*> number;
        std::vector<const Glyph*> remainder;
        answers.push_back(FormOf(glyphs, number, remainder, tuning.glyphs));
        bool blankDigit = false;
        for (const auto& [part, isRemainder] : {std::pair{&number, false}, {&remainder, true}}) {
            // A run of pieces is a whole number or remainder: both end at a dot or the end.
            if (!part->empty() && part->front()->runPair)
                if (auto input = PreparePair(*part->front()->runPair)) {
                    runs.push_back({index, isRemainder, pairInputs.size()});
                    pairInputs.push_back(std::move(*input));
                }
            for (const Glyph* glyph : *part) {
                PendingPiece& piece = pending.emplace_back();
                piece.room = index;
                piece.remainder = isRemainder;
                piece.suggested = glyph->widthInDigits;
                piece.pointTakenIn = glyph->pointTakenIn && !isRemainder;
                piece.overlapsNeighbour = glyph->overlapsNeighbour;
                bool anyCut = false;
                for (const std::vector<DigitCrop>& cut : glyph->cuts) {
                    std::vector<cv::Mat> prepared;
                    for (const DigitCrop& crop : cut)
                        if (auto input = PrepareDigit(crop))
                            prepared.push_back(std::move(*input));
                    piece.counts.push_back(cut.size());
                    const bool whole = prepared.size() == cut.size();
                    piece.firstInput.push_back(whole ? std::optional(inputs.size()) : std::nullopt);
                    if (whole)
                        std::move(prepared.begin(), prepared.end(), std::back_inserter(inputs));
                    anyCut = anyCut || whole;
                }
                blankDigit = blankDigit || !anyCut;
                if (glyph->pair)
                    if (auto input = PreparePair(*glyph->pair)) {
                        piece.pairInput = pairInputs.size();
                        pairInputs.push_back(std::move(*input));
                    }
            }
        }
        if (blankDigit) // too faint to read, though strokes were seen
            answers.back() = {WrittenAnswer::Form::Unreadable, false, {}, {}, {}, {}, {}};
        constexpr double Point = 1 / RectifiedPixelsPerPoint;
        for (const Glyph& glyph : glyphs)
            answers.back().ink |=
                QRectF((pixels.x + glyph.box.x) * Point, (pixels.y + glyph.box.y) * Point,
                       glyph.box.width * Point, glyph.box.height * Point);
    }
    const std::vector<DigitGuess> guesses = model.guess(inputs);
    const std::vector<PairGuess> pairs = model.guessPairs(pairInputs);
    for (const PendingPiece& piece : pending) {
        WrittenAnswer& answer = answers[piece.room];
        if (answer.form == WrittenAnswer::Form::Unreadable)
            continue;
        ChosenCut chosen = Choose(piece, guesses, pairs, tuning);
        std::vector<DigitGuess>& digits = piece.remainder ? answer.remainder : answer.number;
        // Another cut nearly as good reads the answer otherwise: the digits before this piece,
        // the other cut's, and those after it, read below, are added as they come.
        for (std::vector<DigitGuess>& other : chosen.others)
            answer.otherCuts.push_back(
                {piece.remainder, digits.size(), chosen.digits.size(), std::move(other)});
        digits.insert(digits.end(), chosen.digits.begin(), chosen.digits.end());
        if (piece.pointTakenIn)
            answer.pointAfter = digits.size();
    }
    for (const PendingRun& run : runs)
        if (answers[run.room].form != WrittenAnswer::Form::Unreadable)
            ReadRunAsPair(answers[run.room], run.remainder, pairs[run.pairInput], tuning);
    return answers;
}

} // namespace mivora
