/*
 * Turns a system error code into the text shown to the user: a short Chinese summary, then the
 * system's own words in brackets. Summary and SystemWords each have a Windows and a POSIX body,
 * chosen at compile time, and FailureReason joins them. Codes without a summary of their own still
 * keep the system's words.
 */
#include "failure_reason.h"

#ifdef Q_OS_WIN
#include "staged_file.h"

#include <windows.h>
#else
#include <cerrno>
#endif

namespace mivora {
namespace {

const QString NoSpace = QStringLiteral("磁盘空间不足");
const QString NoPermission = QStringLiteral("没有写入权限");
const QString IsFolder = QStringLiteral("已有同名的文件夹");
const QString NoFolder = QStringLiteral("文件夹不存在");
const QString ReadOnly = QStringLiteral("文件系统是只读的");
const QString TooLarge = QStringLiteral("文件超出了系统允许的大小");
const QString Other = QStringLiteral("写入出错");

#ifdef Q_OS_WIN

QString Summary(int error)
{
    switch (static_cast<DWORD>(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return NoSpace;
    case ERROR_ACCESS_DENIED:
        return NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("文件正被其他程序使用");
    // CheckWritable returns this code when the target's attributes show a folder.
    case ErrorIsAFolder:
        return IsFolder;
    case ERROR_PATH_NOT_FOUND:
        return NoFolder;
    case ERROR_WRITE_PROTECT:
        return ReadOnly;
    case ERROR_FILE_TOO_LARGE:
        return TooLarge;
    default:
        return Other;
    }
}

QString SystemWords(int error)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast and the LocalFree below. IGNORE_INSERTS leaves markers such as %1 alone, as no
    // arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end in a line break, which trimmed() removes; without a message the number
    // itself is shown.
    QString words = length > 0 ? QString::fromWCharArray(text, length).trimmed()
                               : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return words;
}

#else

QString Summary(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return NoSpace;
    case EACCES:
    case EPERM:
        return NoPermission;
    case EISDIR:
        return IsFolder;
    case ENOENT:
    case ENOTDIR:
        return NoFolder;
    case EROFS:
        return ReadOnly;
    case EFBIG:
        return TooLarge;
    default:
        return Other;
    }
}

QString SystemWords(int error)
{
    return qt_error_string(error);
}

#endif

} // namespace

QString FailureReason(int error)
{
    // Both texts go in with one arg call, so a "%1" inside the system's words is not taken for a
    // marker.
    return QStringLiteral("%1（%2）").arg(Summary(error), SystemWords(error));
}

} // namespace mivora
