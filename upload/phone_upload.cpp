/*
 * Runs a small HTTP server that takes photos from a phone's browser into a folder and hands back a
 * text for each. Start() makes a session with a fresh token, registers the routes, binds a port
 * and returns once the server thread is listening. A posted photo is checked, numbered, saved and
 * announced through the arrival callback; the owner answers later with report(), and the page
 * fetches those texts from /reports. Requests run on the server's own threads, so the photo count
 * and the reports share a mutex.
 */
#include "upload/phone_upload.h"

#include "upload/photo_kind.h"
#include "upload/upload_limits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>

// Stands outside the namespace because Qt's Q_INIT_RESOURCE does not work inside one.
static void LinkUploadResources()
{
    Q_INIT_RESOURCE(upload);
}

namespace mivora {
namespace {

// A phone on a school's Wi-Fi sends a photo within seconds; a connection that says nothing
// for this long is let go, so that no one holds the server's threads.
constexpr int QuietSeconds = 20;
// Connections served at once; the others wait their turn.
constexpr std::size_t ServingThreads = 8;
constexpr int Forbidden = 403;
constexpr int TooLarge = 413;
constexpr int NotAPhoto = 415;
constexpr int NotStored = 500;

// Drawn from the system's random source and written as hex, two characters a byte, so that it fits
// a URL without escaping.
QString NewToken()
{
    QByteArray bytes(TokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

// Compared in time that does not depend on where they differ.
bool SameToken(const std::string& given, const std::string& token)
{
    if (given.size() != token.size())
        return false;
    // Gathers the differing bits of all positions instead of stopping at the first: 'a' against
    // 'b' leaves 3, and no later match can clear it.
    unsigned char difference = 0;
    for (std::size_t index = 0; index < token.size(); ++index)
        difference |= static_cast<unsigned char>(given[index] ^ token[index]);
    return difference == 0;
}

// Gives an empty array where the resource cannot be opened.
QByteArray Resource(const QString& name)
{
    LinkUploadResources();
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Say(httplib::Response& response, int status, const QString& message)
{
    response.status = status;
    const QJsonObject body{{QStringLiteral("message"), message}};
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json; charset=utf-8");
}

} // namespace

// What the handlers work on. They capture its address, so it lives on the heap and stays in place
// when its unique_ptr moves into PhoneUpload.
struct PhoneUpload::Session
{
    httplib::Server server;
    std::thread serving;
    std::string token;
    QString folder;
    QString host;
    int port = 0;
    Arrival arrival;
    // The handlers run on several threads at once, and report() comes from the owner's side. The
    // fields above are set in Start() and need no lock afterwards.
    std::mutex guard; // over what follows
    int photos = 0;
    std::map<int, QString> reports;

    bool allowed(const httplib::Request& request) const
    {
        return request.has_param("t") && SameToken(request.get_param_value("t"), token);
    }
    void route();
    void receive(const httplib::Request& request, httplib::Response& response);
    QByteArray reportsJson();
};

void PhoneUpload::Session::route()
{
    // The page asks for its script with the session's token, as for everything else.
    const auto page = [this](const QString& resource, const char* type) {
        // The token is written into the page here, once, when the route is registered, so it must
        // be set before route() runs. The handler keeps its own copy of the finished text.
        const QByteArray body =
            Resource(resource).replace("?t=TOKEN", QByteArray("?t=") + token.c_str());
        return [this, body = body.toStdString(), type](const httplib::Request& request,
                                                       httplib::Response& response) {
            if (!allowed(request))
                return Say(response, Forbidden,
                           QStringLiteral("这个地址已经不能用了，请在电脑上重新打开“手机上传”"));
            response.set_header("Cache-Control", "no-store");
            response.set_header("Content-Security-Policy",
                                "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; "
                                "img-src blob:; connect-src 'self'");
            response.set_content(body, type);
        };
    };
    server.Get("/", page(QStringLiteral(":/upload/phone_page.html"), "text/html; charset=utf-8"));
    server.Get("/page.js",
               page(QStringLiteral(":/upload/phone_page.js"), "text/javascript; charset=utf-8"));
    server.Post("/photo", [this](const httplib::Request& request, httplib::Response& response) {
        receive(request, response);
    });
    server.Get("/reports", [this](const httplib::Request& request, httplib::Response& response) {
        if (!allowed(request))
            return Say(response, Forbidden, QStringLiteral("这个地址已经不能用了"));
        response.set_header("Cache-Control", "no-store");
        response.set_content(reportsJson().toStdString(), "application/json; charset=utf-8");
    });
}

void PhoneUpload::Session::receive(const httplib::Request& request, httplib::Response& response)
{
    if (!allowed(request))
        return Say(response, Forbidden, QStringLiteral("这个地址已经不能用了"));
    // Judged by the bytes received, not by a file name or type the phone states.
    const PhotoKind kind = PhotoKindOf(request.body);
    if (kind == PhotoKind::Other)
        return Say(response, NotAPhoto, QStringLiteral("只能上传 JPEG 或 PNG 照片"));
    int number = 0;
    {
        // The lock covers just the taking of a number, so that a slow disk does not hold up the
        // other uploads. Two photos arriving together still get different numbers.
        const std::lock_guard lock(guard);
        if (photos >= MostPhotosASession)
            return Say(response, TooLarge,
                       QStringLiteral("这次已经传了 %1 张，请在电脑上重新打开“手机上传”再传")
                           .arg(MostPhotosASession));
        // Counted before the photo is stored: a failed save uses up its number, and the next photo
        // gets the one after.
        number = ++photos;
    }
    // Padded to three digits, so that names sort in order of arrival: photo 7 becomes 手机照片-007 and
    // its suffix.
    const QString path = QDir(folder).filePath(QStringLiteral("手机照片-%1%2")
                                                   .arg(number, 3, 10, QLatin1Char('0'))
                                                   .arg(PhotoSuffix(kind)));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves no half photo under this name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(request.body.data(), static_cast<qint64>(request.body.size())) !=
            static_cast<qint64>(request.body.size()) ||
        !file.commit())
        return Say(response, NotStored,
                   QStringLiteral("电脑上存不下这张照片：%1").arg(file.errorString()));
    // Called on a server thread, possibly on several at once, after the file is complete. The
    // mutex is free by now, so the callback may call report() directly.
    arrival({number, path});
    const QJsonObject body{{QStringLiteral("number"), number}};
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json; charset=utf-8");
}

// The map keeps the reports in order of photo number; photos without a report yet are absent from
// the list.
QByteArray PhoneUpload::Session::reportsJson()
{
    QJsonArray list;
    const std::lock_guard lock(guard);
    for (const auto& [number, text] : reports)
        list.append(
            QJsonObject{{QStringLiteral("number"), number}, {QStringLiteral("text"), text}});
    return QJsonDocument(QJsonObject{{QStringLiteral("reports"), list}})
        .toJson(QJsonDocument::Compact);
}

// Returns null where the address cannot be listened on, with the reason in `problem` if the caller
// gave one.
std::unique_ptr<PhoneUpload> PhoneUpload::Start(const QString& address, const QString& folder,
                                                Arrival arrival, QString* problem)
{
    auto session = std::make_unique<Session>();
    session->token = NewToken().toStdString();
    session->folder = folder;
    session->host = address;
    session->arrival = std::move(arrival);
    httplib::Server& server = session->server;
    // The server takes ownership of the pool and deletes it when it stops listening.
    server.new_task_queue = [] { return new httplib::ThreadPool(ServingThreads); };
    server.set_payload_max_length(LargestPhotoBytes);
    server.set_read_timeout(QuietSeconds, 0);
    server.set_write_timeout(QuietSeconds, 0);
    server.set_keep_alive_timeout(QuietSeconds);
    // A photo larger than the limit is refused before it is read, with the page's message.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == TooLarge)
            Say(response, TooLarge,
                QStringLiteral("照片太大了（最多 %1 MB）").arg(LargestPhotoBytes >> 20));
    });
    // The routes have to be in place before the server thread starts to serve.
    session->route();
    const auto cannotListen = [&] {
        if (problem)
            *problem = QStringLiteral("不能在 %1 上接收手机的照片").arg(address);
        return nullptr;
    };
    // Binding before the thread starts makes the port known here, and a failure at this point
    // leaves no thread to join.
    session->port = server.bind_to_any_port(address.toStdString());
    if (session->port <= 0)
        return cannotListen();
    // Shared with the thread, so that the wait below also ends when listening fails and
    // is_running() never turns true.
    auto ended = std::make_shared<std::atomic_bool>(false);
    session->serving = std::thread([&server, ended] {
        server.listen_after_bind();
        ended->store(true);
    });
    // Stopping a server that has not begun to listen would leave it listening for ever; one
    // that could not listen ends at once.
    while (!server.is_running() && !ended->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) {
        // A std::thread destroyed while joinable ends the program, so it is joined before the
        // session goes.
        session->serving.join();
        return cannotListen();
    }
    return std::unique_ptr<PhoneUpload>(new PhoneUpload(std::move(session)));
}

PhoneUpload::PhoneUpload(std::unique_ptr<Session> session) : session_(std::move(session)) {}

// stop() makes the listening call return and join() waits for that, so the session outlives its
// handlers. Destroying the object from inside the arrival callback would wait for itself.
PhoneUpload::~PhoneUpload()
{
    session_->server.stop();
    session_->serving.join();
}

QString PhoneUpload::address() const
{
    return QStringLiteral("http://%1:%2/?t=%3")
        .arg(session_->host)
        .arg(session_->port)
        .arg(QString::fromStdString(session_->token));
}

int PhoneUpload::port() const
{
    return session_->port;
}

// A second report for the same number replaces the first; the page sees it the next time it asks
// for /reports.
void PhoneUpload::report(int number, const QString& text)
{
    const std::lock_guard lock(session_->guard);
    session_->reports[number] = text;
}

} // namespace mivora
