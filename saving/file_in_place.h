#pragma once

#include "saving/staged_file.h"
#include "saving/system_file.h"

#include <QByteArray>

namespace mivora {

// For folders that refuse a temporary file: the existing file is opened and room for the content
// is reserved; the commit rewrites the file, whose old content is untouched until then.
class FileInPlace final : public StagedFile
{
public:
    static Staging Stage(const QString& path, const QByteArray& bytes);
    ~FileInPlace() override;

    int commit() override;
    bool inPlace() const override { return true; }

private:
    explicit FileInPlace(const QString& path) : StagedFile(path) {}

    QByteArray bytes_;                     // the content still to be written
    system::Handle file_ = system::NoFile; // the open file, until the commit
    qint64 originalSize_ = 0;
};

} // namespace mivora
