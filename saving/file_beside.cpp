#include "saving/file_beside.h"

#include "saving/file_paths.h"
#include "saving/system_file.h"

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

} // namespace

Staging FileBeside::Stage(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<FileBeside> staged(new FileBeside(path));
    int error = 0;
    const system::Handle file = CreateTemporary(path, staged->temporaryPath_, error);
    if (file == system::NoFile) {
        staged->temporaryPath_.clear();
        return error;
    }
    error = system::AdoptPermissions(file, path);
    if (error == 0)
        error = system::WriteAll(file, bytes);
    // The data must be on the disk before the rename makes it the file.
    error = system::SyncAndClose(file, error);
    if (error != 0)
        return error; // the temporary file goes with `staged`
    return staged;
}

FileBeside::~FileBeside()
{
    if (!temporaryPath_.isEmpty())
        system::Remove(temporaryPath_);
}

int FileBeside::commit()
{
    if (const int error = system::Replace(temporaryPath_, path()))
        return error;
    temporaryPath_.clear();
    return 0;
}

} // namespace mivora
