/*
 * Picks the address to offer phones: a non-blank environment setting wins, then the routed
 * address, and the loopback address comes last.
 */
#include "upload/local_address.h"

#include "upload/route_address.h"

namespace mivora {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");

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
