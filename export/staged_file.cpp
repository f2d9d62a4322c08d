/*
 * Holds the constructors of a staged file and the naming of its temporary file.
 */
#include "staged_file.h"

#include <QFileInfo>
#include <random>
#include <utility>

// What staging shares on every system; the rest is in staged_file_<system>.cpp.
namespace mivora {

StagedFile::StagedFile(QString path, bool inPlace) : path_(std::move(path)), inPlace_(inPlace) {}

// The source gives up its temporary path and descriptor, or its destructor would delete the file
// and close the handle now owned here.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), inPlace_(other.inPlace_),
      temporaryPath_(std::exchange(other.temporaryPath_, {})), bytes_(std::move(other.bytes_)),
      descriptor_(std::exchange(other.descriptor_, -1)), originalSize_(other.originalSize_)
{
}

// Staying in the target's folder lets the later rename replace it directly.
QString TemporaryNameBeside(const QString& target)
{
    static std::random_device entropy;
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp-") +
           QString::number(entropy(), 36);
}

} // namespace mivora
