/*
 * Carries out the file operations with POSIX calls on descriptors and gives failures back as errno
 * values. A new file starts out empty and private, and is meant to take its mode, its bytes and a
 * sync before it is renamed over the old one. Operations on an open file leave it open until
 * Close. Nothing here keeps state between calls.
 */
#include "saving/system_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mivora::system {
namespace {

int Descriptor(Handle file)
{
    return static_cast<int>(file);
}

QByteArray NativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// The permissions of the file at `path`, or those a new file gets.
mode_t ModeFor(const QByteArray& path)
{
    struct stat existing = {};
    if (stat(path.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    // The mask can be read only by setting it, so the old value goes straight back. With a mask of
    // 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

Handle CreateNew(const QString& path, int& error)
{
    // O_EXCL makes a taken name fail with EEXIST, the code AlreadyExists looks for. Mode 0600
    // keeps other users out until AdoptPermissions sets the final mode.
    const int descriptor =
        open(NativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    error = descriptor < 0 ? errno : 0;
    return descriptor < 0 ? NoFile : descriptor;
}

Handle OpenExisting(const QString& path, int& error)
{
    const int descriptor = open(NativeName(path).constData(), O_WRONLY | O_CLOEXEC);
    error = descriptor < 0 ? errno : 0;
    return descriptor < 0 ? NoFile : descriptor;
}

int WriteAll(Handle file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto remaining = static_cast<std::size_t>(bytes.size());
    off_t offset = 0;
    // pwrite may take fewer bytes than asked: if 4 of 10 are taken, 6 remain to be written at
    // offset 4. A call interrupted by a signal is repeated unchanged.
    while (remaining > 0) {
        const ssize_t written = pwrite(Descriptor(file), data, remaining, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        offset += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return 0;
}

int Reserve(Handle file, qint64 size)
{
    if (size <= 0)
        return 0;
    // posix_fallocate returns its error instead of setting errno. The two codes turned into 0 are
    // how it reports a file system without support for reserving.
    const int error = posix_fallocate(Descriptor(file), 0, static_cast<off_t>(size));
    return error == EOPNOTSUPP || error == EINVAL ? 0 : error;
}

int Resize(Handle file, qint64 size)
{
    return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

qint64 SizeOf(Handle file, int& error)
{
    struct stat existing = {};
    error = fstat(Descriptor(file), &existing) == 0 ? 0 : errno;
    return error == 0 ? existing.st_size : -1;
}

int AdoptPermissions(Handle file, const QString& replaced)
{
    return fchmod(Descriptor(file), ModeFor(NativeName(replaced))) == 0 ? 0 : errno;
}

int Sync(Handle file)
{
    return fsync(Descriptor(file)) == 0 ? 0 : errno;
}

int Close(Handle file)
{
    return close(Descriptor(file)) == 0 ? 0 : errno;
}

int Replace(const QString& from, const QString& to)
{
    return rename(NativeName(from).constData(), NativeName(to).constData()) == 0 ? 0 : errno;
}

void Remove(const QString& path)
{
    unlink(NativeName(path).constData());
}

void SyncFolder(const QString& folder)
{
    const int descriptor = open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

int CheckWritable(const QString& path)
{
    const QByteArray name = NativeName(path);
    struct stat existing = {};
    if (stat(name.constData(), &existing) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    // AT_EACCESS asks for the effective user, by whom open() is judged too; by default the real
    // user would be tested.
    return faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool AlreadyExists(int error)
{
    return error == EEXIST;
}

bool RefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

Fault KindOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Fault::NoSpace;
    case EACCES:
    case EPERM:
        return Fault::NoPermission;
    case EISDIR:
        return Fault::IsFolder;
    case ENOENT:
    case ENOTDIR:
        return Fault::NoFolder;
    case EROFS:
        return Fault::ReadOnly;
    case EFBIG:
        return Fault::TooLarge;
    default:
        return Fault::Other;
    }
}

QString SystemWords(int error)
{
    return qt_error_string(error);
}

} // namespace mivora::system
