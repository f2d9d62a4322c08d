/*
 * Saves the problem and answer texts as a pair and words the outcome for the user. Save encodes
 * both texts, then stages both files, and only then commits them, so a failure before the commit
 * leaves both old files as they were. A failure during the commit can leave the pair mismatched,
 * and StateAfter tells the user which file is in what state.
 */
#include "sheet_files.h"

#include "failure_reason.h"
#include "file_set.h"
#include "gbk.h"
#include "home_folder.h"

#include <QDir>

namespace mivora {
namespace {

const QString Unchanged = QStringLiteral("两个文件都没有改动。");

QString NativePath(const QString& directory, const QString& fileName)
{
    return QDir::toNativeSeparators(QDir(directory).filePath(fileName));
}

} // namespace

QString DefaultSheetDirectory()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return HomeFolder();
#endif
}

QString StateAfter(const CommitFault& fault, const QString& problemPath, const QString& answerPath)
{
    // Files are committed in order, problems first: 0 replaced means the problem file failed,
    // otherwise the answer file did. With 1 replaced and nothing partly written, the problems are
    // new and the answers still old.
    if (fault.replaced == 0) {
        return fault.partlyWritten ? QStringLiteral("%1 可能只写入了一部分；%2 没有改动。")
                                         .arg(problemPath, answerPath)
                                   : Unchanged;
    }
    return fault.partlyWritten
               ? QStringLiteral("%1 已是新的题目；%2 可能只写入了一部分，与新题目不配套。")
                     .arg(problemPath, answerPath)
               : QStringLiteral("%1 已是新的题目；%2 仍是原来的答案，与新题目不配套。")
                     .arg(problemPath, answerPath);
}

QString SaveError::message() const
{
    return QStringLiteral("保存失败：无法写入 %1\n原因：%2\n%3").arg(file, reason, state);
}

SaveResult Save(const QString& js, const QString& jg, const QString& directory)
{
    // Without a folder there is no full path to report, so the bare file name stands in.
    if (directory.isEmpty())
        return SaveError{ProblemFileName, QStringLiteral("找不到用户的主目录，不知道该存到哪里"),
                         Unchanged};

    const QString problemPath = NativePath(directory, ProblemFileName);
    const QString answerPath = NativePath(directory, AnswerFileName);
    std::vector<NewContent> contents;
    // Both texts are encoded before anything touches the disk, so a character GBK lacks in the
    // answers also keeps the problems from being written.
    for (const auto& [path, text] : {std::pair{problemPath, js}, std::pair{answerPath, jg}}) {
        const auto bytes = EncodeGbk(text + QStringLiteral("\r\n"));
        if (!bytes)
            return SaveError{path, QStringLiteral("内容含有 GBK 编码无法表示的字符"), Unchanged};
        contents.push_back({path, *bytes});
    }

    auto staging = StageAll(contents);
    // `staging` holds either the fault or the staged files, so the get below is reached only with
    // files.
    if (const auto* fault = std::get_if<FileFault>(&staging))
        return SaveError{fault->path, FailureReason(fault->error), Unchanged};
    if (const auto fault = CommitAll(std::get<std::vector<StagedFile>>(staging)))
        return SaveError{fault->fault.path, FailureReason(fault->fault.error),
                         StateAfter(*fault, problemPath, answerPath)};
    return QStringLiteral("已保存到%1，%2").arg(problemPath, AnswerFileName);
}

} // namespace mivora
