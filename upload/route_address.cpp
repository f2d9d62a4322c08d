/*
 * Finds this computer's own IPv4 address by letting the system pick a route: connecting a UDP
 * socket fixes its local end, which is then read back and written as text. If a step fails, the
 * result is empty.
 */
#include "upload/route_address.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace mivora {
namespace {

// What the two systems call alike by other names.
#ifdef _WIN32
using Socket = SOCKET;
using Length = int;
constexpr Socket NoSocket = INVALID_SOCKET;
void Close(Socket socket)
{
    closesocket(socket);
}
// Windows' sockets are there for as long as this is.
struct Sockets
{
    bool ready = false;
    Sockets()
    {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Sockets()
    {
        // Only a WSAStartup that succeeded may be paired with WSACleanup.
        if (ready)
            WSACleanup();
    }
};
#else
using Socket = int;
using Length = socklen_t;
constexpr Socket NoSocket = -1;
void Close(Socket socket)
{
    ::close(socket);
}
struct Sockets
{
    bool ready = true;
};
#endif

} // namespace

QString RouteAddress()
{
    // Declared before the socket, so it is destroyed on return, after Close has run.
    const Sockets sockets;
    const Socket socket = sockets.ready ? ::socket(AF_INET, SOCK_DGRAM, 0) : NoSocket;
    if (socket == NoSocket)
        return {};
    sockaddr_in towards{};
    towards.sin_family = AF_INET;
    towards.sin_port = htons(9); // the discard port: nothing is sent there
    inet_pton(AF_INET, "10.255.255.255", &towards.sin_addr);
    QString address;
    sockaddr_in own{};
    Length length = sizeof own;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&towards), sizeof towards) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &length) == 0 &&
        own.sin_addr.s_addr != htonl(INADDR_ANY)) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &own.sin_addr, text, sizeof text))
            address = QString::fromLatin1(text);
    }
    Close(socket);
    return address;
}

} // namespace mivora
