#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace mivora {

// One photo a phone sent, stored under a name the program made.
struct ArrivedPhoto
{
    int number = 0; // from 1, in the order they arrived
    QString path;
};

// 手机上传: while it lives, a small web server on the local network serves the phone's page,
// its uploads and what became of them, to those that hold the session's random token and to
// no one else. Photos are stored whole in `folder`, under names the program makes; anything
// else, too large or too many, is refused with a message the page shows.
class PhoneUpload
{
public:
    // Called on the server's own thread, once a photo is stored.
    using Arrival = std::function<void(const ArrivedPhoto&)>;

    // Listening on `address` at a port the system chooses; nothing where it cannot (`problem`
    // says why).
    static std::unique_ptr<PhoneUpload> Start(const QString& address, const QString& folder,
                                              Arrival arrival, QString* problem = nullptr);
    ~PhoneUpload(); // stops: the port is closed when it returns

    PhoneUpload(const PhoneUpload&) = delete;
    PhoneUpload& operator=(const PhoneUpload&) = delete;

    // What the phone opens: "http://192.168.1.20:41234/?t=…".
    QString address() const;
    int port() const;

    // What photo `number` came to, shown on the phone: "85 分", or why it was not graded.
    void report(int number, const QString& text);

private:
    struct Session;
    explicit PhoneUpload(std::unique_ptr<Session> session);

    std::unique_ptr<Session> session_;
};

} // namespace mivora
