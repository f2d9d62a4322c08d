/*
 * Decides on Windows whether standard output already leads somewhere, and only if not borrows the
 * parent's console.
 */
#include "app/parent_console.h"

#include <QtGlobal>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mivora {

#ifdef Q_OS_WIN
void UseParentConsole()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool redirected =
        out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Attaching does not reconnect the C streams, so both are reopened on the console.
    if (!std::freopen("CONOUT$", "w", stdout) || !std::freopen("CONOUT$", "w", stderr))
        return;
    SetConsoleOutputCP(CP_UTF8);
}
#else
void UseParentConsole() {}
#endif

} // namespace mivora
