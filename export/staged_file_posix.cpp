#include "staged_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mivora {
namespace {

// Writes all of `bytes` at `offset`; returns 0 or the system's error code.
int WriteAll(int descriptor, const QByteArray& bytes, off_t offset)
{
    const char* data = bytes.constData();
    auto remaining = static_cast<std::size_t>(bytes.size());
    while (remaining > 0) {
        const ssize_t written = pwrite(descriptor, data, remaining, offset);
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

// The permissions a new file would get, or those of the file it replaces.
mode_t ModeFor(const QByteArray& target)
{
    struct stat existing = {};
    if (stat(target.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Creates a new, uniquely named hidden file beside `target`; returns its descriptor or -1.
int CreateTemporary(const QString& target, QString& name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryNameBeside(target);
        const int descriptor = open(QFile::encodeName(name).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

int Descriptor(std::intptr_t descriptor)
{
    return static_cast<int>(descriptor);
}

} // namespace

StagedFile::~StagedFile()
{
    if (!temporaryPath_.isEmpty())
        unlink(QFile::encodeName(temporaryPath_).constData());
    if (descriptor_ >= 0) {
        // Give back the room reserved beyond the old end. Should that fail, the old content is
        // still whole; only a tail of zeros stays.
        if (bytes_.size() > originalSize_) {
            [[maybe_unused]] const int restored =
                ftruncate(Descriptor(descriptor_), static_cast<off_t>(originalSize_));
        }
        close(Descriptor(descriptor_));
    }
}

StagedFile::Staging StagedFile::Beside(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    StagedFile staged(path, false);
    const int descriptor = CreateTemporary(path, staged.temporaryPath_);
    if (descriptor < 0) {
        const int error = errno;
        staged.temporaryPath_.clear();
        return error;
    }
    int error = fchmod(descriptor, ModeFor(target)) == 0 ? 0 : errno;
    if (error == 0)
        error = WriteAll(descriptor, bytes, 0);
    // The data must be on the disk before the rename makes it the file.
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return error; // the temporary file goes with `staged`
    return staged;
}

StagedFile::Staging StagedFile::InPlace(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path, true);
    const int descriptor = open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    staged.descriptor_ = descriptor;
    struct stat existing = {};
    if (fstat(descriptor, &existing) != 0)
        return errno;
    staged.originalSize_ = existing.st_size;
    staged.bytes_ = bytes;
    // Reserving the room first turns a full disk or a size limit into an error before the old
    // content is touched. File systems without reservation simply go on.
    if (!bytes.isEmpty()) {
        const int error = posix_fallocate(descriptor, 0, bytes.size());
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            return error;
    }
    return staged;
}

int StagedFile::Commit()
{
    if (!inPlace_) {
        if (rename(QFile::encodeName(temporaryPath_).constData(),
                   QFile::encodeName(path_).constData()) != 0)
            return errno;
        temporaryPath_.clear();
        return 0;
    }
    const int descriptor = Descriptor(std::exchange(descriptor_, -1));
    int error = WriteAll(descriptor, bytes_, 0);
    if (error == 0 && ftruncate(descriptor, bytes_.size()) != 0)
        error = errno;
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

int CheckWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing = {};
    if (stat(name.constData(), &existing) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    return faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool RefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

void SyncFolder(const QString& folder)
{
    const int descriptor =
        open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

} // namespace mivora
