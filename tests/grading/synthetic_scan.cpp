#include "tests/grading/synthetic_scan.h"

#include "marks/page_marks.h"
#include "typeset/sheet_printing.h"

#include <QImage>
#include <QPainter>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace mivora::test {
namespace {

constexpr int DigitCell = 28;        // the fixture's images
constexpr double DigitBox = 20;      // the digit's height within them
constexpr int Pen = 50;              // the darkest ink, a blue ballpoint in grey
constexpr int Pencil = 140;          // an HB pencil's grey, pressed as children press it
constexpr double PencilGrain = 0.45; // the share of a pencil's grey that the paper's grain takes
constexpr int TableGrey = 90;        // what lies around the page in a photo
constexpr double RoomLead = 3;       // points from a room's left to the first digit
constexpr double DigitGap = 0.5;     // points between digits, beyond their own side bearings
constexpr double RoomHeight = 24;    // points above the line after "=", below the row before
constexpr double RoomDepth = 3;      // points below that line, so that it lies in the room
constexpr double DigitAdvance = 0.9; // of the digits' height, from one digit to the next
constexpr double DotPitch = 1.6;     // points from one dot of "……" to the next
constexpr double DotRadius = 0.45;
constexpr double DashLength = 0.7;       // of the digits' height, with the gap after it
constexpr double TouchingAdvance = 0.62; // of the digits' height: a stroke's width overlaps
constexpr double FlagReach = 6;          // pixels of the fixture's 28, down and left from a 1's top
constexpr double LargestDigit = 15;      // points: 5 mm, as children write in a 10 mm row

cv::Mat ImageOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   static_cast<std::size_t>(grey.bytesPerLine()))
        .clone();
}

// A 1 as many are taught to write it: a short stroke leading in to its top from the left.
cv::Mat Flagged(const cv::Mat& one)
{
    cv::Mat flagged = one.clone();
    cv::Point top;
    for (int y = 0; y < one.rows && top == cv::Point(); ++y)
        for (int x = 0; x < one.cols; ++x)
            if (one.at<uchar>(y, x) > 128) {
                top = {x, y};
                break;
            }
    const cv::Point from(top.x - FlagReach, top.y + FlagReach);
    cv::line(flagged, from, top, cv::Scalar(255), 2, cv::LINE_AA);
    return flagged;
}

} // namespace

PrintedPicture Print(const RebuiltPage& page, const QByteArray& payload, const QPageLayout& layout,
                     double dpi)
{
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double scale = dpi / 72;
    QImage image(qRound(full.width() * scale), qRound(full.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(area.topLeft());
    if (!payload.isEmpty())
        PaintMarks(painter, page.area, payload);
    painter.translate(page.sheetOrigin);
    PaintPage(painter, page.sheet);
    painter.end();
    return {ImageOf(image), scale, {area.left() * scale, area.top() * scale}};
}

// Darkens the page with white-on-black ink `ink` placed at `at` (pixels, top-left), clipped.
void Handwriting::darken(cv::Mat& page, const cv::Mat& ink, cv::Point at)
{
    const int darkest = habits_.pencil ? Pencil : Pen;
    const cv::Rect target = cv::Rect(at, ink.size()) & cv::Rect(0, 0, page.cols, page.rows);
    for (int y = target.y; y < target.y + target.height; ++y) {
        for (int x = target.x; x < target.x + target.width; ++x) {
            double amount = ink.at<uchar>(y - at.y, x - at.x) / 255.0;
            if (habits_.pencil)
                amount *= 1 - grain_.uniform(0.0, PencilGrain);
            const int written = 255 - cvRound(amount * (255 - darkest));
            uchar& pixel = page.at<uchar>(y, x);
            pixel = static_cast<uchar>(std::min<int>(pixel, written));
        }
    }
}

Handwriting::Handwriting(const Habits& habits) : habits_(habits)
{
    const QString other = qEnvironmentVariable("MIVORA_HANDWRITING");
    const QImage fixture(
        other.isEmpty() ? QStringLiteral(MIVORA_FIXTURES "/grading/held_out_digits.png") : other);
    // Ten rows of cells, one a digit, each holding at least one image.
    if (fixture.height() == 10 * DigitCell && fixture.width() >= DigitCell)
        digits_ = ImageOf(fixture);
}

cv::Mat Handwriting::next(int digit)
{
    const int perDigit = digits_.cols / DigitCell;
    const int index = used_[static_cast<std::size_t>(digit)]++ % perDigit;
    return digits_(cv::Rect(index * DigitCell, digit * DigitCell, DigitCell, DigitCell));
}

void Handwriting::write(PrintedPicture& page, const QRectF& room, const QString& text)
{
    const auto digits =
        std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const double dots = (text.count(u'…') * 3 + text.count(u'.') * 2) * DotPitch;
    const double dash = text.startsWith(u'-') ? DashLength : 0;
    // The last digit takes its whole box, the others their advance.
    const double gaps = DigitGap * static_cast<double>(digits);
    const double advance = habits_.touching ? TouchingAdvance : DigitAdvance;
    const double height =
        std::min(LargestDigit, (room.width() - 2 * RoomLead - dots - gaps) /
                                   (advance * static_cast<double>(digits - 1) + 1 + dash));
    const double toPixels = page.pixelsPerPoint;
    // Just above the printed line, or across it.
    const double baseline =
        room.bottom() - RoomDepth + (habits_.crossing > 0 ? habits_.crossing * height : -1.5);
    double x = room.left() + RoomLead;
    const auto pixel = [&](double pointX, double pointY) {
        return cv::Point(cvRound(page.areaOrigin.x + pointX * toPixels),
                         cvRound(page.areaOrigin.y + pointY * toPixels));
    };
    const int stroke = std::max(1, cvRound(0.6 * toPixels)); // a ballpoint's line, 0.2 mm
    const cv::Scalar pen(habits_.pencil ? Pencil : Pen);
    for (const QChar character : text) {
        if (character.isDigit()) {
            const double cellPoints = height * DigitCell / DigitBox;
            cv::Mat ink;
            const int side = cvRound(cellPoints * toPixels);
            const int digit = character.digitValue();
            cv::resize(habits_.flaggedOne && digit == 1 ? Flagged(next(digit)) : next(digit), ink,
                       cv::Size(side, side), 0, 0, cv::INTER_CUBIC);
            // The image's own margin is a quarter of its side on either hand.
            const double margin = cellPoints * (DigitCell - DigitBox) / 2 / DigitCell;
            darken(page.image, ink, pixel(x - margin, baseline - height - margin));
            x += advance * height + (habits_.touching ? 0 : DigitGap);
        } else if (character == u'-') {
            cv::line(page.image, pixel(x, baseline - height / 2),
                     pixel(x + height * DashLength * 0.7, baseline - height / 2), pen, stroke,
                     cv::LINE_AA);
            x += height * DashLength;
        } else if (character == u'.') {
            // A point stands apart from the digits on either side.
            cv::circle(page.image, pixel(x + DotPitch, baseline - DotPitch / 2),
                       std::max(1, cvRound(DotRadius * toPixels)), pen, cv::FILLED, cv::LINE_AA);
            x += 2 * DotPitch;
        } else if (character == u'…') {
            for (int dot = 0; dot < 3; ++dot) {
                cv::circle(page.image, pixel(x + DotPitch / 2, baseline - DotPitch / 2),
                           std::max(1, cvRound(DotRadius * toPixels)), pen, cv::FILLED,
                           cv::LINE_AA);
                x += DotPitch;
            }
        }
    }
}

Photo Photograph(const cv::Mat& printed, const Distortion& distortion)
{
    const double width = printed.cols * distortion.scale;
    const double height = printed.rows * distortion.scale;
    const cv::Size canvas(cvRound(width * 1.3), cvRound(height * 1.3));
    const cv::Point2f centre(canvas.width / 2.0f, canvas.height / 2.0f);
    const double angle = (distortion.rotation + (distortion.upsideDown ? 180 : 0)) * CV_PI / 180;
    const double slant = distortion.slant * width;
    // The corners of the page, top-left around, seen from above its bottom edge: the top is
    // farther from the camera and narrower.
    const std::array<cv::Point2d, 4> seen{
        cv::Point2d(-width / 2 + slant, -height / 2), cv::Point2d(width / 2 - slant, -height / 2),
        cv::Point2d(width / 2, height / 2), cv::Point2d(-width / 2, height / 2)};
    std::vector<cv::Point2f> from{{0, 0},
                                  {float(printed.cols), 0},
                                  {float(printed.cols), float(printed.rows)},
                                  {0, float(printed.rows)}};
    std::vector<cv::Point2f> to;
    for (const cv::Point2d& corner : seen) {
        to.emplace_back(float(centre.x + corner.x * std::cos(angle) + corner.y * std::sin(angle)),
                        float(centre.y - corner.x * std::sin(angle) + corner.y * std::cos(angle)));
    }
    Photo photo;
    photo.photoFromPrinted = cv::getPerspectiveTransform(from, to);
    cv::warpPerspective(printed, photo.image, photo.photoFromPrinted, canvas, cv::INTER_AREA,
                        cv::BORDER_CONSTANT, cv::Scalar(TableGrey));
    if (distortion.shade > 0) {
        cv::Mat light(canvas, CV_32F);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x)
                light.at<float>(y, x) =
                    float(1 - distortion.shade *
                                  (double(x) / canvas.width + double(y) / canvas.height) / 2);
        }
        cv::Mat shaded;
        photo.image.convertTo(shaded, CV_32F);
        cv::multiply(shaded, light, shaded);
        shaded.convertTo(photo.image, CV_8U);
    }
    if (distortion.blur > 0)
        cv::GaussianBlur(photo.image, photo.image, cv::Size(), distortion.blur);
    if (distortion.jpegQuality > 0) {
        std::vector<uchar> jpeg;
        cv::imencode(".jpg", photo.image, jpeg, {cv::IMWRITE_JPEG_QUALITY, distortion.jpegQuality});
        photo.image = cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
    }
    return photo;
}

cv::Mat SheetsOnTable(const cv::Mat& left, const cv::Mat& right, double rightShown)
{
    const int gap = left.cols / 20;
    const int shown = static_cast<int>(right.cols * rightShown);
    const int width = 2 * gap + left.cols + shown + (shown < right.cols ? 0 : gap);
    cv::Mat table(std::max(left.rows, right.rows) + 2 * gap, width, CV_8UC1, cv::Scalar(TableGrey));
    left.copyTo(table(cv::Rect({gap, gap}, left.size())));
    right(cv::Rect(0, 0, shown, right.rows))
        .copyTo(table(cv::Rect({2 * gap + left.cols, gap}, cv::Size(shown, right.rows))));
    return table;
}

std::vector<AnswerRoom> HorizontalRooms(const RebuiltPage& page)
{
    std::vector<AnswerRoom> rooms;
    for (const QLineF& rule : page.sheet.rules) {
        for (const PlacedText& text : page.sheet.texts) {
            const bool before = text.text.endsWith(u'=') && text.box.right() <= rule.x1() &&
                                rule.x1() - text.box.right() < 6 &&
                                std::abs(text.box.bottom() - rule.y1()) < text.box.height();
            if (!before)
                continue;
            const QRectF room(rule.x1(), rule.y1() - RoomHeight, rule.dx(), RoomHeight + RoomDepth);
            rooms.push_back({room.translated(page.sheetOrigin), text.text});
            break;
        }
    }
    return rooms;
}

QString AnswerOf(const QString& expression, bool remainders)
{
    static const QString signs = QStringLiteral("+-×÷");
    const qsizetype at = std::find_if(expression.begin() + 1, expression.end(),
                                      [](QChar c) { return signs.contains(c); }) -
                         expression.begin();
    const int left = expression.left(at).toInt();
    const int right = expression.mid(at + 1).chopped(1).toInt();
    switch (signs.indexOf(expression[at])) {
    case 0:
        return QString::number(left + right);
    case 1:
        return QString::number(left - right);
    case 2:
        return QString::number(left * right);
    default:
        return remainders && left % right
                   ? QStringLiteral("%1……%2").arg(left / right).arg(left % right)
                   : QString::number(left / right);
    }
}

} // namespace mivora::test
