#pragma once

#include "saving/staged_file.h"

#include <QByteArray>

namespace mivora {

// New content written in full to a temporary file in the same folder and flushed to the disk;
// the commit renames it over the old file, so readers see the old file or the new one, never a
// mix.
class FileBeside final : public StagedFile
{
public:
    static Staging Stage(const QString& path, const QByteArray& bytes);
    ~FileBeside() override;

    int commit() override;
    bool inPlace() const override { return false; }

private:
    explicit FileBeside(const QString& path) : StagedFile(path) {}

    QString temporaryPath_; // until it is renamed
};

} // namespace mivora
