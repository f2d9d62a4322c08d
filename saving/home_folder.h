#pragma once

#include <QString>

namespace mivora {

// The user's home folder: $HOME when it names an absolute path, otherwise the one the password
// database gives the user. Empty when neither is known: QDir::homePath() is not used, as it falls
// back to the root folder, where no sheet belongs.
QString HomeFolder();

} // namespace mivora
