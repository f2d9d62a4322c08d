#include "saving/file_in_place.h"

#include <utility>

namespace mivora {

Staging FileInPlace::Stage(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<FileInPlace> staged(new FileInPlace(path));
    int error = 0;
    staged->file_ = system::OpenExisting(path, error);
    if (staged->file_ == system::NoFile)
        return error;
    staged->originalSize_ = system::SizeOf(staged->file_, error);
    if (error != 0)
        return error;
    staged->bytes_ = bytes;
    // Reserving the room first turns a full disk or a size limit into an error before the old
    // content is touched.
    if (const int reserved = system::Reserve(staged->file_, bytes.size()))
        return reserved;
    return staged;
}

FileInPlace::~FileInPlace()
{
    if (file_ == system::NoFile)
        return;
    // Give back the room reserved beyond the old end. Should that fail, the old content is still
    // whole; only a tail of zeros stays.
    if (bytes_.size() > originalSize_)
        system::Resize(file_, originalSize_);
    system::Close(file_);
}

int FileInPlace::commit()
{
    const system::Handle file = std::exchange(file_, system::NoFile);
    int error = system::WriteAll(file, bytes_);
    if (error == 0)
        error = system::Resize(file, bytes_.size());
    return system::SyncAndClose(file, error);
}

} // namespace mivora
