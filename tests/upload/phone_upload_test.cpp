/*
 * Drives the photo upload server over real HTTP connections on 127.0.0.1. A server, its token and
 * a client are made anew around each test, while the folder the photos go to is shared by the
 * whole run and emptied in between. What a request did is judged from the status it got, the files
 * in the folder and the photos handed to the arrival callback. One test runs a table of single
 * requests; the others cover sequences and failures, such as a full session, a burst from many
 * threads and a connection cut mid-photo.
 */
#include "upload/phone_upload.h"
#include "upload/upload_limits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <atomic>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mivora;

namespace {

// The first bytes of a PNG and of a JPEG, and enough after them to be a file.
const std::string PngBytes = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(1000, 'p');
// 2004 bytes in all. The row that sends only the first 10 still has the four that mark a JPEG, and
// the cut-off test announces 2004 but sends 1002.
const std::string JpegBytes = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(2000, 'j');

} // namespace

// Requests from a client on 127.0.0.1 only, against a running server.
class PhoneUploadTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and around each row of a
    // data-driven one, so a row starts with no files and no arrivals from the row before.
    void init();
    void cleanup();
    // Qt Test pairs this by name with the slot without _data and runs that slot once for each row
    // added here.
    void requestsAreAnsweredOrRefused_data();
    void requestsAreAnsweredOrRefused();
    void photosAreStoredUnderNamesOfTheProgram();
    void aSessionTakesSoManyPhotos();
    void reportsReachThePhone();
    void aBurstOfRequestsIsAnswered();
    void aPhotoCutOffIsNotStored();
    void stoppingClosesThePort();
    void anAddressElsewhereIsRefused();

private:
    // The token becomes the whole query, so path must not bring a "?" of its own.
    std::string withToken(const std::string& path) const { return path + "?t=" + token_; }
    QStringList stored() const
    {
        // Hidden files count too, so a partial file left under a dotted name would fail a test.
        // Sorting by name puts the numbered photos in the order they came.
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder_;
    // Its callback uses guard_ and arrived_, which are declared later and so destroyed earlier.
    // The server therefore has to be gone before this object is, which cleanup sees to.
    std::unique_ptr<PhoneUpload> upload_;
    std::unique_ptr<httplib::Client> client_;
    std::string token_;
    std::mutex guard_;
    std::vector<ArrivedPhoto> arrived_;
};

void PhoneUploadTest::init()
{
    // One object, and with it one folder, serves all the tests, so the last test's photos must go
    // before the counts in the next can be right.
    for (const QString& file : stored())
        QFile::remove(QDir(folder_.path()).filePath(file));
    arrived_.clear();
    QString problem;
    // Start is given no port, so the one in use is read from the server afterwards. On failure it
    // returns null and puts the reason in problem. A failed init keeps the test function from
    // running, which is why the tests use upload_ and client_ without checking them.
    upload_ = PhoneUpload::Start(
        QStringLiteral("127.0.0.1"), folder_.path(),
        [this](const ArrivedPhoto& photo) {
            // The test's thread is blocked in the client's call while this runs on a thread of the
            // server. The tests look at arrived_ as soon as the response is in, so the callback
            // has to be called before the response is sent.
            const std::lock_guard lock(guard_);
            arrived_.push_back(photo);
        },
        &problem);
    QVERIFY2(upload_, qPrintable(problem));
    const QUrl address(upload_->address());
    QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
    token_ = QUrlQuery(address).queryItemValue(QStringLiteral("t")).toStdString();
    // The token is text, two characters for each of its TokenBytes bytes.
    QCOMPARE(token_.size(), std::size_t(2 * TokenBytes));
    client_ = std::make_unique<httplib::Client>("127.0.0.1", upload_->port());
}

void PhoneUploadTest::cleanup()
{
    // The client goes first so that its connection is closed before the server stops. Resetting an
    // empty pointer does nothing, so stoppingClosesThePort may already have emptied both.
    client_.reset();
    upload_.reset();
}

void PhoneUploadTest::requestsAreAnsweredOrRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("photosStored");
    const QByteArray png = QByteArray::fromStdString(PngBytes);
    // requestsAreAnsweredOrRefused swaps this word for the real token, which is not known yet: Qt
    // Test builds the rows before init starts a server.
    const QByteArray right = "right";
    QTest::newRow("the page") << QByteArray("GET") << QByteArray("/") << right << QByteArray()
                              << 200 << 0;
    QTest::newRow("its script") << QByteArray("GET") << QByteArray("/page.js") << right
                                << QByteArray() << 200 << 0;
    QTest::newRow("the page without the token")
        << QByteArray("GET") << QByteArray("/") << QByteArray() << QByteArray() << 403 << 0;
    QTest::newRow("the page with another token")
        << QByteArray("GET") << QByteArray("/") << QByteArray("00112233445566778899aabbccddeeff")
        << QByteArray() << 403 << 0;
    QTest::newRow("a photo without the token")
        << QByteArray("POST") << QByteArray("/photo") << QByteArray() << png << 403 << 0;
    QTest::newRow("a photo with a token one character short")
        << QByteArray("POST") << QByteArray("/photo") << QByteArray("short") << png << 403 << 0;
    QTest::newRow("a PNG") << QByteArray("POST") << QByteArray("/photo") << right << png << 200
                           << 1;
    // Ten bytes are no complete picture, yet they are stored: the server goes by how the file
    // begins and does not decode it.
    QTest::newRow("a JPEG cut short")
        << QByteArray("POST") << QByteArray("/photo") << right
        << QByteArray::fromStdString(JpegBytes.substr(0, 10)) << 200 << 1;
    QTest::newRow("a text file") << QByteArray("POST") << QByteArray("/photo") << right
                                 << QByteArray("这不是照片") << 415 << 0;
    QTest::newRow("nothing") << QByteArray("POST") << QByteArray("/photo") << right << QByteArray()
                             << 415 << 0;
    QTest::newRow("a photo over the limit")
        << QByteArray("POST") << QByteArray("/photo") << right
        << png + QByteArray(static_cast<qsizetype>(LargestPhotoBytes), 'x') << 413 << 0;
    // Sent with the right token, so it is the path that is turned down.
    QTest::newRow("any other path") << QByteArray("GET") << QByteArray("/../../etc/passwd") << right
                                    << QByteArray() << 404 << 0;
}

// Only the holder of the token is served, and only the page, its script, photos and reports.
void PhoneUploadTest::requestsAreAnsweredOrRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, photosStored);
    const std::string given = token == "right" ? token_ : token.toStdString();
    // An empty token leaves the query out altogether instead of sending an empty t.
    const std::string target = path.toStdString() + (given.empty() ? "" : "?t=" + given);
    // Photos go out as application/octet-stream in every row, so the declared type cannot help the
    // server tell a PNG from text.
    const httplib::Result result =
        method == "GET" ? client_->Get(target)
                        : client_->Post(target, body.toStdString(), "application/octet-stream");
    // The result is empty when no response came at all, and must be checked before its status is
    // read.
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QCOMPARE(stored().size(), photosStored);
    QCOMPARE(static_cast<int>(arrived_.size()), photosStored);
    if (status == 200 && path == "/") {
        const QString page = QString::fromStdString(result->body);
        QVERIFY(page.contains(QStringLiteral("照片")));
        QVERIFY(page.contains(QStringLiteral("page.js?t=") + QString::fromStdString(token_)));
    }
    // The refusals 403, 413 and 415 must carry a JSON object with a message; a 404 is not held to
    // that.
    if (status >= 400 && status != 404) {
        // Refusals say why, in words the page shows.
        const QJsonObject said =
            QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
        QVERIFY(!said[QStringLiteral("message")].toString().isEmpty());
    }
}

void PhoneUploadTest::photosAreStoredUnderNamesOfTheProgram()
{
    httplib::Headers named{{"Content-Disposition", "attachment; filename=\"../../逃出去.jpg\""}};
    QCOMPARE(client_->Post(withToken("/photo"), named, JpegBytes, "image/jpeg")->status, 200);
    QCOMPARE(client_->Post(withToken("/photo"), PngBytes, "image/png")->status, 200);
    // The path in the header's filename is ignored. The number runs on across types, 001 for the
    // JPEG and 002 for the PNG, and the callback reports the same number and the full path.
    QCOMPARE(stored(),
             (QStringList{QStringLiteral("手机照片-001.jpg"), QStringLiteral("手机照片-002.png")}));
    QFile first(QDir(folder_.path()).filePath(stored().front()));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll().toStdString(), JpegBytes);
    QCOMPARE(arrived_.size(), std::size_t(2));
    QCOMPARE(arrived_[1].number, 2);
    QCOMPARE(arrived_[1].path, QDir(folder_.path()).filePath(QStringLiteral("手机照片-002.png")));
}

void PhoneUploadTest::aSessionTakesSoManyPhotos()
{
    for (int photo = 0; photo < MostPhotosASession; ++photo)
        QCOMPARE(client_->Post(withToken("/photo"), PngBytes, "image/png")->status, 200);
    // One photo past the limit gets 413, the status an oversized photo gets too, and adds no file.
    const httplib::Result refused = client_->Post(withToken("/photo"), PngBytes, "image/png");
    QCOMPARE(refused->status, 413);
    QCOMPARE(stored().size(), MostPhotosASession);
}

void PhoneUploadTest::reportsReachThePhone()
{
    QCOMPARE(client_->Post(withToken("/photo"), PngBytes, "image/png")->status, 200);
    // A report is filed by the photo's number, 1 for the one just sent, and waits on the server
    // until the phone asks for it.
    upload_->report(1, QStringLiteral("85 分"));
    const httplib::Result result = client_->Get(withToken("/reports"));
    QCOMPARE(result->status, 200);
    const QJsonArray reports = QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
                                   .object()[QStringLiteral("reports")]
                                   .toArray();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].toObject()[QStringLiteral("number")].toInt(), 1);
    QCOMPARE(reports[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("85 分"));
    QCOMPARE(client_->Get("/reports")->status, 403);
}

// A thousand requests from twenty connections at once are each answered, none left hanging.
void PhoneUploadTest::aBurstOfRequestsIsAnswered()
{
    constexpr int Connections = 20;
    constexpr int Each = 50;
    std::atomic<int> answered = 0;
    std::vector<std::thread> senders;
    for (int connection = 0; connection < Connections; ++connection) {
        // connection is captured by value because the loop changes it while the threads run. Odd
        // ones ask with the token and should get 200, even ones without it and should get 403;
        // either counts as answered.
        senders.emplace_back([&, connection] {
            httplib::Client client("127.0.0.1", upload_->port());
            for (int request = 0; request < Each; ++request) {
                const auto result =
                    connection % 2 ? client.Get(withToken("/reports")) : client.Get("/page.js");
                if (result && (result->status == 200 || result->status == 403))
                    ++answered;
            }
        });
    }
    // The threads use this function's locals, so they must end before the total is read and the
    // function returns.
    for (std::thread& sender : senders)
        sender.join();
    QCOMPARE(answered.load(), Connections * Each);
}

// The network gone mid-way: the connection closes with a part of the photo sent.
void PhoneUploadTest::aPhotoCutOffIsNotStored()
{
    // A plain socket is used because the HTTP client would send the whole body that Content-Length
    // announces.
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(connection >= 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(upload_->port()));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    QCOMPARE(::connect(connection, reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
    const std::string head = "POST " + withToken("/photo") +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/jpeg\r\n"
                             "Content-Length: " +
                             std::to_string(JpegBytes.size()) + "\r\n\r\n";
    const std::string sent = head + JpegBytes.substr(0, JpegBytes.size() / 2);
    QCOMPARE(::send(connection, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
    ::close(connection);
    // Time for the server's thread to read what came and the end of the connection; the next
    // request is answered as ever.
    QTest::qWait(300);
    QCOMPARE(client_->Get(withToken("/reports"))->status, 200);
    QVERIFY(stored().isEmpty());
    QVERIFY(arrived_.empty());
}

void PhoneUploadTest::stoppingClosesThePort()
{
    const int port = upload_->port();
    QCOMPARE(client_->Get(withToken("/"))->status, 200);
    client_.reset();
    upload_.reset();
    // Even a refusal for the missing token would count as a result here, so an empty one means
    // that nothing answers on the port. The 200 above shows that it was served before.
    httplib::Client after("127.0.0.1", port);
    QVERIFY(!after.Get("/"));
}

// An address this computer does not have: no server, and the reason.
void PhoneUploadTest::anAddressElsewhereIsRefused()
{
    QString problem;
    const auto elsewhere = PhoneUpload::Start(
        QStringLiteral("192.0.2.1"), folder_.path(), [](const ArrivedPhoto&) {}, &problem);
    QVERIFY(!elsewhere);
    QVERIFY(problem.contains(QStringLiteral("192.0.2.1")));
}

QTEST_GUILESS_MAIN(PhoneUploadTest)
#include "phone_upload_test.moc"
