/*
 * Turns a photo into an upright, evenly lit picture of the printed page, or a reason why not. The
 * light is evened once, and that picture serves every later step: finding the corner squares,
 * reading a code beside each in turn, and the final warp. A code that reads gives the page's
 * identity, from which paper size and mark positions follow; these are matched against the squares
 * to get the perspective. The first square whose code and corners fit settles the result, while
 * some failures end the search and others move on to the next square.
 */
#include "grading/page_reading.h"

#include "grading/code_reading.h"
#include "grading/corner_marks.h"
#include "grading/even_light.h"
#include "grading/grading_log.h"
#include "grading/page_corners.h"
#include "marks/page_marks.h"
#include "marks/printed_paper.h"

#include <QImage>
#include <opencv2/imgproc.hpp>
#include <optional>

namespace mivora {
namespace {

cv::Mat GreyOf(const cv::Mat& photo)
{
    // A grey photo is passed on without copying, so the result shares its pixels and must not be
    // written to.
    if (photo.channels() == 1)
        return photo;
    cv::Mat grey;
    cv::cvtColor(photo, grey, photo.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return grey;
}

// The code printed beside a square, read from the photo around it; nothing where none reads.
// The decoder's binarization depends on the crop and fares better with modules several pixels
// wide: small ones are read enlarged first, then as they are.
std::optional<QByteArray> CodeBeside(const cv::Mat& evened, cv::Point2d square, double side,
                                     const ReadingTuning::Marks& tuning)
{
    // Half the width of the search window, measured in sides of the square seen, so it grows with
    // the page's size in the photo. The window is cut off at the photo's edges.
    const int reach = cvRound(tuning.codeSearchSquares * side);
    const cv::Rect around =
        cv::Rect(cvRound(square.x) - reach, cvRound(square.y) - reach, 2 * reach, 2 * reach) &
        cv::Rect(0, 0, evened.cols, evened.rows);
    // The seen side in pixels over the printed side gives the photo's scale, and so the width of
    // one module in pixels.
    const double modulePixels = side * CodeModule / CornerMarkSide;
    std::vector<cv::Mat> crops;
    if (modulePixels < tuning.modulePixelsToRead) {
        // If modules are 2 pixels wide and 4 are wanted, the crop is doubled.
        const double scale = tuning.modulePixelsToRead / modulePixels;
        cv::resize(evened(around), crops.emplace_back(), cv::Size(), scale, scale, cv::INTER_CUBIC);
    }
    crops.push_back(evened(around));
    for (const cv::Mat& crop : crops) {
        if (auto payload = ReadCode(crop))
            return payload;
    }
    return std::nullopt;
}

} // namespace

QString RefusalMessage(PageRefusal refusal)
{
    switch (refusal) {
    case PageRefusal::NoMarks:
        return QStringLiteral("这一页上找不到批改标记");
    case PageRefusal::TooBlurred:
        return QStringLiteral("照片太模糊，读不出来");
    case PageRefusal::NotGraded:
        return QStringLiteral("这一页的二维码对不上能批改的练习页");
    case PageRefusal::TwoSheets:
        return QStringLiteral("照片里有两张纸，请一张一张拍");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

PageReading ReadPage(const cv::Mat& photo, const ReadingTuning& tuning)
{
    const cv::Mat evened = EvenLight(GreyOf(photo), tuning.light);
    bool squaresSeen = false;
    const auto squares = FindCornerSquares(evened, tuning.marks, &squaresSeen);
    if (!squares) {
        qCDebug(GradingLog) << "no four corner squares; squares seen:" << squaresSeen;
        // Some squares without a full set point to a poor photo; none at all means a page without
        // marks.
        return squaresSeen ? PageRefusal::TooBlurred : PageRefusal::NoMarks;
    }
    qCDebug(GradingLog) << squares->centres.size() << "corner squares of side" << squares->side
                        << "px";
    // The code lies beside the page's bottom-right square. A code whose page's squares are not
    // all in view (another sheet's, at the photo's edge) leaves the others to be tried.
    PageRefusal refusal = PageRefusal::TooBlurred;
    for (std::size_t bottomRight = 0; bottomRight < squares->centres.size(); ++bottomRight) {
        const auto payload =
            CodeBeside(evened, squares->centres[bottomRight], squares->side, tuning.marks);
        if (!payload)
            continue;
        const IdentityReading reading = DecodeIdentity(*payload);
        qCDebug(GradingLog) << "code beside square" << bottomRight << "holds" << payload->size()
                            << "bytes:" << payload->toHex();
        // A code that was read but refused ends the search at once; the remaining squares are not
        // tried.
        if (const auto* refused = std::get_if<IdentityRefusal>(&reading))
            return *refused == IdentityRefusal::ForeignFormat ? PageRefusal::NoMarks
                                                              : PageRefusal::NotGraded;
        // The payload is encoded again to learn which modules should be dark. FindPageCorners
        // compares these with the photo, so the encoding has to reproduce the printed symbol.
        const auto symbol = EncodeQr(*payload);
        if (!symbol)
            return PageRefusal::NotGraded;
        RectifiedPage page;
        page.identity = std::get<PageIdentity>(reading);
        page.area = PageLayoutOf(page.identity.paper).paintRect(QPageLayout::Point).size();
        // The symbol's side count is needed here, so the code must be encoded before the marks can
        // be placed.
        const MarkPlacement placement = PlaceMarks(page.area, symbol->side);
        const auto corners = FindPageCorners(squares->centres, bottomRight, evened, *symbol,
                                             placement, tuning.marks);
        if (!corners) {
            qCDebug(GradingLog) << "the squares do not go round the code's page";
            // Remembered only in case no later square succeeds. With more than four squares in
            // view, another sheet is the likelier cause; with just four, they do not fit this
            // page.
            refusal = squares->centres.size() > 4 ? PageRefusal::TwoSheets : PageRefusal::NoMarks;
            continue;
        }
        // Another sheet's four squares beside this one's: which of them was meant is not known.
        if (corners->othersSeen >= 4)
            return PageRefusal::TwoSheets;
        page.pageFromPhoto = corners->pageFromPhoto;
        // The matrix on the right applies first: a photo pixel becomes a point on the page, then a
        // rectified pixel, so point (10, 20) lands on pixel (30, 60).
        const cv::Matx33d scale(RectifiedPixelsPerPoint, 0, 0, 0, RectifiedPixelsPerPoint, 0, 0, 0,
                                1);
        const cv::Size size(cvRound(page.area.width() * RectifiedPixelsPerPoint),
                            cvRound(page.area.height() * RectifiedPixelsPerPoint));
        // Parts of the page outside the photo are filled with white and so look like blank paper,
        // not ink.
        cv::warpPerspective(evened, page.image, scale * page.pageFromPhoto, size, cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar(255));
        return page;
    }
    return refusal;
}

PageReading ReadPage(const QImage& photo, const ReadingTuning& tuning)
{
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the memory of `grey`, which must live until the call below returns. The
    // stride is passed because QImage pads its lines: a width of 1001 takes 1004 bytes. The
    // const_cast only satisfies the constructor; the pixels are read, not changed.
    const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       static_cast<std::size_t>(grey.bytesPerLine()));
    return ReadPage(view, tuning);
}

} // namespace mivora
