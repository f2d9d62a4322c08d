#include "grading/page_reading.h"
#include "grading/printed_paper.h"
#include "tests/grading/synthetic_scan.h"
#include "typeset/sheet_printing.h"

#include <QElapsedTimer>
#include <QTest>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;

Q_DECLARE_METATYPE(mivora::test::Distortion)

namespace {

PageIdentity SheetIdentity(SheetRequest request, std::uint64_t position,
                           PaperSettings settings = {})
{
    PageIdentity identity;
    identity.origin = request;
    identity.streamPosition = position;
    identity.settings = settings;
    identity.paper = PaperOf(SheetPageLayout());
    return identity;
}

const PageIdentity DefaultAddition =
    SheetIdentity({Operation::Addition, {100, 100, 100}, false, {}}, 1234);

// The largest distance between where points of the printable area lie and where the reading
// puts them, in points.
double RectificationError(const RectifiedPage& page, const PrintedPicture& printed,
                          const Photo& photo)
{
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

} // namespace

class PageReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreFoundAndRectified_data();
    void pagesAreFoundAndRectified();
};

void PageReadingTest::pagesAreFoundAndRectified_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<Distortion>("distortion");
    QTest::newRow("a flat scan at 300 dpi") << 300.0 << Distortion{};
    QTest::newRow("a scan at 150 dpi, JPEG 60") << 150.0 << Distortion{0, 0, 0, 0, 60};
    QTest::newRow("a photo turned 12°, slanted, shaded, JPEG 70")
        << 200.0 << Distortion{12, 0.06, 0.8, 0.5, 70};
    QTest::newRow("upside down, turned -15°, JPEG 50")
        << 150.0 << Distortion{-15, 0.03, 0.6, 0.3, 50, true};
    QTest::newRow("blurred, JPEG 90") << 300.0 << Distortion{4, 0, 1.5, 0.2, 90};
}

void PageReadingTest::pagesAreFoundAndRectified()
{
    QFETCH(double, dpi);
    QFETCH(Distortion, distortion);
    const auto page = RebuildPage(DefaultAddition);
    QVERIFY(page);
    const PrintedPicture printed =
        Print(*page, EncodeIdentity(DefaultAddition), SheetPageLayout(), dpi);
    const Photo photo = Photograph(printed.image, distortion);
    QElapsedTimer timer;
    timer.start();
    const PageReading reading = ReadPage(photo.image);
    qInfo("read in %lld ms", static_cast<long long>(timer.elapsed()));
    if (const auto* refusal = std::get_if<PageRefusal>(&reading))
        QFAIL(qPrintable(RefusalMessage(*refusal)));
    const auto& read = std::get<RectifiedPage>(reading);
    QVERIFY(read.identity == DefaultAddition);
    const double error = RectificationError(read, printed, photo);
    qInfo("rectified within %.2f points", error);
    QCOMPARE_LT(error, 1.0);
}

QTEST_MAIN(PageReadingTest)
#include "page_reading_test.moc"
