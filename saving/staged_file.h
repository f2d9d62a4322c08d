#pragma once

#include "saving/system_file.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace mivora {

// One file's new content, made ready so that putting it in place is a single last step.
//
// Beside: the content is written to a temporary file in the same folder and flushed to the disk;
// Commit renames it over the old file, so readers see the old file or the new one, never a mix.
// InPlace: for folders that refuse a temporary file. The existing file is opened and room for
// the content is reserved; Commit rewrites the file (its old content is untouched until then).
//
// A staged file that is destroyed uncommitted leaves the old file exactly as it was.
//
// Error codes are the system's own: errno values, or on Windows GetLastError() values.
class StagedFile
{
public:
    // The outcome of staging: the staged file, or the system's error code.
    using Staging = std::variant<StagedFile, int>;

    static Staging Beside(const QString& path, const QByteArray& bytes);
    static Staging InPlace(const QString& path, const QByteArray& bytes);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Puts the new content in place. Returns 0, or the system's error code; an in-place file that
    // fails here may hold part of the new content.
    int Commit();

    const QString& path() const { return path_; }
    bool inPlace() const { return inPlace_; }

private:
    StagedFile(QString path, bool inPlace);

    QString path_;
    bool inPlace_ = false;
    QString temporaryPath_;                // Beside: the temporary file, until it is renamed
    QByteArray bytes_;                     // InPlace: the content still to be written
    system::Handle file_ = system::NoFile; // InPlace: the open file
    qint64 originalSize_ = 0;
};

// The longest file name, in bytes, that the usual file systems take.
inline constexpr int FileNameLimit = 255;

// A hidden name beside `target` for a temporary file, random so that it is most likely free, and
// never longer than FileNameLimit.
QString TemporaryNameBeside(const QString& target);

// The file that `path` stands for: itself, or where its chain of symbolic links ends (a link
// that points nowhere yet ends at the name it points to). Writing there keeps the links.
QString FinalTarget(const QString& path);

} // namespace mivora
