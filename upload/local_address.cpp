#include "upload/local_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mivora {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");

// Connecting a datagram socket sends nothing: it only asks the system which address its route
// to a private network would leave from, and that address is the one the network knows.
QString RouteAddress()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0)
        return {};
    sockaddr_in towards{};
    towards.sin_family = AF_INET;
    towards.sin_port = htons(9); // the discard port: nothing is sent there
    inet_pton(AF_INET, "10.255.255.255", &towards.sin_addr);
    QString address;
    sockaddr_in own{};
    socklen_t length = sizeof own;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&towards), sizeof towards) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &length) == 0 &&
        own.sin_addr.s_addr != htonl(INADDR_ANY)) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &own.sin_addr, text, sizeof text))
            address = QString::fromLatin1(text);
    }
    ::close(socket);
    return address;
}

} // namespace

QString UploadAddress()
{
    const QString chosen = qEnvironmentVariable("MIVORA_UPLOAD_ADDRESS").trimmed();
    if (!chosen.isEmpty())
        return chosen;
    const QString routed = RouteAddress();
    return routed.isEmpty() ? Loopback : routed;
}

} // namespace mivora
