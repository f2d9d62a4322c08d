#include "saving/sheet_files.h"

#include "generation/problem_spelling.h"
#include "saving/failure_reason.h"
#include "saving/file_set.h"
#include "saving/gbk.h"
#include "saving/system_file.h"

#include <QDir>
#include <QLockFile>

namespace mivora {
namespace {

const QString Unchanged = QStringLiteral("两个文件都没有改动。");
// Each file is its text and one more line break.
const QString FileEnding = QString::fromLatin1(LineBreak.data(), LineBreak.size());

QString NativePath(const QString& directory, const QString& fileName)
{
    return QDir::toNativeSeparators(QDir(directory).filePath(fileName));
}

} // namespace

QString StateAfter(const CommitFault& fault, const QString& problemPath, const QString& answerPath)
{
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

namespace {

// A save into one folder; `movable` when it failed only because the folder refuses the user new
// files, so that nothing changed and another folder may take the pair.
struct Attempt
{
    SaveResult result;
    bool movable = false;
};

constexpr int LockWaitMilliseconds = 10000; // far longer than a save takes

Attempt SaveIn(const QString& directory, const QByteArray& problemBytes,
               const QByteArray& answerBytes)
{
    const QString problemPath = NativePath(directory, ProblemFileName);
    const QString answerPath = NativePath(directory, AnswerFileName);
    // Two copies of the program saving at once take turns, so that the pair on disk is always
    // one save's. A folder that refuses the lock file refuses the pair's new files too, and
    // the save goes on to say so (or to rewrite the files in place, the one way left there).
    QLockFile lock(QDir(directory).filePath(SaveLockName));
    if (!lock.tryLock(LockWaitMilliseconds) && lock.error() == QLockFile::LockFailedError)
        return {SaveError{problemPath, QStringLiteral("另一个程序正在保存这两个文件，请稍后再试"),
                          Unchanged}};
    auto staging = StageAll({{problemPath, problemBytes}, {answerPath, answerBytes}});
    if (const auto* fault = std::get_if<FileFault>(&staging))
        return {SaveError{fault->path, FailureReason(fault->error), Unchanged},
                system::RefusesNewFiles(fault->error)};
    if (const auto fault = CommitAll(std::get<StagedFiles>(staging)))
        return {SaveError{fault->fault.path, FailureReason(fault->fault.error),
                          StateAfter(*fault, problemPath, answerPath)}};
    return {QStringLiteral("已保存到%1，%2").arg(problemPath, AnswerFileName)};
}

} // namespace

SaveResult SaveSheetFiles(const QString& problemText, const QString& answerText,
                          const QString& directory, const QString& fallback)
{
    if (directory.isEmpty())
        return SaveError{ProblemFileName, QStringLiteral("找不到用户的主目录，不知道该存到哪里"),
                         Unchanged};

    const QString texts[] = {problemText, answerText};
    const QString names[] = {ProblemFileName, AnswerFileName};
    QByteArray bytes[2];
    for (int i = 0; i < 2; ++i) {
        const auto encoded = EncodeGbk(texts[i] + FileEnding);
        if (!encoded)
            return SaveError{NativePath(directory, names[i]),
                             QStringLiteral("内容含有 GBK 编码无法表示的字符"), Unchanged};
        bytes[i] = *encoded;
    }

    Attempt attempt = SaveIn(directory, bytes[0], bytes[1]);
    if (!attempt.movable || fallback.isEmpty())
        return attempt.result;
    // The preferred folder refused the user; the pair goes whole to the fallback instead.
    attempt = SaveIn(fallback, bytes[0], bytes[1]);
    if (auto* error = std::get_if<SaveError>(&attempt.result))
        error->state = QStringLiteral("%1 不允许新建文件，改存到这里也没有成功。")
                           .arg(QDir::toNativeSeparators(directory)) +
                       error->state;
    return attempt.result;
}

} // namespace mivora
