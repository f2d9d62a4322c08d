#pragma once

#include <QString>

namespace mivora {

// The longest file name, in bytes, that the usual file systems take.
inline constexpr int FileNameLimit = 255;

// A hidden name beside `target` for a temporary file, random so that it is most likely free, and
// never longer than FileNameLimit.
QString TemporaryNameBeside(const QString& target);

// The file that `path` stands for: itself, or where its chain of symbolic links ends (a link
// that points nowhere yet ends at the name it points to). Writing there keeps the links.
QString FinalTarget(const QString& path);

} // namespace mivora
