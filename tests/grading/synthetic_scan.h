#pragma once

#include "grading/page_rebuild.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <opencv2/core.hpp>
#include <vector>

// Filled pages as a scanner or a phone sees them, made in the test: the page printed with its
// marks, answers written in with handwritten digits the model never saw, then turned, slanted,
// blurred, shaded and compressed.
namespace mivora::test {

// A page as printed, 8-bit grey, the whole sheet of paper at `dpi`; without marks for no payload.
struct PrintedPicture
{
    cv::Mat image;
    double pixelsPerPoint = 0;
    cv::Point2d areaOrigin; // the printable area's corner, in pixels
};

PrintedPicture Print(const RebuiltPage& page, const QByteArray& payload, const QPageLayout& layout,
                     double dpi);

// What children do when they write, beyond the shapes of their digits.
struct Habits
{
    double crossing = 0;     // of the digits' height, how far their feet run below the line
    bool flaggedOne = false; // a 1 with a lead-in stroke at its top, as taught in class
    bool touching = false;   // digits written so close that their strokes meet
    bool pencil = false;     // a pencil's grey, grainy line
};

// Held-out handwritten digits (tests/fixtures/grading/held_out_digits.png, or the PNG of the same
// layout that MIVORA_HANDWRITING names), handed out in turn, written with `habits`.
class Handwriting
{
public:
    explicit Handwriting(const Habits& habits = {}); // empty where the PNG cannot be read so
    bool loaded() const { return !digits_.empty(); }

    // Writes `text` (digits, "-", "……", a decimal point) into `room` (points of the printable
    // area), starting near its left, its digits as high as the room's width allows, 15 points at
    // most.
    void write(PrintedPicture& page, const QRectF& room, const QString& text);

private:
    cv::Mat next(int digit);
    void darken(cv::Mat& page, const cv::Mat& ink, cv::Point at);

    Habits habits_;
    cv::RNG grain_{20261214}; // the pencil's, the same every run
    cv::Mat digits_;          // ten rows, row d holding the images of digit d
    std::vector<int> used_ = std::vector<int>(10, 0);
};

// How a page is photographed or scanned.
struct Distortion
{
    double rotation = 0; // degrees, anticlockwise
    double slant = 0;    // how far the far corners move, a share of the page's width
    double blur = 0;     // sigma in pixels of the photo
    double shade = 0;    // the darkest corner's light lost, a share
    int jpegQuality = 0; // none where 0
    bool upsideDown = false;
    double scale = 1; // photo pixels per pixel of the printed picture
};

struct Photo
{
    cv::Mat image;
    cv::Matx33d photoFromPrinted; // pixels of the printed picture to those of the photo
};

Photo Photograph(const cv::Mat& printed, const Distortion& distortion);

// Two printed sheets side by side on a table, seen from above: `left` whole and the left
// `rightShown` share of `right`, a twentieth of the left one's width apart and around them.
cv::Mat SheetsOnTable(const cv::Mat& left, const cv::Mat& right, double rightShown = 1);

// The rooms where a 横式 page's answers are written: above the line after each "=", with the
// expression before it.
struct AnswerRoom
{
    QRectF room; // points of the printable area
    QString expression;
};

std::vector<AnswerRoom> HorizontalRooms(const RebuiltPage& page);

// The answer of a written problem ("37+45=", "17÷5="), worked out here: "82", "3……2" where
// remainders are asked for.
QString AnswerOf(const QString& expression, bool remainders);

} // namespace mivora::test
