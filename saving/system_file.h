#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The few file operations that differ between systems, for the durable replacement written once
// above them (file_beside.cpp, file_in_place.cpp, file_set.cpp). Each system has its own file,
// chosen in CMake. Error codes are the system's own: errno values, or GetLastError() values on
// Windows; 0 is success.
namespace mivora::system {

using Handle = std::intptr_t; // a file descriptor, or a Windows HANDLE
inline constexpr Handle NoFile = -1;

// Creates `path`, which must not exist yet, for writing. NoFile and `error` on failure.
Handle CreateNew(const QString& path, int& error);
// Opens the existing file `path` for writing without truncating it.
Handle OpenExisting(const QString& path, int& error);

// Writes all of `bytes` from the start of the file.
int WriteAll(Handle file, const QByteArray& bytes);
// Sets aside room for `size` bytes without changing what the file holds; file systems that
// cannot do so are not an error.
int Reserve(Handle file, qint64 size);
// Cuts the file (or extends it) to `size` bytes.
int Resize(Handle file, qint64 size);
// The file's size, or -1 with `error`.
qint64 SizeOf(Handle file, int& error);
// Gives a new file the permissions of the file it will replace, where the system has them.
int AdoptPermissions(Handle file, const QString& replaced);
// Puts the file's data on the disk.
int Sync(Handle file);
int Close(Handle file);

// Syncs and closes `file` after a step that ended with `error`, keeping the first error.
inline int SyncAndClose(Handle file, int error)
{
    if (error == 0)
        error = Sync(file);
    const int closed = Close(file);
    return error != 0 ? error : closed;
}

// Renames `from` over `to`, as one step, and durably where the system can.
int Replace(const QString& from, const QString& to);
void Remove(const QString& path);
// Makes the renames done in `folder` survive a power cut; best effort, as they are already made.
void SyncFolder(const QString& folder);

// Whether the file at `path` may be written: 0, or why not (a folder of that name, a file
// without write permission, a read-only file system). A file that does not exist may be.
int CheckWritable(const QString& path);

// Whether an error from creating a file means that the name is taken.
bool AlreadyExists(int error);
// Whether an error from creating a file means that its folder takes no new files.
bool RefusesNewFiles(int error);

// What kind of fault an error is, for the user's message.
enum class Fault { NoSpace, NoPermission, InUse, IsFolder, NoFolder, ReadOnly, TooLarge, Other };
Fault KindOf(int error);
// The system's own words for an error (they may be English).
QString SystemWords(int error);

} // namespace mivora::system
