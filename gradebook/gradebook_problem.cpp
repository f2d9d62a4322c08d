/*
 * Turns a database failure into a problem kind and a message for the teacher. ProblemOf picks the
 * kind from the SQLite result code, and only its fallback branch asks ReasonOf for a cause. Books
 * on a server go through the same codes, with some causes worded differently.
 */
#include "gradebook/gradebook_problem.h"

#include <QDir>
#include <sqlite3.h>

namespace mivora {
namespace {

QString ReasonOf(int primaryCode, bool onServer)
{
    switch (primaryCode) {
    case SQLITE_FULL:
        return onServer ? QStringLiteral("服务器的磁盘空间不足") : QStringLiteral("磁盘空间不足");
    case SQLITE_READONLY:
        return onServer ? QStringLiteral("服务器只许读、不许写")
                        : QStringLiteral("文件或它所在的文件夹是只读的，或者没有写入权限");
    case SQLITE_CANTOPEN:
        return onServer ? QStringLiteral("连不上学校的服务器，请检查网络和连接的写法")
                        : QStringLiteral("打不开文件：文件夹不存在，或者没有权限");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有权限");
    default:
        return QStringLiteral("读写出错");
    }
}

} // namespace

GradebookProblem ProblemOf(const DatabaseFailure& failure, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    // Extended result codes keep the primary code in their low byte.
    constexpr int PrimaryCodeMask = 0xFF;
    // For example, SQLITE_BUSY_SNAPSHOT is 517, or 2 * 256 + 5; the mask leaves 5, SQLITE_BUSY, so
    // it is reported as Busy.
    const int primaryCode = failure.code & PrimaryCodeMask;
    switch (primaryCode) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {GradebookProblem::Kind::Damaged,
                QStringLiteral("成绩册“%1”已损坏，读不出来。可以从备份恢复它。").arg(name)};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {
            GradebookProblem::Kind::Busy,
            QStringLiteral("成绩册“%1”正被另一个打开的程序使用，请稍后再试；这次的改动没有记下。")
                .arg(name)};
    default:
        // The three texts go into one arg call, so a "%2" within a path is not taken for a
        // placeholder.
        return {
            GradebookProblem::Kind::Unwritable,
            QStringLiteral("成绩册“%1”写不进去：%2（%3）。这次的改动没有记下，原来的记录都还在。")
                .arg(name, ReasonOf(primaryCode, path.startsWith(ServerBookPrefix)), failure.text)};
    }
}

} // namespace mivora
