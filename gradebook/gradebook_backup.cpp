// The whole book to one file and back.
#include "gradebook/gradebook.h"
#include "gradebook/gradebook_schema.h"
#include "gradebook/sqlite_connection.h"
#include "saving/file_export.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstring>
#include <sqlite3.h>

namespace mivora {
namespace {

// Bytes 18 and 19 of an SQLite file say how it is written: 1 with a rollback journal, 2 through
// a write-ahead log. A backup is one file with no log beside it, and a database in memory cannot
// have one, so both are marked for a rollback journal.
void MarkForRollbackJournal(QByteArray& bytes)
{
    constexpr qsizetype WriteVersion = 18;
    constexpr qsizetype ReadVersion = 19;
    constexpr char Rollback = 1;
    if (bytes.size() > ReadVersion) {
        bytes[WriteVersion] = Rollback;
        bytes[ReadVersion] = Rollback;
    }
}

GradebookProblem NotABackup(const QString& backup)
{
    return {GradebookProblem::Kind::Refused,
            QStringLiteral("“%1”不是成绩册的备份，或者已经损坏；现在的成绩册没有改动。")
                .arg(QDir::toNativeSeparators(backup))};
}

// The backup's bytes as a database in memory, checked to be a whole book this program reads.
std::variant<SqliteConnection, GradebookProblem> BackupInMemory(QByteArray bytes,
                                                                const QString& backup)
{
    MarkForRollbackJournal(bytes);
    auto opened = SqliteConnection::Open(QStringLiteral(":memory:"), true);
    if (!std::holds_alternative<SqliteConnection>(opened))
        return NotABackup(backup);
    auto& memory = std::get<SqliteConnection>(opened);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!copy)
        return NotABackup(backup);
    std::memcpy(copy, bytes.constData(), static_cast<std::size_t>(size));
    // The connection owns the copy from here on, and frees it.
    if (sqlite3_deserialize(memory.handle(), "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK)
        return NotABackup(backup);
    auto check = memory.prepareHere("PRAGMA quick_check");
    auto* statement = std::get_if<SqliteStatement>(&check);
    if (!statement || statement->step() != SqliteStatement::Step::Row ||
        statement->text(0) != QStringLiteral("ok"))
        return NotABackup(backup);
    const std::optional<int> version = SchemaVersionOf(memory);
    if (!version || *version < 1)
        return NotABackup(backup);
    if (*version > GradebookSchemaVersion)
        return GradebookProblem{GradebookProblem::Kind::Newer,
                                QStringLiteral("备份“%1”是更新版本的程序做的，这个版本不能恢复它。")
                                    .arg(QDir::toNativeSeparators(backup))};
    return std::move(memory);
}

GradebookProblem ServerKeepsItsOwnBackups()
{
    return {GradebookProblem::Kind::Refused,
            QStringLiteral(
                "成绩册在学校的服务器上，请服务器的管理员用它自己的备份（pg_dump）备份和恢复。")};
}

} // namespace

std::optional<GradebookProblem> Gradebook::backUpTo(const QString& backup)
{
    auto* file = dynamic_cast<SqliteConnection*>(connection_.get());
    if (!file)
        return ServerKeepsItsOwnBackups();
    // A copy of the book as one transaction sees it, in the file format itself.
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(file->handle(), "main", &size, 0);
    if (!bytes)
        return problemOf(connection_->failure());
    QByteArray copy(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    MarkForRollbackJournal(copy);
    if (const auto failure = ExportFile(backup, copy))
        return GradebookProblem{GradebookProblem::Kind::Unwritable,
                                QStringLiteral("备份没有做成。") + *failure};
    return std::nullopt;
}

GradebookOutcome<Gradebook> Gradebook::Restore(const QString& path, const QString& backup)
{
    QFile file(backup);
    if (!file.open(QIODevice::ReadOnly))
        return GradebookProblem{GradebookProblem::Kind::Refused,
                                QStringLiteral("备份“%1”打不开：%2")
                                    .arg(QDir::toNativeSeparators(backup), file.errorString())};
    const QByteArray bytes = file.readAll();
    auto memory = BackupInMemory(bytes, backup);
    if (auto* problem = std::get_if<GradebookProblem>(&memory))
        return *problem;
    auto opened = Open(path);
    if (auto* book = std::get_if<Gradebook>(&opened)) {
        auto* file = dynamic_cast<SqliteConnection*>(book->connection_.get());
        // Into the book in place, under its lock, so that another copy of the program reading it
        // sees the old book or the restored one, never a mixture.
        sqlite3_backup* copy = sqlite3_backup_init(
            file->handle(), "main", std::get<SqliteConnection>(memory).handle(), "main");
        if (!copy)
            return book->problemOf(book->connection_->failure());
        const int stepped = sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
        if (stepped != SQLITE_DONE)
            return book->problemOf({stepped, QString::fromUtf8(sqlite3_errstr(stepped))});
        if (auto failure = book->connection_->migrate())
            return book->problemOf(*failure);
        return std::move(*book);
    }
    if (std::get<GradebookProblem>(opened).kind != GradebookProblem::Kind::Damaged)
        return std::get<GradebookProblem>(opened);
    // A damaged book is kept beside, renamed, for whoever may still get something out of it.
    const QString aside = path + QStringLiteral(".损坏-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, aside))
        return GradebookProblem{GradebookProblem::Kind::Unwritable,
                                QStringLiteral("损坏的成绩册“%1”挪不开，备份没有恢复。")
                                    .arg(QDir::toNativeSeparators(path))};
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    if (const auto failure = ExportFile(path, bytes))
        return GradebookProblem{GradebookProblem::Kind::Unwritable,
                                QStringLiteral("备份没有恢复。") + *failure};
    return Open(path);
}

} // namespace mivora
