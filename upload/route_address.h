#pragma once

#include <QString>

namespace mivora {

// The address this computer's traffic towards a private network would leave from, asked of the
// system by connecting a datagram socket (which sends nothing); empty where there is none.
QString RouteAddress();

} // namespace mivora
