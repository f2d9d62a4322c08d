/*
 * Looks up the home folder first in the environment, then in the password database under the real
 * user ID.
 */
#include "saving/home_folder.h"

#include <QFile>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace mivora {

QString HomeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return QFile::decodeName(home);

    // sysconf gives -1 where the system sets no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    // `pw_dir` points into `buffer`, so the path is decoded before the buffer goes.
    return QFile::decodeName(found->pw_dir);
}

} // namespace mivora
