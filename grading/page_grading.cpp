#include "grading/page_grading.h"

#include "grading/grading_log.h"
#include "grading/page_rebuild.h"

#include <QImage>
#include <array>
#include <opencv2/imgproc.hpp>

namespace mivora {
namespace {

constexpr std::array<const char*, 3> VerdictNames{"right", "wrong", "unsure"}; // as Verdict

constexpr double NameReach = 24; // points above the name's line that the name picture shows
constexpr double NameDepth = 4;  // and below it

cv::Rect PixelsOf(const QRectF& points, const cv::Mat& image)
{
    return RectifiedPixels(points) & cv::Rect(0, 0, image.cols, image.rows);
}

// The last line written in a room (the remainder at the foot of a long division's working), or
// the whole room where nothing is written.
QRectF LastLineOf(const cv::Mat& image, const QRectF& room, const ReadingTuning& tuning)
{
    const cv::Rect pixels = PixelsOf(room, image);
    if (pixels.empty())
        return room;
    // A pencil's strokes are lighter than a pen's, and lighter still at their ends: the rows of
    // a line are where any writing is, its grain smoothed over, or a digit's top is cut off.
    cv::Mat smooth;
    cv::GaussianBlur(image(pixels), smooth, {},
                     tuning.glyphs.grainPoints * RectifiedPixelsPerPoint);
    cv::Mat ink;
    cv::threshold(smooth, ink, tuning.glyphs.pencilInk, 1, cv::THRESH_BINARY_INV);
    cv::Mat rows;
    cv::reduce(ink, rows, 1, cv::REDUCE_SUM, CV_32S);
    const int gap = cvRound(tuning.page.lineGap * RectifiedPixelsPerPoint);
    const auto speck = static_cast<int>(tuning.speckPoints * RectifiedPixelsPerPoint);
    int bottom = rows.rows - 1;
    while (bottom >= 0 && rows.at<int>(bottom) <= speck)
        --bottom;
    if (bottom < 0)
        return room;
    int top = bottom;
    for (int blank = 0; top > 0 && blank < gap; --top)
        blank = rows.at<int>(top - 1) > speck ? 0 : blank + 1;
    const double toPoints = 1 / RectifiedPixelsPerPoint;
    return QRectF(room.left(), room.top() + (top - gap / 2) * toPoints, room.width(),
                  (bottom - top + gap) * toPoints);
}

// Whether the digits read are a remainder the division could leave: more than none, less than
// its divisor.
bool CouldBeItsRemainder(const std::vector<DigitGuess>& digits, const AnswerField& field)
{
    const QString text = DigitsText(digits);
    bool number = false;
    const int remainder = text.toInt(&number);
    return number && field.operation == Operation::Division && remainder > 0 &&
           remainder < field.right && !text.startsWith(u'0');
}

// A long division's answer judged by its quotient alone, its remainder left aside; unsure where
// no remainder was read.
Verdict QuotientAlone(const GradedAnswer& answer, const ReadingTuning& tuning)
{
    if (answer.written.form != WrittenAnswer::Form::Remainder)
        return Verdict::Unsure;
    WrittenAnswer quotient = answer.written;
    quotient.form = WrittenAnswer::Form::Number;
    quotient.remainder.clear();
    AnswerValue expected = answer.field.expected;
    if (auto* division = std::get_if<QuotientAnswer>(&expected))
        division->remainder = 0;
    return Judge(quotient, expected, tuning.judging);
}

// The picture of the name field of a page's heading: "姓名：", its line and what is written on it.
QRectF NameFieldOf(const SheetPage& page, QPointF origin)
{
    const QRectF& field = page.nameField;
    if (field.isEmpty())
        return {};
    return QRectF(QPointF(field.left(), field.bottom() - NameReach),
                  QPointF(field.right(), field.bottom() + NameDepth))
        .translated(origin);
}

// Whether the page shows its problems where the layout puts them: the last check that the photo
// was rectified by this page's marks, before any answer is judged against the layout. A problem
// printed in black leaves ink in its box however the photo was taken; a page turned or shifted
// against the layout leaves many boxes blank.
bool PrintedWhereLaidOut(const cv::Mat& image, const RebuiltPage& rebuilt,
                         const ReadingTuning& tuning)
{
    int problems = 0;
    int inked = 0;
    for (const PlacedText& text : rebuilt.sheet.texts) {
        if (text.style != TextStyle::Expression && text.style != TextStyle::Figures)
            continue;
        const cv::Rect pixels = PixelsOf(text.box.translated(rebuilt.sheetOrigin), image);
        if (pixels.empty())
            continue;
        ++problems;
        cv::Mat ink;
        cv::threshold(image(pixels), ink, tuning.ink, 1, cv::THRESH_BINARY_INV);
        inked += cv::countNonZero(ink) >= tuning.page.leastPrintedShare * double(pixels.area());
    }
    return inked >= tuning.page.leastBoxesInked * problems;
}

} // namespace

int GradedPage::count(Verdict verdict) const
{
    return static_cast<int>(std::count_if(
        answers.begin(), answers.end(), [verdict](const auto& a) { return a.verdict == verdict; }));
}

PageGrading GradePage(const cv::Mat& photo, DigitModel& model, const ReadingTuning& tuning)
{
    PageReading reading = ReadPage(photo, tuning);
    if (const auto* refusal = std::get_if<PageRefusal>(&reading))
        return *refusal;
    auto& page = std::get<RectifiedPage>(reading);
    const auto rebuilt = RebuildPage(page.identity);
    if (!rebuilt || !PrintedWhereLaidOut(page.image, *rebuilt, tuning)) {
        qCDebug(GradingLog) << (rebuilt
                                    ? "the problems are not printed where the code lays them out"
                                    : "the code's page cannot be laid out again");
        return PageRefusal::NotGraded;
    }
    GradedPage graded;
    std::vector<ReadingRoom> rooms;
    std::vector<std::size_t> remainders; // the answers whose remainder is read apart
    for (const AnswerField& field : rebuilt->sheet.answerFields) {
        graded.answers.push_back({field, {}, Verdict::Unsure});
        AnswerField& placed = graded.answers.back().field;
        placed.area.translate(rebuilt->sheetOrigin);
        // A quotient's room has the bar and the dividend below it.
        rooms.push_back({placed.area,
                         placed.remainderArea.isEmpty() ? tuning.glyphs.belowRoom : qreal(0),
                         false});
        if (!placed.remainderArea.isEmpty()) {
            placed.remainderArea.translate(rebuilt->sheetOrigin);
            remainders.push_back(graded.answers.size() - 1);
        }
    }
    for (const std::size_t index : remainders) {
        // A remainder's digits run past the working's foot as an answer's past its line.
        rooms.push_back({LastLineOf(page.image, graded.answers[index].field.remainderArea, tuning),
                         tuning.glyphs.belowRoom, true});
    }
    std::vector<WrittenAnswer> written =
        ReadRooms(page, rooms, LinesAlong(*rebuilt), model, tuning);
    // A long division's quotient and the last line of its working make one answer.
    for (std::size_t step = 0; step < remainders.size(); ++step) {
        WrittenAnswer& quotient = written[remainders[step]];
        const WrittenAnswer& remainder = written[graded.answers.size() + step];
        if (quotient.form == WrittenAnswer::Form::Number && !quotient.negative &&
            quotient.dotsAfter == 0 && !quotient.dotBefore &&
            remainder.form == WrittenAnswer::Form::Number && !remainder.negative &&
            remainder.dotsAfter == 0 && !remainder.dotBefore) {
            quotient.form = WrittenAnswer::Form::Remainder;
            quotient.remainder = remainder.number;
        } else if (quotient.form != WrittenAnswer::Form::Blank) {
            quotient.form = WrittenAnswer::Form::Unreadable;
        }
    }
    // Answers the first model's reading does not mark right are read again by the second, which
    // the first's quirks may not share: all of the page's at once.
    std::vector<DigitGuess*> readAgain;
    for (std::size_t index = 0; index < graded.answers.size(); ++index) {
        GradedAnswer& answer = graded.answers[index];
        answer.written = std::move(written[index]);
        answer.verdict = Judge(answer.written, answer.field.expected, tuning.judging);
        if (answer.verdict != Verdict::Right)
            for (DigitGuess* digit : answer.written.everyDigit())
                readAgain.push_back(digit);
    }
    model.askSecondModel(readAgain);
    for (std::size_t index = 0; index < graded.answers.size(); ++index) {
        GradedAnswer& answer = graded.answers[index];
        if (answer.verdict != Verdict::Right)
            answer.verdict = Judge(answer.written, answer.field.expected, tuning.judging);
        // Ink at the room's edge may be a figure cut off there; though not where the room holds
        // a long division's quotient, read right, and the remainder read apart is what is wrong.
        const bool remainderApart = !answer.field.remainderArea.isEmpty();
        if (answer.verdict == Verdict::Wrong &&
            ReachesEdge(answer.written.ink, rooms[index].reach(), tuning.judging) &&
            !(remainderApart && QuotientAlone(answer, tuning) == Verdict::Right))
            answer.verdict = Verdict::Unsure;
        qCDebug(GradingLog) << "answer" << index + 1 << "expected" << answer.field.answer << "read"
                            << answer.written.text()
                            << VerdictNames[static_cast<std::size_t>(answer.verdict)];
    }
    // The last line of a working is found less surely than an answer's own room: a remainder
    // read there that does not match, and that no remainder of this division could be (another
    // line of the working: a product, a number brought down), leaves the answer to the teacher
    // where its quotient matches.
    for (const std::size_t index : remainders) {
        GradedAnswer& answer = graded.answers[index];
        if (answer.verdict == Verdict::Wrong &&
            answer.written.form == WrittenAnswer::Form::Remainder &&
            !CouldBeItsRemainder(answer.written.remainder, answer.field) &&
            QuotientAlone(answer, tuning) != Verdict::Wrong)
            answer.verdict = Verdict::Unsure;
    }
    graded.nameField = NameFieldOf(rebuilt->sheet, rebuilt->sheetOrigin);
    graded.page = std::move(page);
    return graded;
}

PageGrading GradePage(const QImage& photo, DigitModel& model, const ReadingTuning& tuning)
{
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       static_cast<std::size_t>(grey.bytesPerLine()));
    return GradePage(view, model, tuning);
}

} // namespace mivora
