#include "saving/staged_file.h"

#include "saving/system_file.h"

#include <QFile>
#include <QFileInfo>
#include <random>
#include <utility>

namespace mivora {
namespace {

constexpr int CreateAttempts = 16; // random names rarely collide; a folder full of them ends it

// Creates a new, uniquely named hidden file beside `target`.
system::Handle CreateTemporary(const QString& target, QString& name, int& error)
{
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        name = TemporaryNameBeside(target);
        const system::Handle file = system::CreateNew(name, error);
        if (file != system::NoFile || !system::AlreadyExists(error))
            return file;
    }
    return system::NoFile;
}

// Syncs and closes `file` after a step that ended with `error`, keeping the first error.
int CloseAfter(system::Handle file, int error)
{
    if (error == 0)
        error = system::Sync(file);
    const int closed = system::Close(file);
    return error != 0 ? error : closed;
}

} // namespace

StagedFile::StagedFile(QString path, bool inPlace) : path_(std::move(path)), inPlace_(inPlace) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), inPlace_(other.inPlace_),
      temporaryPath_(std::exchange(other.temporaryPath_, {})), bytes_(std::move(other.bytes_)),
      file_(std::exchange(other.file_, system::NoFile)), originalSize_(other.originalSize_)
{
}

StagedFile::~StagedFile()
{
    if (!temporaryPath_.isEmpty())
        system::Remove(temporaryPath_);
    if (file_ != system::NoFile) {
        // Give back the room reserved beyond the old end. Should that fail, the old content is
        // still whole; only a tail of zeros stays.
        if (bytes_.size() > originalSize_)
            system::Resize(file_, originalSize_);
        system::Close(file_);
    }
}

StagedFile::Staging StagedFile::Beside(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path, false);
    int error = 0;
    const system::Handle file = CreateTemporary(path, staged.temporaryPath_, error);
    if (file == system::NoFile) {
        staged.temporaryPath_.clear();
        return error;
    }
    error = system::AdoptPermissions(file, path);
    if (error == 0)
        error = system::WriteAll(file, bytes);
    // The data must be on the disk before the rename makes it the file.
    error = CloseAfter(file, error);
    if (error != 0)
        return error; // the temporary file goes with `staged`
    return staged;
}

StagedFile::Staging StagedFile::InPlace(const QString& path, const QByteArray& bytes)
{
    StagedFile staged(path, true);
    int error = 0;
    staged.file_ = system::OpenExisting(path, error);
    if (staged.file_ == system::NoFile)
        return error;
    staged.originalSize_ = system::SizeOf(staged.file_, error);
    if (error != 0)
        return error;
    staged.bytes_ = bytes;
    // Reserving the room first turns a full disk or a size limit into an error before the old
    // content is touched.
    if (const int reserved = system::Reserve(staged.file_, bytes.size()))
        return reserved;
    return staged;
}

int StagedFile::Commit()
{
    if (!inPlace_) {
        if (const int error = system::Replace(temporaryPath_, path_))
            return error;
        temporaryPath_.clear();
        return 0;
    }
    const system::Handle file = std::exchange(file_, system::NoFile);
    int error = system::WriteAll(file, bytes_);
    if (error == 0)
        error = system::Resize(file, bytes_.size());
    return CloseAfter(file, error);
}

QString TemporaryNameBeside(const QString& target)
{
    static std::random_device entropy;
    const QFileInfo info(target);
    const QString suffix = QStringLiteral(".tmp-") + QString::number(entropy(), 36);
    // Every name the file system takes must be savable: the target's name is cut short where the
    // temporary one would pass the limit. Its bytes in the local encoding are counted; on Windows,
    // which counts UTF-16 units, that count is never smaller.
    QString stem = QStringLiteral(".") + info.fileName();
    while (QFile::encodeName(stem + suffix).size() > FileNameLimit) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return info.absolutePath() + u'/' + stem + suffix;
}

QString FinalTarget(const QString& path)
{
    // A loop of links ends here after as many steps as the system itself would follow.
    QString target = path;
    for (int step = 0; step < 40; ++step) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

} // namespace mivora
