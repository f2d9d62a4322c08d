/*
 * Replaces files in two phases, so that most faults show up before an old file changes. StageAll
 * resolves links, checks each target and prepares its new content; CommitAll then puts the
 * contents in place one after another and syncs the folders. ReplaceFile does both phases for a
 * single file.
 */
#include "saving/file_set.h"

#include "saving/file_beside.h"
#include "saving/file_in_place.h"
#include "saving/file_paths.h"
#include "saving/system_file.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace mivora {
namespace {

// Rewriting in place opens files that are already there, so one new file in the set rules it out.
bool AllExist(const std::vector<NewContent>& contents)
{
    return std::all_of(contents.begin(), contents.end(),
                       [](const NewContent& content) { return QFileInfo::exists(content.path); });
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

// The contents must not be empty, since the first one is staged unconditionally.
std::variant<StagedFiles, FileFault> StageAll(std::vector<NewContent> contents)
{
    // Links are resolved first, so that the temporary file lies beside the real file and the
    // rename does not replace the link.
    for (NewContent& content : contents)
        content.path = FinalTarget(content.path);
    for (const NewContent& content : contents) {
        if (const int error = system::CheckWritable(content.path))
            return FileFault{content.path, error};
    }

    StagedFiles staged;
    staged.reserve(contents.size());
    bool inPlace = false;
    const auto stage = [&](const NewContent& content) -> std::optional<FileFault> {
        auto staging = inPlace ? FileInPlace::Stage(content.path, content.bytes)
                               : FileBeside::Stage(content.path, content.bytes);
        if (const int* error = std::get_if<int>(&staging))
            return FileFault{content.path, *error};
        staged.push_back(std::move(std::get<std::unique_ptr<StagedFile>>(staging)));
        return std::nullopt;
    };

    // The files mostly share a folder, so the first one tells whether it takes new files.
    auto fault = stage(contents.front());
    // Nothing is staged yet at this point, so the switch to rewriting in place holds for the whole
    // set.
    if (fault && system::RefusesNewFiles(fault->error) && AllExist(contents)) {
        inPlace = true;
        fault = stage(contents.front());
    }
    for (std::size_t i = 1; !fault && i < contents.size(); ++i)
        fault = stage(contents[i]);
    // Dropping the files staged so far removes their temporary files or gives back their reserved
    // room.
    if (fault)
        return *fault;
    return staged;
}

std::optional<CommitFault> CommitAll(StagedFiles& staged)
{
    for (std::size_t i = 0; i < staged.size(); ++i) {
        // Earlier files stay replaced: if the second of three fails, the index is 1 and one file
        // is already new.
        if (const int error = staged[i]->commit())
            return CommitFault{{staged[i]->path(), error}, i, staged[i]->inPlace()};
    }
    // Renamed files are made lasting by their folders; files rewritten in place already are.
    QStringList folders;
    for (const auto& file : staged) {
        if (!file->inPlace() && !folders.contains(FolderOf(file->path())))
            folders.append(FolderOf(file->path()));
    }
    for (const QString& folder : folders)
        system::SyncFolder(folder);
    return std::nullopt;
}

// Unlike StageAll, this does not fall back to rewriting in place: a folder that refuses new files
// is a fault.
std::optional<FileFault> ReplaceFile(const QString& link, const QByteArray& bytes)
{
    const QString path = FinalTarget(link);
    if (const int error = system::CheckWritable(path))
        return FileFault{path, error};
    auto staging = FileBeside::Stage(path, bytes);
    if (const int* error = std::get_if<int>(&staging))
        return FileFault{path, *error};
    if (const int error = std::get<std::unique_ptr<StagedFile>>(staging)->commit())
        return FileFault{path, error};
    system::SyncFolder(FolderOf(path));
    return std::nullopt;
}

} // namespace mivora
