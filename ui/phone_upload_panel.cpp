/*
 * Runs the upload server for a phone and shows how to reach it. Starting makes a folder for the
 * session, starts the server on it and draws the server's address as a QR code. Photos are
 * reported on the server's thread and pass through the event queue to the window's thread, where
 * the count is updated and the signal emitted. The server object doubles as the running state: it
 * exists only between a successful start and the stop.
 */
#include "ui/phone_upload_panel.h"

#include "marks/page_marks.h"
#include "ui/message_box.h"
#include "upload/local_address.h"
#include "upload/phone_upload.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace mivora {
namespace {

constexpr int ModulePixels = 5; // a phone's camera reads the code from across a desk
constexpr int QuietModules = 4; // the light border a QR code needs around it

// Gives a null picture when the text does not fit a QR code; the panel still shows the address as
// text. A symbol 25 modules wide makes a picture of (25 + 2 * 4) * 5 = 165 pixels a side.
QImage CodePicture(const QString& text)
{
    const auto symbol = EncodeQr(text.toUtf8());
    if (!symbol)
        return {};
    const int side = (symbol->side + 2 * QuietModules) * ModulePixels;
    QImage picture(side, side, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    // Each dark module becomes a 5 by 5 block, moved in by the quiet border: module (0, 0) covers
    // pixels 20 to 24 both ways.
    for (int row = 0; row < symbol->side; ++row)
        for (int column = 0; column < symbol->side; ++column)
            if (symbol->isDark(column, row))
                for (int y = 0; y < ModulePixels; ++y)
                    for (int x = 0; x < ModulePixels; ++x)
                        picture.setPixel((column + QuietModules) * ModulePixels + x,
                                         (row + QuietModules) * ModulePixels + y, 0);
    return picture;
}

} // namespace

PhoneUploadPanel::PhoneUploadPanel(QWidget* parent) : QWidget(parent)
{
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("uploadCode"));
    code_->setAccessibleName(tr("手机上传的二维码"));
    address_ = new QLabel(this);
    address_->setObjectName(QStringLiteral("uploadAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setWordWrap(true);
    received_ = new QLabel(this);
    received_->setObjectName(QStringLiteral("uploadReceived"));
    auto* stopButton = new QPushButton(tr("停止(&T)"), this);
    stopButton->setObjectName(QStringLiteral("stopUpload"));
    // Keeps Enter elsewhere in a dialog from pressing this button and ending the session.
    stopButton->setAutoDefault(false);
    auto* how = new QLabel(tr("用手机的相机扫这个二维码，在打开的网页上拍照或从相册选照片。"
                              "手机和这台电脑要连在同一个网络上。"),
                           this);
    how->setWordWrap(true);
    auto* words = new QVBoxLayout;
    words->addWidget(how);
    words->addWidget(address_);
    words->addWidget(received_);
    words->addStretch(1);
    words->addWidget(stopButton, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(code_);
    layout->addLayout(words, 1);
    connect(stopButton, &QPushButton::clicked, this, &PhoneUploadPanel::stop);
    hide();
}

// Defined here, where PhoneUpload is a complete type, as its unique_ptr needs. Members go in
// reverse order of declaration, so the server is gone before the folder it stores photos in is
// removed.
PhoneUploadPanel::~PhoneUploadPanel() = default;

bool PhoneUploadPanel::start()
{
    // A second start keeps the running session and its address, so a phone already connected is
    // not cut off.
    if (upload_)
        return true;
    if (!folder_)
        folder_ = std::make_unique<QTemporaryDir>();
    // The number goes up at every attempt, so a new session cannot overwrite photos of an earlier
    // one that still wait to be graded.
    const QString session = QString::number(++sessions_);
    QString problem;
    if (folder_->isValid() && QDir(folder_->path()).mkpath(session))
        upload_ = PhoneUpload::Start(
            UploadAddress(), QDir(folder_->path()).filePath(session),
            [this](const ArrivedPhoto& photo) {
                // From the server's thread to the window's.
                QMetaObject::invokeMethod(
                    this,
                    [this, photo] {
                        received_->setText(tr("已收到 %1 张照片").arg(++photos_));
                        emit photoArrived(photo.number, photo.path);
                    },
                    Qt::QueuedConnection);
            },
            &problem);
    else
        problem = tr("没有地方存手机传来的照片：%1").arg(folder_->errorString());
    if (!upload_) {
        ShowMessage(this, tr("不能开始手机上传：%1").arg(problem), QMessageBox::Warning);
        return false;
    }
    const QString address = upload_->address();
    code_->setPixmap(QPixmap::fromImage(CodePicture(address)));
    address_->setText(address);
    address_->setAccessibleName(tr("手机上传的地址：%1").arg(address));
    received_->setText(tr("还没有收到照片"));
    show();
    return true;
}

void PhoneUploadPanel::stop()
{
    // Reset comes before the signal, so running() is already false for whoever handles it. Photos
    // already queued for the window are still delivered, as they are addressed to the panel and
    // not to the server.
    upload_.reset();
    hide();
    emit stopped();
}

void PhoneUploadPanel::report(int number, const QString& text)
{
    // Grading may finish after the session has stopped; there is then no server to pass the
    // outcome on, and it is dropped.
    if (upload_)
        upload_->report(number, text);
}

} // namespace mivora
