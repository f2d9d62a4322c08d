/*
 * Draws the results of grading onto the rectified page and cuts single fields out of it. The full
 * picture is made by copying the grey page into a Qt image, scaling it, and painting a verdict
 * beside each answer and the score line over the top. The name and answer pictures use the same
 * copying step on a smaller rectangle. Fields are laid out in points, the page image in pixels, so
 * each path converts between the two.
 */
#include "grading/marked_page.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace mivora {
namespace {

const QColor RightColour(0x1B, 0x8A, 0x3A);
const QColor WrongColour(0xD0, 0x21, 0x1F);
const QColor UnsureColour(0xE0, 0x7B, 0x00);
constexpr qreal MarkPoints = 13; // the ✓ ✗ ? beside an answer, above the handwriting
constexpr qreal ScorePoints = 18;

// Copies the pixels, so the returned image does not depend on the matrix staying alive. The part
// is first clipped to the picture, since a field near the edge may reach past it.
QImage ImageOf(const cv::Mat& grey, const cv::Rect& part)
{
    const cv::Mat region = grey(part & cv::Rect(0, 0, grey.cols, grey.rows));
    QImage image(region.cols, region.rows, QImage::Format_Grayscale8);
    // Row by row, because a QImage pads its lines to four bytes and a matrix region keeps the
    // stride of the whole page.
    for (int row = 0; row < region.rows; ++row)
        std::memcpy(image.scanLine(row), region.ptr(row), static_cast<std::size_t>(region.cols));
    return image;
}

} // namespace

QString ScoreText(const GradedPage& page)
{
    const int right = page.count(Verdict::Right);
    const int total = static_cast<int>(page.answers.size());
    // Unsure answers count in the total but not as right, so they lower the score until decided: 2
    // right of 3 gives 67. A page without answers scores 0 instead of dividing by zero.
    const int score = total > 0 ? qRound(100.0 * right / total) : 0;
    QString text = QStringLiteral("得分 %1（对 %2 题，共 %3 题").arg(score).arg(right).arg(total);
    if (const int unsure = page.count(Verdict::Unsure))
        text += QStringLiteral("，待定 %1 题").arg(unsure);
    return text + QStringLiteral("）");
}

QImage MarkedPicture(const GradedPage& page, qreal scale)
{
    if (page.page.image.empty())
        return {};
    const QImage grey =
        ImageOf(page.page.image, cv::Rect(0, 0, page.page.image.cols, page.page.image.rows));
    // The colour format has to come before the painter opens, as a greyscale image could not hold
    // the coloured marks.
    QImage marked =
        grey.scaled(grey.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on everything is drawn in points of the printable area, the units of the answer
    // fields. At scale 0.5 one point is 1.5 pixels.
    painter.scale(scale * RectifiedPixelsPerPoint, scale * RectifiedPixelsPerPoint);
    QFont font = painter.font();
    // A pixel size is counted in the painter's scaled units, so this is 13 points on the page at
    // whatever scale is asked for.
    font.setPixelSize(qRound(MarkPoints));
    font.setBold(true);
    painter.setFont(font);
    for (const GradedAnswer& answer : page.answers) {
        const QRectF& area = answer.field.area;
        // At the room's top right, where figures written on its line rarely reach, or after the
        // last figure where it does.
        const qreal left = std::max(area.right() - MarkPoints, answer.written.ink.right());
        const QRectF beside(left, area.top(), MarkPoints * 1.2, MarkPoints * 1.2);
        switch (answer.verdict) {
        case Verdict::Right:
            painter.setPen(RightColour);
            painter.drawText(beside, Qt::AlignCenter, QStringLiteral("✓"));
            break;
        case Verdict::Wrong:
            painter.setPen(WrongColour);
            painter.drawText(beside, Qt::AlignCenter, QStringLiteral("✗"));
            break;
        case Verdict::Unsure:
            painter.setPen(UnsureColour);
            painter.drawText(beside, Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
    }
    font.setPixelSize(qRound(ScorePoints));
    painter.setFont(font);
    painter.setPen(WrongColour);
    painter.drawText(QRectF(0, 0, page.page.area.width(), ScorePoints * 1.5),
                     Qt::AlignHCenter | Qt::AlignTop, ScoreText(page));
    return marked;
}

QImage NamePicture(const GradedPage& page)
{
    if (page.nameField.isEmpty() || page.page.image.empty())
        return {};
    return ImageOf(page.page.image, RectifiedPixels(page.nameField));
}

QImage AnswerPicture(const GradedPage& page, const GradedAnswer& answer)
{
    if (page.page.image.empty())
        return {};
    // Where the remainder has a room of its own, the picture spans both rooms and whatever lies
    // between them.
    QRectF area = answer.field.area;
    if (!answer.field.remainderArea.isEmpty())
        area = area.united(answer.field.remainderArea);
    return ImageOf(page.page.image, RectifiedPixels(area));
}

} // namespace mivora
