#include "grading/room_glyphs.h"
#include "grading/room_reading.h"
#include "marks/printed_paper.h"
#include "tests/grading/synthetic_scan.h"
#include "typeset/sheet_printing.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <opencv2/imgproc.hpp>

using namespace mivora;
using namespace mivora::test;

Q_DECLARE_METATYPE(mivora::PageIdentity)
Q_DECLARE_METATYPE(mivora::test::Distortion)

namespace {

PageIdentity SheetIdentity(Operation operation, GenerationParameters parameters,
                           std::uint64_t position, bool allowNegative = false,
                           DivisionForm division = DivisionForm::Decimal)
{
    PageIdentity identity;
    identity.origin = SheetRequest{operation, parameters, allowNegative, {{}, {}, division, false}};
    identity.streamPosition = position;
    // The tests pass this same layout to Print(). The two have to agree, since the page is rebuilt
    // for the paper named here.
    identity.paper = PaperOf(SheetPageLayout());
    return identity;
}

// What a pupil writes in room `index`: mostly right, every fourth wrong by one, every seventh
// left blank.
QString Written(const QString& answer, int index)
{
    // The blank is tested first, so index 27, which is both a seventh and a fourth, stays empty. A
    // wrong answer changes the last digit and keeps the length: at index 3 "47" becomes "48" and
    // "9" becomes "0". The answer must not be empty and must end in a digit.
    if (index % 7 == 6)
        return {};
    if (index % 4 != 3)
        return answer;
    QString wrong = answer;
    QChar& last = wrong[wrong.size() - 1];
    last = QChar(u'0' + (last.digitValue() + 1) % 10);
    return wrong;
}

// The largest distance between where points of the printable area lie and where the reading
// puts them, in points.
double RectificationError(const RectifiedPage& page, const PrintedPicture& printed,
                          const Photo& photo)
{
    // Takes 25 points on a 5 by 5 grid over the printable area, corners included. Each goes from
    // points to pixels of the printed picture, through the known transform into the photo and back
    // through the transform the reading found. The transforms are projective, so the results are
    // divided by their third component before the distance is taken.
    double largest = 0;
    for (double x = 0; x <= 1; x += 0.25) {
        for (double y = 0; y <= 1; y += 0.25) {
            const cv::Point2d point(x * page.area.width(), y * page.area.height());
            const cv::Vec3d inPrinted(printed.areaOrigin.x + point.x * printed.pixelsPerPoint,
                                      printed.areaOrigin.y + point.y * printed.pixelsPerPoint, 1);
            const cv::Vec3d inPhoto = photo.photoFromPrinted * inPrinted;
            const cv::Vec3d read = page.pageFromPhoto * (inPhoto / inPhoto[2]);
            largest = std::max(largest,
                               cv::norm(cv::Point2d(read[0] / read[2], read[1] / read[2]) - point));
        }
    }
    return largest;
}

// Each room is either unsure or decided, and the right answers marked wrong are counted among the
// decided ones. `digitsRight` gains nothing from a room whose reading has another number of digits
// than was written.
struct Tally
{
    int rooms = 0;
    int digits = 0;
    int digitsRight = 0;
    int decided = 0;
    int decidedRight = 0;
    int rightMarkedWrong = 0;
    int unsure = 0;
};

} // namespace

class PageReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filledPagesAreReadBack_data();
    void filledPagesAreReadBack();
    void everyPageIsIdentified();
    void picturesWithoutReadableMarksAreRefused();
    void twoSheetsInOnePhoto();
    void roomsAreReadByShape_data();
    void roomsAreReadByShape();
    void digitsTallerThanTheirRoomAreRead();
    void smallPointIsRead();
    void barRunOnIsItsFives();
    void strokesApartAreTheirDigits();
    void flatDigitsAreOneDigitWide();
    void linesAreTakenOutOnlyWhereTheyMayRun();

private:
    // What is read in one room of a page that is already rectified.
    std::vector<WrittenAnswer> readRoom(const cv::Mat& page, const ReadingRoom& room,
                                        const std::vector<QLineF>& printed = {});

    std::optional<DigitModel> model_;
};

std::vector<WrittenAnswer> PageReadingTest::readRoom(const cv::Mat& page, const ReadingRoom& room,
                                                     const std::vector<QLineF>& printed)
{
    RectifiedPage rectified;
    rectified.image = page;
    return ReadRooms(rectified, {room}, printed, *model_);
}

void PageReadingTest::initTestCase()
{
    // The tests dereference the model without a check of their own. That holds because Qt Test
    // runs no test slot after initTestCase() has failed.
    model_ = DigitModel::Load();
    QVERIFY(model_);
    QVERIFY2(Handwriting().loaded(), "the held-out digits in tests/fixtures/grading");
}

void PageReadingTest::filledPagesAreReadBack_data()
{
    QTest::addColumn<PageIdentity>("identity");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<Distortion>("distortion");
    const PageIdentity addition = SheetIdentity(Operation::Addition, {100, 100, 100}, 1234);
    QTest::newRow("addition, a flat scan at 300 dpi") << addition << 300.0 << Distortion{};
    QTest::newRow("negative differences, scanned at 150 dpi, JPEG 60")
        << SheetIdentity(Operation::Subtraction, {100, 100, 80}, 99, true) << 150.0
        << Distortion{0, 0, 0, 0, 60};
    QTest::newRow("multiplication, a photo turned 12°, slanted, shaded, JPEG 70")
        << SheetIdentity(Operation::Multiplication, {999, 40, 80}, 7) << 200.0
        << Distortion{12, 0.06, 0.8, 0.5, 70};
    QTest::newRow("remainders, upside down, turned -15°, JPEG 50")
        << SheetIdentity(Operation::Division, {20, 100, 60}, 5, false, DivisionForm::Remainder)
        << 200.0 << Distortion{-15, 0.03, 0.6, 0.3, 50, true};
    QTest::newRow("addition, blurred, JPEG 90")
        << addition << 300.0 << Distortion{4, 0, 1.5, 0.2, 90};
}

void PageReadingTest::filledPagesAreReadBack()
{
    QFETCH(PageIdentity, identity);
    QFETCH(double, dpi);
    QFETCH(Distortion, distortion);
    const auto page = RebuildPage(identity);
    QVERIFY(page);
    PrintedPicture printed = Print(*page, EncodeIdentity(identity), SheetPageLayout(), dpi);
    const bool remainders =
        std::get<SheetRequest>(identity.origin).options.division == DivisionForm::Remainder;
    std::vector<QString> written;
    Handwriting handwriting;
    for (const AnswerRoom& room : HorizontalRooms(*page)) {
        written.push_back(
            Written(AnswerOf(room.expression, remainders), static_cast<int>(written.size())));
        handwriting.write(printed, room.room, written.back());
    }
    const Photo photo = Photograph(printed.image, distortion);

    QElapsedTimer timer;
    timer.start();
    const PageReading reading = ReadPage(photo.image);
    if (const auto* refusal = std::get_if<PageRefusal>(&reading))
        QFAIL(qPrintable(RefusalMessage(*refusal)));
    const auto& read = std::get<RectifiedPage>(reading);
    QVERIFY(read.identity == identity);
    const auto rebuilt = RebuildPage(read.identity);
    QVERIFY(rebuilt);
    std::vector<ReadingRoom> rooms;
    for (const AnswerRoom& room : HorizontalRooms(*rebuilt)) {
        rooms.push_back({room.room, ReadingTuning{}.glyphs.belowRoom, false});
    }
    QCOMPARE(rooms.size(), written.size());
    const std::vector<WrittenAnswer> answers =
        ReadRooms(read, rooms, LinesAlong(*rebuilt), *model_);
    const qint64 elapsed = timer.elapsed();

    Tally tally;
    for (std::size_t index = 0; index < answers.size(); ++index) {
        const QString& truth = written[index];
        const QString text = answers[index].text();
        ++tally.rooms;
        const QString truthDigits = QString(truth).remove(u'-').remove(u'…');
        const QString readDigits = QString(text).remove(u'-').remove(u'…');
        tally.digits += static_cast<int>(truthDigits.size());
        if (readDigits.size() == truthDigits.size()) {
            for (qsizetype i = 0; i < truthDigits.size(); ++i)
                tally.digitsRight += readDigits[i] == truthDigits[i];
        }
        if (CertaintyOf(answers[index]) == Certainty::Unsure) {
            ++tally.unsure;
            continue;
        }
        ++tally.decided;
        tally.decidedRight += text == truth;
        const QString answer = AnswerOf(HorizontalRooms(*rebuilt)[index].expression, remainders);
        tally.rightMarkedWrong += truth == answer && text != answer;
        if (text != truth)
            qInfo("room %zu: wrote \"%s\", read \"%s\"", index, qPrintable(truth),
                  qPrintable(text));
    }
    const double error = RectificationError(read, printed, photo);
    qInfo("rectified within %.2f pt; %d rooms; digits read right %d of %d; decided %d, right %d; "
          "right answers marked wrong %d; unsure %d; %lld ms",
          error, tally.rooms, tally.digitsRight, tally.digits, tally.decided, tally.decidedRight,
          tally.rightMarkedWrong, tally.unsure, static_cast<long long>(elapsed));
    // Within a third of a millimetre. The few answers decided wrong are odd held-out digits read
    // surely wrong: a 6 written in two strokes side by side, a 0 filled almost solid, a 6 and 4
    // that touch, a 5 with its bar apart.
    QCOMPARE_LT(error, 1.0);
    QCOMPARE_GE(tally.digitsRight * 10, tally.digits * 9);
    QCOMPARE_LE(tally.decided - tally.decidedRight, 3);
    QCOMPARE_LE(tally.unsure * 10, tally.rooms);
}

// Photos and scans from 150 dpi up, turned either way, slanted, shaded, blurred a little and
// compressed: the page is found every time.
void PageReadingTest::everyPageIsIdentified()
{
    const PageIdentity identity = SheetIdentity(Operation::Subtraction, {100, 100, 50}, 4321);
    const auto page = RebuildPage(identity);
    QVERIFY(page);
    // Refusals are collected over all 30 photos, three resolutions by five rotations by two ways
    // up, so one run reports every miss with its settings.
    QStringList missed;
    int photos = 0;
    for (const double dpi : {150.0, 200.0, 300.0}) {
        const PrintedPicture printed =
            Print(*page, EncodeIdentity(identity), SheetPageLayout(), dpi);
        for (const double rotation : {-15.0, -6.0, 0.0, 9.0, 15.0}) {
            for (const bool upsideDown : {false, true}) {
                // The remaining settings cycle with the photo's number, each with its own period,
                // so they vary together without a full grid. Photo 10 gets a blur of 0.4 + 0.1 × 3
                // = 0.7 and a JPEG quality of 50 + 5 × 1 = 55.
                const double blur = 0.4 + 0.1 * (photos % 7);
                const int quality = 50 + 5 * (photos % 9);
                const Distortion distortion{rotation, 0.01 * (photos % 6), blur, 0.1 * (photos % 5),
                                            quality,  upsideDown};
                ++photos;
                const PageReading reading = ReadPage(Photograph(printed.image, distortion).image);
                if (const auto* refusal = std::get_if<PageRefusal>(&reading))
                    missed.append(QStringLiteral("%1 dpi %2° blur %3 JPEG %4%5: %6")
                                      .arg(dpi)
                                      .arg(rotation)
                                      .arg(blur)
                                      .arg(quality)
                                      .arg(upsideDown ? QStringLiteral(" upside down") : QString())
                                      .arg(RefusalMessage(*refusal)));
            }
        }
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral("; "))));
}

// A page printed without marks, and a photo blurred past reading.
void PageReadingTest::picturesWithoutReadableMarksAreRefused()
{
    const PageIdentity identity = SheetIdentity(Operation::Addition, {100, 100, 50}, 0);
    const auto page = RebuildPage(identity);
    QVERIFY(page);
    const PrintedPicture plain = Print(*page, {}, SheetPageLayout(), 200);
    // The QImage below wraps these pixels without copying them, so `photo` must outlive it. The
    // row length is passed along because a matrix row need not end where QImage would assume.
    const cv::Mat photo = Photograph(plain.image, {5}).image;
    // As the window would hand it over.
    const QImage picture(photo.data, photo.cols, photo.rows, static_cast<qsizetype>(photo.step),
                         QImage::Format_Grayscale8);
    const PageReading unmarked = ReadPage(picture);
    QVERIFY(std::holds_alternative<PageRefusal>(unmarked));
    QCOMPARE(RefusalMessage(std::get<PageRefusal>(unmarked)),
             QStringLiteral("这一页上找不到批改标记"));
    const PrintedPicture marked = Print(*page, EncodeIdentity(identity), SheetPageLayout(), 200);
    // The blur of 6 is four times the strongest, 1.5, that filledPagesAreReadBack_data() expects
    // to be read. The marks are there, so the message must speak of blur and not of missing marks.
    const PageReading blurred = ReadPage(Photograph(marked.image, {5, 0, 6}).image);
    QVERIFY(std::holds_alternative<PageRefusal>(blurred));
    QCOMPARE(RefusalMessage(std::get<PageRefusal>(blurred)),
             QStringLiteral("照片太模糊，读不出来"));
}

// Two sheets side by side on a table, photographed together: the right-hand one's left part
// only, then both whole.
void PageReadingTest::twoSheetsInOnePhoto()
{
    constexpr double Dpi = 150;
    const PageIdentity addition = SheetIdentity(Operation::Addition, {100, 100, 100}, 17);
    const PageIdentity subtraction = SheetIdentity(Operation::Subtraction, {100, 100, 100}, 23);
    std::vector<PrintedPicture> sheets;
    for (const PageIdentity& identity : {addition, subtraction}) {
        const auto page = RebuildPage(identity);
        QVERIFY(page);
        sheets.push_back(Print(*page, EncodeIdentity(identity), SheetPageLayout(), Dpi));
    }
    // With part of the second sheet in view the whole one must still be read. When both are whole,
    // further down, the reader must refuse and not pick one.
    const cv::Mat partly = SheetsOnTable(sheets[0].image, sheets[1].image, 0.5);
    const PageReading one = ReadPage(Photograph(partly, {3, 0.02, 0.6, 0.2, 80}).image);
    if (const auto* refusal = std::get_if<PageRefusal>(&one))
        QFAIL(qPrintable(RefusalMessage(*refusal)));
    QVERIFY(std::get<RectifiedPage>(one).identity == addition);

    const PageReading both = ReadPage(
        Photograph(SheetsOnTable(sheets[0].image, sheets[1].image), {-4, 0.02, 0.6, 0.2, 80})
            .image);
    QVERIFY(std::holds_alternative<PageRefusal>(both));
    QCOMPARE(RefusalMessage(std::get<PageRefusal>(both)),
             QStringLiteral("照片里有两张纸，请一张一张拍"));
}

void PageReadingTest::roomsAreReadByShape_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("barAbove"); // a 竖式's result room: its bar, black, along the top
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("sure");
    QTest::addColumn<bool>("faint"); // written so light that no ink level takes it
    QTest::newRow("nothing on the line") << QString() << false << QString() << true << false;
    QTest::newRow("nothing under a bar") << QString() << true << QString() << true << false;
    QTest::newRow("a number under a bar")
        << QStringLiteral("47") << true << QStringLiteral("47") << true << false;
    QTest::newRow("a minus before")
        << QStringLiteral("-9") << false << QStringLiteral("-9") << true << false;
    QTest::newRow("a remainder") << QStringLiteral("3……1") << false << QStringLiteral("3……1")
                                 << true << false;
    QTest::newRow("a decimal") << QStringLiteral("12.5") << false << QStringLiteral("12.5") << true
                               << false;
    QTest::newRow("a decimal below one under a bar")
        << QStringLiteral("0.25") << true << QStringLiteral("0.25") << true << false;
    QTest::newRow("a dot before the digits")
        << QStringLiteral(".47") << false << QStringLiteral(".47") << true << false;
    QTest::newRow("a full stop after the digits")
        << QStringLiteral("47.") << false << QStringLiteral("47.") << true << false;
    QTest::newRow("a minus after the digits")
        << QStringLiteral("12-") << false << QStringLiteral("?") << false << false;
    QTest::newRow("dots with no quotient")
        << QStringLiteral("……5") << false << QStringLiteral("?") << false << false;
    QTest::newRow("a number written too faintly to read")
        << QStringLiteral("47") << false << QStringLiteral("?") << false << true;
}

// Rooms on a page as printed, without a camera between: what the shapes make of the digits.
void PageReadingTest::roomsAreReadByShape()
{
    QFETCH(QString, written);
    QFETCH(bool, barAbove);
    QFETCH(QString, read);
    QFETCH(bool, sure);
    QFETCH(bool, faint);
    constexpr double Scale = RectifiedPixelsPerPoint;
    const QRectF room(20, 20, 40, 27);
    PrintedPicture page{cv::Mat(180, 360, CV_8U, cv::Scalar(255)), Scale, {0, 0}};
    const cv::Point lineStart(cvRound(room.left() * Scale), cvRound((room.bottom() - 3) * Scale));
    cv::line(page.image, lineStart, lineStart + cv::Point(cvRound(room.width() * Scale), 0),
             cv::Scalar(0x88), 2);
    if (barAbove)
        cv::line(page.image, {cvRound(room.left() * Scale), cvRound(room.top() * Scale)},
                 {cvRound(room.right() * Scale), cvRound(room.top() * Scale)}, cv::Scalar(0), 2);
    PrintedPicture writing{cv::Mat(page.image.size(), CV_8U, cv::Scalar(255)), Scale, {0, 0}};
    Handwriting().write(writing, room, written);
    if (faint) // a pen's 50 becomes 224
        writing.image = 255 - (255 - writing.image) * 0.15;
    page.image = cv::min(page.image, writing.image);
    std::vector<QLineF> printed{{room.left(), room.bottom() - 3, room.right(), room.bottom() - 3}};
    if (barAbove)
        printed.emplace_back(room.topLeft(), room.topRight());
    const std::vector<WrittenAnswer> answers = readRoom(page.image, {room, 0, false}, printed);
    QCOMPARE(answers.size(), std::size_t{1});
    QCOMPARE(answers.front().text(), read);
    QCOMPARE(CertaintyOf(answers.front()) == Certainty::Confident, sure);
}

// A 竖式's remainder is written in the last line of its working, a room lower than the digits:
// its upright strokes are writing, not lines.
void PageReadingTest::digitsTallerThanTheirRoomAreRead()
{
    constexpr double Scale = RectifiedPixelsPerPoint;
    const QRectF room(20, 20, 40, 13);
    PrintedPicture writing{cv::Mat(180, 360, CV_8U, cv::Scalar(255)), Scale, {0, 0}};
    Handwriting().write(writing, room.adjusted(0, 0, 0, 4), QStringLiteral("111"));
    const std::vector<WrittenAnswer> answers = readRoom(writing.image, {room, 4, false});
    QCOMPARE(answers.size(), std::size_t{1});
    QCOMPARE(answers.front().text(), QStringLiteral("111"));
}

// A ballpoint's point may be smaller than the specks a photo leaves: at the line's foot between
// two digits it is still the point.
void PageReadingTest::smallPointIsRead()
{
    constexpr double Scale = RectifiedPixelsPerPoint;
    const QRectF room(20, 20, 40, 27);
    PrintedPicture writing{cv::Mat(180, 360, CV_8U, cv::Scalar(255)), Scale, {0, 0}};
    Handwriting().write(writing, room, QStringLiteral("8.1"));
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count =
        cv::connectedComponentsWithStats(writing.image < 170, labels, stats, centroids, 8);
    int point = 1;
    for (int label = 2; label < count; ++label)
        if (stats.at<int>(label, cv::CC_STAT_AREA) < stats.at<int>(point, cv::CC_STAT_AREA))
            point = label;
    writing.image.setTo(255, labels == point);
    const cv::Point middle(cvRound(centroids.at<double>(point, 0)),
                           cvRound(centroids.at<double>(point, 1)));
    cv::rectangle(writing.image, cv::Rect(middle, cv::Size(2, 2)), cv::Scalar(50), cv::FILLED);
    const std::vector<WrittenAnswer> answers = readRoom(writing.image, {room, 0, false});
    QCOMPARE(answers.size(), std::size_t{1});
    QCOMPARE(answers.front().text(), QStringLiteral("8.1"));
}

// A 5 drawn in two strokes, its bar long enough to run on into the next digit's top: the bar is
// the 5's, and the next digit is not read as a 7 for it.
void PageReadingTest::barRunOnIsItsFives()
{
    constexpr double Scale = RectifiedPixelsPerPoint;
    const QRectF room(20, 20, 40, 27);
    for (const QString& next : {QStringLiteral("5"), QStringLiteral("8")}) {
        PrintedPicture writing{cv::Mat(180, 360, CV_8U, cv::Scalar(255)), Scale, {0, 0}};
        Handwriting().write(writing, room.adjusted(14, 0, 0, 0), next);
        const cv::Rect digit = cv::boundingRect(writing.image < 170);
        // The 5's stem and bow, then its bar from the stem's top to the next digit's.
        const int height = digit.height;
        constexpr int Stroke = 4;
        const cv::Point stem(digit.x - height, digit.y + 2 * Stroke);
        const cv::Scalar pen(50);
        cv::line(writing.image, stem, stem + cv::Point(0, height / 3), pen, Stroke);
        cv::ellipse(writing.image, stem + cv::Point(height / 5, height * 3 / 5),
                    cv::Size(height / 4, height / 3), 0, -160, 150, pen, Stroke);
        cv::line(writing.image, {stem.x + height / 3, digit.y},
                 {digit.x + digit.width / 3, digit.y + Stroke / 2}, pen, Stroke);
        const std::vector<WrittenAnswer> answers = readRoom(writing.image, {room, 0, false});
        QCOMPARE(answers.size(), std::size_t{1});
        QCOMPARE(answers.front().text(), QStringLiteral("5") + next);
    }
}

// A stroke parted from its digit is read with it: a flat one low over the digit before it (a 3's
// tail parted by a gap), and a dot at the foot over the first digit's columns (the start of its
// stroke); a minus stands higher and before the number, and no dot starts one.
void PageReadingTest::strokesApartAreTheirDigits()
{
    constexpr int Height = 60; // the digit's, in pixels of a room 150 wide and 90 high
    const cv::Scalar pen(50);
    constexpr int Stroke = 4;
    for (const bool tail : {true, false}) {
        cv::Mat room(90, 150, CV_8U, cv::Scalar(255));
        // A 1 slanted, from its top at (36, 15) down to its foot at (26, 75), on the line.
        cv::line(room, {36, 15}, {26, 15 + Height}, pen, Stroke);
        if (tail)
            cv::line(room, {36, 54}, {60, 54}, pen, Stroke); // at 0.65 of its height
        else
            cv::circle(room, {22, 62}, 2, pen, cv::FILLED);
        const std::vector<Glyph> glyphs =
            GlyphsIn(room, room.rows, {}, RectifiedPixelsPerPoint, {});
        QCOMPARE(glyphs.size(), std::size_t{1}); // a minus after the 1, or a dot before it
        QCOMPARE(glyphs.front().shape, GlyphShape::Digit);
        QCOMPARE(glyphs.front().box, cv::boundingRect(room < 170));
    }
}

// A digit drawn low and long (a 2 with a long foot) beside a digit of the answer's height is one
// digit wide, not two, for all its flatness: it is read first as one.
void PageReadingTest::flatDigitsAreOneDigitWide()
{
    cv::Mat room(90, 150, CV_8U, cv::Scalar(255));
    const cv::Scalar pen(50);
    constexpr int Stroke = 4;
    cv::line(room, {20, 15}, {20, 75}, pen, Stroke);                 // a 1
    cv::ellipse(room, {55, 50}, {10, 10}, 0, 180, 360, pen, Stroke); // the 2's bow, low
    cv::line(room, {65, 50}, {45, 74}, pen, Stroke);
    cv::line(room, {45, 74}, {100, 74}, pen, Stroke); // and its long foot
    const std::vector<Glyph> glyphs = GlyphsIn(room, room.rows, {}, RectifiedPixelsPerPoint, {});
    QCOMPARE(glyphs.size(), std::size_t{2});
    QCOMPARE(glyphs[1].cuts.front().size(), std::size_t{1});
}

// Only where lines may run is what runs along the room taken out as one: elsewhere a long flat
// stroke is writing (touching digits' tops in a narrow room, a bar over two 7s); in a working,
// where pupils rule their own lines, only what runs across the whole room.
void PageReadingTest::linesAreTakenOutOnlyWhereTheyMayRun()
{
    cv::Mat room(90, 150, CV_8U, cv::Scalar(255));
    const cv::Scalar pen(50);
    constexpr int Stroke = 4;
    cv::line(room, {20, 20}, {110, 20}, pen, Stroke); // the two 7s' bar, 0.6 of the room
    cv::line(room, {60, 20}, {45, 75}, pen, Stroke);
    cv::line(room, {110, 20}, {95, 75}, pen, Stroke);
    const cv::Rect sevens = cv::boundingRect(room < 170);
    for (const bool ruled : {false, true}) {
        const std::vector<Glyph> glyphs =
            GlyphsIn(room, room.rows, {{}, ruled}, RectifiedPixelsPerPoint, {});
        QCOMPARE(glyphs.size(), std::size_t{1});
        QCOMPARE(glyphs.front().box, sevens);
    }
    cv::line(room, {0, 6}, {149, 6}, pen, Stroke); // a line ruled across the working above them
    const std::vector<Glyph> glyphs =
        GlyphsIn(room, room.rows, {{}, true}, RectifiedPixelsPerPoint, {});
    QCOMPARE(glyphs.size(), std::size_t{1});
    QCOMPARE(glyphs.front().box, sevens);
}

QTEST_MAIN(PageReadingTest)
#include "page_reading_test.moc"
