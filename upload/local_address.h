#pragma once

#include <QString>

namespace mivora {

// The address a phone on the same network reaches this computer at: the one that the
// environment variable MIVORA_UPLOAD_ADDRESS names, else the address this computer's own
// traffic to the local network leaves from; 127.0.0.1 where it has none (no network at all).
QString UploadAddress();

} // namespace mivora
