#pragma once

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class QLabel;

namespace mivora {

class PhoneUpload;

// 手机上传 in the 批改 window: while it is on, a QR code and the address it holds, for the
// phone's camera; each photo the phone sends is handed on to be graded, and what became of it
// goes back to the phone. Off (停止, or the window closed), the server is gone.
class PhoneUploadPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneUploadPanel(QWidget* parent = nullptr);
    ~PhoneUploadPanel() override;

    // Starts a session; false (and a message shown) where none can start.
    bool start();
    void stop();
    bool running() const { return upload_ != nullptr; }

    // What became of photo `number`, for the phone.
    void report(int number, const QString& text);

signals:
    // A photo stored, to be graded; on the window's thread.
    void photoArrived(int number, const QString& path);
    void stopped();

private:
    // The photos, each session's in a folder of its own, kept as long as the window lives: some
    // may wait to be graded after the session has stopped.
    std::unique_ptr<QTemporaryDir> folder_;
    int sessions_ = 0;
    std::unique_ptr<PhoneUpload> upload_;
    QLabel* code_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* received_ = nullptr;
    int photos_ = 0;
};

} // namespace mivora
