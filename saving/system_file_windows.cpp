/*
 * Carries out the same file operations with Win32 calls on HANDLEs carried as integers, and gives
 * failures back as GetLastError() values. CreateNew and OpenExisting share one opener and differ
 * only in the disposition. Writing and resizing both work from the file pointer, so each sets it
 * first. The error code has to be fetched straight after the call that failed, before another call
 * can change it.
 */
#include "saving/system_file.h"

#include <QDir>
#include <algorithm>
#include <windows.h>

namespace mivora::system {
namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which mingw-w64's headers lack: the name is a folder's.
constexpr DWORD ErrorIsAFolder = 336;

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE Of(Handle file)
{
    return reinterpret_cast<HANDLE>(file);
}

int LastError()
{
    return static_cast<int>(GetLastError());
}

Handle Open(const QString& path, DWORD disposition, int& error)
{
    // Share mode 0 keeps others from opening the file for reading or writing while this handle
    // lives. If another program already has it open, the call fails with a sharing violation,
    // which KindOf reports as InUse. FlushFileBuffers in Sync needs the GENERIC_WRITE access asked
    // for here.
    const HANDLE file = CreateFileW(Native(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? LastError() : 0;
    return file == INVALID_HANDLE_VALUE ? NoFile : reinterpret_cast<Handle>(file);
}

int MoveTo(Handle file, qint64 offset)
{
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    return SetFilePointerEx(Of(file), position, nullptr, FILE_BEGIN) ? 0 : LastError();
}

} // namespace

Handle CreateNew(const QString& path, int& error)
{
    return Open(path, CREATE_NEW, error);
}

Handle OpenExisting(const QString& path, int& error)
{
    return Open(path, OPEN_EXISTING, error);
}

int WriteAll(Handle file, const QByteArray& bytes)
{
    if (const int error = MoveTo(file, 0))
        return error;
    const char* data = bytes.constData();
    qint64 remaining = bytes.size();
    while (remaining > 0) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so long content goes in chunks of at most 1 << 30 bytes: 3
        // GiB takes at least three calls.
        const auto chunk = static_cast<DWORD>(std::min<qint64>(remaining, 1 << 30));
        if (!WriteFile(Of(file), data, chunk, &written, nullptr))
            return LastError();
        data += written;
        remaining -= written;
    }
    return 0;
}

int Reserve(Handle file, qint64 size)
{
    // The file's size stays as it is; closing the file gives the room back.
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = size;
    // Only a full disk counts as a failure; any other refusal means going on without a
    // reservation.
    if (!SetFileInformationByHandle(Of(file), FileAllocationInfo, &room, sizeof room) &&
        GetLastError() == ERROR_DISK_FULL)
        return ERROR_DISK_FULL;
    return 0;
}

int Resize(Handle file, qint64 size)
{
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer has to be moved
    // first.
    if (const int error = MoveTo(file, size))
        return error;
    return SetEndOfFile(Of(file)) ? 0 : LastError();
}

qint64 SizeOf(Handle file, int& error)
{
    LARGE_INTEGER size{};
    error = GetFileSizeEx(Of(file), &size) ? 0 : LastError();
    return error == 0 ? size.QuadPart : -1;
}

int AdoptPermissions(Handle, const QString&)
{
    return 0; // a new file takes its folder's permissions, as the replaced one did
}

int Sync(Handle file)
{
    return FlushFileBuffers(Of(file)) ? 0 : LastError();
}

int Close(Handle file)
{
    return CloseHandle(Of(file)) ? 0 : LastError();
}

int Replace(const QString& from, const QString& to)
{
    // MOVEFILE_COPY_ALLOWED is left out: a move to another volume fails instead of turning into a
    // copy, which would not be one step.
    return MoveFileExW(Native(from).c_str(), Native(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

void Remove(const QString& path)
{
    DeleteFileW(Native(path).c_str());
}

void SyncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has already made the renames durable.
}

int CheckWritable(const QString& path)
{
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only a missing file may still be created; a missing folder gives ERROR_PATH_NOT_FOUND
        // and stays an error.
        return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ErrorIsAFolder;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_ACCESS_DENIED;
    return 0;
}

bool AlreadyExists(int error)
{
    return error == ERROR_FILE_EXISTS;
}

bool RefusesNewFiles(int error)
{
    return error == ERROR_ACCESS_DENIED;
}

Fault KindOf(int error)
{
    switch (static_cast<DWORD>(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Fault::NoSpace;
    case ERROR_ACCESS_DENIED:
        return Fault::NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Fault::InUse;
    case ErrorIsAFolder:
        return Fault::IsFolder;
    case ERROR_PATH_NOT_FOUND:
        return Fault::NoFolder;
    case ERROR_WRITE_PROTECT:
        return Fault::ReadOnly;
    case ERROR_FILE_TOO_LARGE:
        return Fault::TooLarge;
    default:
        return Fault::Other;
    }
}

QString SystemWords(int error)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
    // argument, hence the cast. IGNORE_INSERTS leaves placeholders such as %1 alone, as no values
    // are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end in a line break, which trimmed() removes. The words are copied before
    // the buffer is freed; after a failure `text` is still null, which LocalFree accepts.
    QString words = length > 0 ? QString::fromWCharArray(text, length).trimmed()
                               : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return words;
}

} // namespace mivora::system
