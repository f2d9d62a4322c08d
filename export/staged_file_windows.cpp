#include "staged_file.h"

#include <QDir>
#include <algorithm>
#include <utility>
#include <windows.h>

namespace mivora {
namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE Handle(std::intptr_t descriptor)
{
    return reinterpret_cast<HANDLE>(descriptor);
}

// Writes all of `bytes` from the file's current position; returns 0 or the system's error code.
int WriteAll(HANDLE file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 remaining = bytes.size();
    while (remaining > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<qint64>(remaining, 1 << 30));
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return static_cast<int>(GetLastError());
        data += written;
        remaining -= written;
    }
    return 0;
}

// Creates a new, uniquely named hidden file beside `target`.
HANDLE CreateTemporary(const QString& target, QString& name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryNameBeside(target);
        const HANDLE file = CreateFileW(Native(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

StagedFile::~StagedFile()
{
    if (!temporaryPath_.isEmpty())
        DeleteFileW(Native(temporaryPath_).c_str());
    // The room reserved in place does not change the file's size: closing gives it back.
    if (descriptor_ != -1)
        CloseHandle(Handle(descriptor_));
}

StagedFile::Staging StagedFile::Beside(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path, false);
    const HANDLE file = CreateTemporary(path, staged.temporaryPath_);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = static_cast<int>(GetLastError());
        staged.temporaryPath_.clear();
        return error;
    }
    int error = WriteAll(file, bytes);
    // The data must be on the disk before the rename makes it the file.
    if (error == 0 && !FlushFileBuffers(file))
        error = static_cast<int>(GetLastError());
    if (!CloseHandle(file) && error == 0)
        error = static_cast<int>(GetLastError());
    if (error != 0)
        return error; // the temporary file goes with `staged`
    return staged;
}

StagedFile::Staging StagedFile::InPlace(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path, true);
    const HANDLE file = CreateFileW(Native(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    staged.descriptor_ = reinterpret_cast<std::intptr_t>(file);
    staged.bytes_ = bytes;
    // Reserving the room first turns a full disk into an error before the old content is
    // touched; the file's size stays as it is.
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = bytes.size();
    if (!SetFileInformationByHandle(file, FileAllocationInfo, &room, sizeof room) &&
        GetLastError() == ERROR_DISK_FULL)
        return static_cast<int>(ERROR_DISK_FULL);
    return staged;
}

int StagedFile::Commit()
{
    if (!inPlace_) {
        if (!MoveFileExW(Native(temporaryPath_).c_str(), Native(path_).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return static_cast<int>(GetLastError());
        temporaryPath_.clear();
        return 0;
    }
    const HANDLE file = Handle(std::exchange(descriptor_, -1));
    int error = WriteAll(file, bytes_);
    if (error == 0 && !SetEndOfFile(file))
        error = static_cast<int>(GetLastError());
    if (error == 0 && !FlushFileBuffers(file))
        error = static_cast<int>(GetLastError());
    if (!CloseHandle(file) && error == 0)
        error = static_cast<int>(GetLastError());
    return error;
}

int CheckWritable(const QString& path)
{
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ErrorIsAFolder;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_ACCESS_DENIED;
    return 0;
}

void SyncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has already made the renames durable.
}

bool RefusesNewFiles(int error)
{
    return error == ERROR_ACCESS_DENIED;
}

} // namespace mivora
