#pragma once

#include <QString>

namespace mivora {

// Why a file could not be written, for the user: a Chinese summary of the system's error code
// (errno, or GetLastError() on Windows), followed by the system's own words in brackets (they
// may be English).
QString FailureReason(int error);

} // namespace mivora
