#pragma once

#include "saving/staged_file.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace mivora {

// A file and the bytes it is to hold.
struct NewContent
{
    QString path;
    QByteArray bytes;
};

// A file that could not be written, and the system's error code saying why.
struct FileFault
{
    QString path;
    int error = 0;
};

// QSaveFile is not used: it renames each file as it is committed, and the pair must be on the
// disk, both of them, before either replaces its old file.
//
// Makes every file ready to be replaced before any of them is: each is checked, then written in
// full beside its old file. Where the folder refuses new files but all the files exist and are
// writable, they are prepared for rewriting in place instead. On a fault nothing has changed.
// `contents` holds at least one file, all in one folder. A file that is a symbolic link is
// written where the link leads, and the link stays; faults name that file.
using StagedFiles = std::vector<std::unique_ptr<StagedFile>>;
std::variant<StagedFiles, FileFault> StageAll(std::vector<NewContent> contents);

// A commit that stopped part-way.
struct CommitFault
{
    FileFault fault;
    std::size_t replaced = 0;   // how many files, in order, already hold their new content
    bool partlyWritten = false; // the failing file was rewritten in place and may be incomplete
};

// Puts the staged files in place, in order.
std::optional<CommitFault> CommitAll(StagedFiles& staged);

// Replaces the file at `path` (where its links lead) with `bytes`, whole and on the disk, or
// leaves it as it was. No writing in place: where the folder refuses a new file, this fails.
std::optional<FileFault> ReplaceFile(const QString& path, const QByteArray& bytes);

} // namespace mivora
