// 手机上传 from the 批改 window: the address read from its QR code takes a filled photo, which
// is graded in the window as a file added by hand would be and whose score the phone then
// reads; 停止, and closing the window, close the port. Traffic to 127.0.0.1 only.
#include "grading/code_reading.h"
#include "tests/grading/filled_pages.h"
#include "ui/grading_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <httplib.h>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;

namespace {

// The address the window's QR code holds, as the phone's camera reads it.
QUrl AddressInCode(const GradingWindow& window)
{
    const auto* code = window.findChild<QLabel*>(QStringLiteral("uploadCode"));
    if (!code || code->pixmap().isNull())
        return {};
    QImage picture = code->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat grey(picture.height(), picture.width(), CV_8U, picture.bits(),
                       static_cast<std::size_t>(picture.bytesPerLine()));
    const auto bytes = ReadCode(grey);
    return bytes ? QUrl(QString::fromUtf8(*bytes)) : QUrl();
}

} // namespace

class PhoneUploadWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("MIVORA_UPLOAD_ADDRESS", "127.0.0.1"); }
    void photosFromThePhoneAreGraded();
};

void PhoneUploadWindowTest::photosFromThePhoneAreGraded()
{
    QTemporaryDir folder;
    const auto filled = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal,
        Distortion{6, 0.03, 0.8, 0.3, 75}, folder.filePath(QStringLiteral("set.pdf")));
    QVERIFY(filled);
    std::vector<uchar> jpeg;
    QVERIFY(cv::imencode(".jpg", filled->photo, jpeg));

    GradingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("phoneUpload"));
    QVERIFY(start);
    start->click();
    const QUrl address = AddressInCode(window);
    QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("uploadAddress"))->text(),
             address.toString());
    const std::string token = QUrlQuery(address).queryItemValue(QStringLiteral("t")).toStdString();
    httplib::Client phone("127.0.0.1", address.port());
    QCOMPARE(phone.Get("/?t=" + token)->status, 200);

    QSignalSpy finished(&window, &GradingWindow::gradingFinished);
    const auto sent =
        phone.Post("/photo?t=" + token, std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
    QVERIFY(sent);
    QCOMPARE(sent->status, 200);
    QVERIFY(finished.wait(60000));
    auto* pages = window.findChild<QListWidget*>(QStringLiteral("gradedPages"));
    QCOMPARE(pages->count(), 1);
    QVERIFY(pages->item(0)->text().contains(QStringLiteral("手机照片-001.jpg")));
    QVERIFY(pages->item(0)->text().contains(QStringLiteral("得分")));
    const auto reports = phone.Get("/reports?t=" + token);
    QVERIFY(reports && QString::fromStdString(reports->body).contains(QStringLiteral("得分")));

    window.findChild<QPushButton*>(QStringLiteral("stopUpload"))->click();
    QVERIFY(!httplib::Client("127.0.0.1", address.port()).Get("/?t=" + token));
    // Started again and the window closed: that port is closed too.
    start->click();
    const QUrl again = AddressInCode(window);
    QVERIFY(again.port() > 0 && again != address);
    window.close();
    QVERIFY(!httplib::Client("127.0.0.1", again.port()).Get("/"));
}

QTEST_MAIN(PhoneUploadWindowTest)
#include "phone_upload_window_test.moc"
