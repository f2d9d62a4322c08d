#include "staged_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <random>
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
    struct stat existing
    {
    };
    if (stat(target.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Creates a new, uniquely named hidden file beside `target`; returns its descriptor or -1.
int CreateTemporary(const QByteArray& target, QByteArray& name)
{
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray stem = QFile::encodeName(info.absolutePath()) + "/." +
                            QFile::encodeName(info.fileName()) + ".tmp-";
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = stem + QByteArray::number(entropy(), 36);
        const int descriptor =
            open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

StagedFile::StagedFile(QString path, bool inPlace) : path_(std::move(path)), inPlace_(inPlace) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), inPlace_(other.inPlace_),
      temporaryPath_(std::exchange(other.temporaryPath_, {})), bytes_(std::move(other.bytes_)),
      descriptor_(std::exchange(other.descriptor_, -1)), originalSize_(other.originalSize_)
{
}

StagedFile::~StagedFile()
{
    if (!temporaryPath_.isEmpty())
        unlink(temporaryPath_.constData());
    if (descriptor_ >= 0) {
        // Give back the room reserved beyond the old end. Should that fail, the old content is
        // still whole; only a tail of zeros stays.
        if (bytes_.size() > originalSize_) {
            [[maybe_unused]] const int restored =
                ftruncate(descriptor_, static_cast<off_t>(originalSize_));
        }
        close(descriptor_);
    }
}

StagedFile::Staging StagedFile::Beside(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    StagedFile staged(path, false);
    const int descriptor = CreateTemporary(target, staged.temporaryPath_);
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
    staged.descriptor_ = open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (staged.descriptor_ < 0)
        return errno;
    struct stat existing
    {
    };
    if (fstat(staged.descriptor_, &existing) != 0)
        return errno;
    staged.originalSize_ = existing.st_size;
    staged.bytes_ = bytes;
    // Reserving the room first turns a full disk or a size limit into an error before the old
    // content is touched. File systems without reservation simply go on.
    if (!bytes.isEmpty()) {
        const int error = posix_fallocate(staged.descriptor_, 0, bytes.size());
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            return error;
    }
    return staged;
}

int StagedFile::Commit()
{
    if (!inPlace_) {
        if (rename(temporaryPath_.constData(), QFile::encodeName(path_).constData()) != 0)
            return errno;
        temporaryPath_.clear();
        return 0;
    }
    const int descriptor = std::exchange(descriptor_, -1);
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
    struct stat existing
    {
    };
    if (stat(name.constData(), &existing) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    return faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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
