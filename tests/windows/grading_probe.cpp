// Run under Windows (or Wine) with the program's folder on the path, by tests/e2e/windows_e2e.sh:
// grading as the Windows build links it (OpenCV's imgproc, dnn and wechat_qrcode, libqrencode and
// zlib, all static) reads as on Linux: a composed paper's page code painted and read back, digit
// crops prepared to the byte as the model was trained, and the committed model reading held-out
// digits. A PDF's page is drawn at the resolution that grading reads scans at; a broken PDF is
// refused.
//   grading_probe FIXTURES_FOLDER (tests/fixtures/grading)
// Prints one line per check and exits with the number of failed checks.
#include "generation/paper_request.h"
#include "grading/digit_crop.h"
#include "grading/digit_model.h"
#include "grading/page_reading.h"
#include "grading/scan_file.h"
#include "marks/page_identity.h"
#include "marks/page_marks.h"
#include "marks/printed_paper.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <variant>

using namespace mivora;

namespace {

constexpr int PrintedDpi = 150; // an ordinary scan
constexpr double PointsPerInch = 72;

// The cells of the fixtures, as scripts/digit_model/crop_cases.py writes them (and
// tests/grading/digit_reading_test.cpp reads them): two crops of each digit, then two blank ones.
constexpr int CropRows = 80;
constexpr int DigitCrops = 20;
constexpr int BlankCrops = 2;

int Check(const char* what, bool holds)
{
    std::printf("%s: %s\n", holds ? "PASS" : "FAIL", what);
    return holds ? 0 : 1;
}

// A composed paper's page: its request goes into the code deflated with zlib.
PageIdentity ComposedPage()
{
    const ProblemGroup borrowing{
        {TwoNumbers(Operation::Subtraction)}, {}, 30, AnswerPlace::FillIn, "100以内的退位减法"};
    PageIdentity identity;
    identity.origin =
        ComposedOrigin{{{borrowing}, GroupOrder::Shuffled, true}, QStringLiteral("第二单元 练习")};
    identity.streamPosition = 12345;
    identity.paper = PaperOf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    return identity;
}

// The page as printed and scanned straight: white paper with its marks and code.
QImage Printed(const PageIdentity& identity)
{
    const QPageLayout layout = PageLayoutOf(identity.paper);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    QImage image(layout.fullRectPixels(PrintedDpi).size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(PrintedDpi / PointsPerInch, PrintedDpi / PointsPerInch);
    painter.translate(area.topLeft());
    PaintMarks(painter, area.size(), EncodeIdentity(identity));
    return image;
}

cv::Mat Grey(const QString& file)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.constBits()),
                   static_cast<std::size_t>(image.bytesPerLine()))
        .clone();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: grading_probe FIXTURES_FOLDER\n");
        return 2;
    }
    const QString fixtures = QString::fromLocal8Bit(argv[1]) + u'/';
    int failed = 0;

    const PageIdentity identity = ComposedPage();
    const PageReading reading = ReadPage(Printed(identity));
    const auto* page = std::get_if<RectifiedPage>(&reading);
    failed += Check("a composed paper's page is found and its code read back",
                    page && page->identity == identity);

    const cv::Mat crops = Grey(fixtures + QStringLiteral("digit_crops.png"));
    const cv::Mat inputs = Grey(fixtures + QStringLiteral("digit_inputs.png"));
    bool prepared = crops.rows == (DigitCrops + BlankCrops) * CropRows;
    std::vector<cv::Mat> digits;
    for (int index = 0; prepared && index < DigitCrops + BlankCrops; ++index) {
        const auto input = PrepareDigit(crops.rowRange(index * CropRows, (index + 1) * CropRows));
        if (index >= DigitCrops) {
            prepared = !input;
            continue;
        }
        const cv::Mat expected =
            inputs.rowRange(index * DigitInputSide, (index + 1) * DigitInputSide);
        prepared = input && cv::countNonZero(*input != expected) == 0;
        digits.push_back(expected);
    }
    failed += Check("digit crops are prepared to the byte as the model was trained", prepared);

    auto model = DigitModel::Load();
    failed += Check("the digit model loads from the resources", model.has_value());
    int right = 0;
    if (model && prepared) {
        const std::vector<DigitGuess> guesses = model->guess(digits);
        for (std::size_t index = 0; index < guesses.size(); ++index)
            right += guesses[index].digit == static_cast<int>(index / 2);
    }
    // As on Linux: one of the twenty may be misread.
    failed += Check("the model reads the held-out digits", right >= DigitCrops - 1);

    const QTemporaryDir folder;
    const QString scanned = folder.filePath(QStringLiteral("scan.pdf"));
    {
        QPdfWriter writer(scanned);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    }
    const auto drawn = ScanFile::Open(scanned);
    const auto* scan = std::get_if<ScanFile>(&drawn);
    const QImage drawnPage = scan && scan->pageCount() == 1 ? scan->page(0) : QImage();
    // A4 is 8.27 by 11.69 inches, 1653.5 by 2338.6 pixels rounded either way; its top left
    // quarter is black, the rest white paper.
    const QSize a4At200Dpi(1654, 2339);
    failed +=
        Check("a PDF's page is drawn at the scanning resolution",
              std::abs(drawnPage.width() - a4At200Dpi.width()) <= 1 &&
                  std::abs(drawnPage.height() - a4At200Dpi.height()) <= 1 &&
                  qGray(drawnPage.pixel(10, 10)) < 64 &&
                  qGray(drawnPage.pixel(drawnPage.width() - 10, drawnPage.height() - 10)) > 192);

    QFile broken(folder.filePath(QStringLiteral("broken.pdf")));
    const bool written = broken.open(QIODevice::WriteOnly) && broken.write("%PDF-1.4\n") > 0;
    broken.close();
    const auto opened = ScanFile::Open(broken.fileName());
    const auto* refusal = std::get_if<QString>(&opened);
    failed += Check("a broken PDF is refused",
                    written && refusal && refusal->contains(QStringLiteral("PDF 文件损坏")));
    return failed;
}
