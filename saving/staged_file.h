#pragma once

#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace mivora {

// One file's new content, made ready so that putting it in place is a single last step: written
// beside the old file (file_beside.h) or, where the folder refuses that, rewritten in place
// (file_in_place.h). A staged file that is destroyed uncommitted leaves the old file exactly as
// it was. Error codes are the system's own: errno values, or on Windows GetLastError() values.
class StagedFile
{
public:
    virtual ~StagedFile() = default;

    // Puts the new content in place. Returns 0, or the system's error code; an in-place file that
    // fails here may hold part of the new content.
    virtual int commit() = 0;
    virtual bool inPlace() const = 0;

    const QString& path() const { return path_; }

protected:
    explicit StagedFile(QString path) : path_(std::move(path)) {}

private:
    QString path_;
};

// The outcome of staging one file: the staged file, or the system's error code.
using Staging = std::variant<std::unique_ptr<StagedFile>, int>;

} // namespace mivora
