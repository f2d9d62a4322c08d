/*
 * Keeps classes and their pupils in a database behind one DatabaseConnection: a local SQLite file
 * or, where the build includes it, a PostgreSQL server. Open and OpenServer make the connection,
 * and prepareForUse checks the book and brings its schema up to date before a caller receives it.
 * After that, statements go through query, which prepares, binds and steps them; methods that
 * change data wrap their queries in write, which commits if the work reports no problem and rolls
 * back otherwise. Failures come back as a GradebookProblem in the return value.
 */
#include "gradebook/gradebook.h"

#include "gradebook/gradebook_schema.h"
#include "gradebook/sqlite_connection.h"
#ifdef MIVORA_GRADEBOOK_SERVER
#include "gradebook/postgres_connection.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sqlite3.h>

namespace mivora {
namespace {

// How long opening the book waits for another copy of the program to finish setting it up.
constexpr int SettingUpWaitMilliseconds = 15000;

} // namespace
QString Gradebook::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/成绩册.sqlite");
}

// Each stage returns its own problem at once, so a caller gets a Gradebook only after the folder,
// the connection, the lock and the preparation have all succeeded.
GradebookOutcome<Gradebook> Gradebook::Open(const QString& path)
{
    // mkpath also succeeds where the folder already exists, so an existing book passes straight
    // through.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return GradebookProblem{GradebookProblem::Kind::Unwritable,
                                QStringLiteral("成绩册“%1”建不成：它所在的文件夹建不起来。")
                                    .arg(QDir::toNativeSeparators(path))};
    auto opened = SqliteConnection::Open(path, true);
    if (auto* failure = std::get_if<DatabaseFailure>(&opened))
        return ProblemOf(*failure, path);
    Gradebook book(
        std::make_unique<SqliteConnection>(std::move(std::get<SqliteConnection>(opened))), path);
    // Two copies of the program setting up the same new book at once (its log, its schema)
    // can fail each other without waiting: they take turns at it.
    QLockFile settingUp(path + QStringLiteral(".lock"));
    // The lock is held until this function returns, which covers the whole of prepareForUse. If
    // the wait runs out, the problem is built from SQLite's own busy code, as if the database had
    // been locked.
    if (!settingUp.tryLock(SettingUpWaitMilliseconds))
        return ProblemOf({SQLITE_BUSY, QString()}, path);
    if (auto problem = book.prepareForUse())
        return *problem;
    return book;
}

GradebookOutcome<Gradebook> Gradebook::OpenServer(const QString& conninfo)
{
    // The server as messages name it: its connection, never its password.
    QString shown = conninfo;
    shown.remove(QRegularExpression(QStringLiteral("\\s*password\\s*=\\s*\\S+")));
    shown = ServerBookPrefix + shown.trimmed();
#ifdef MIVORA_GRADEBOOK_SERVER
    auto opened = PostgresConnection::Open(conninfo);
    if (auto* failure = std::get_if<DatabaseFailure>(&opened))
        return ProblemOf(*failure, shown);
    Gradebook book(
        std::make_unique<PostgresConnection>(std::move(std::get<PostgresConnection>(opened))),
        shown);
    if (auto problem = book.prepareForUse())
        return *problem;
    return book;
#else
    return GradebookProblem{
        GradebookProblem::Kind::Refused,
        QStringLiteral("这个版本的程序连不了学校的服务器（%1），成绩册只能放在这台电脑上。")
            .arg(shown)};
#endif
}

// The order matters: the file's soundness is checked first, then its version, then whether it is a
// book at all, and only after that are the journal mode and schema touched. A damaged, newer or
// foreign file is therefore turned away before those changes. Returns nullopt when the book is
// ready.
std::optional<GradebookProblem> Gradebook::prepareForUse()
{
    // A file is checked whole and kept with its log; a server keeps its own.
    const bool file = dynamic_cast<SqliteConnection*>(connection_.get()) != nullptr;
    const QString name = QDir::toNativeSeparators(path_);
    const GradebookProblem damaged{
        GradebookProblem::Kind::Damaged,
        QStringLiteral("成绩册“%1”已损坏，读不出来。可以从备份恢复它。").arg(name)};
    QString check;
    if (file) {
        // quick_check gives the single row "ok" for a sound file and rows describing the faults
        // otherwise. The rows are joined, so a fault makes the text differ from "ok".
        if (auto problem = query("PRAGMA quick_check", {},
                                 [&](const DatabaseStatement& row) { check += row.text(0); }))
            return problem;
        if (check != QStringLiteral("ok"))
            return damaged;
    }
    // No value means the version could not be read, which is different from 0, the version of a
    // new book.
    const std::optional<int> version = connection_->schemaVersion();
    if (!version)
        return problemOf(connection_->failure());
    if (*version > GradebookSchemaVersion)
        return GradebookProblem{
            GradebookProblem::Kind::Newer,
            QStringLiteral(
                "成绩册“%1”是更新版本的程序写的，这个版本不能打开它，以免改坏；请用新版本打开。")
                .arg(name)};
    if (file && *version == 0) {
        // A file of something else (an SQLite file the teacher chose by mistake) is not made a
        // book of.
        std::int64_t tables = 0;
        // sqlite_schema lists indexes, views and triggers as well as tables, so a file holding any
        // of these does not count as new.
        if (auto problem = query("SELECT count(*) FROM sqlite_schema", {},
                                 [&](const DatabaseStatement& row) { tables = row.integer(0); }))
            return problem;
        if (tables > 0)
            return damaged;
    }
    // The log is kept beside the file from the first write on, and is the file's own setting.
    if (auto failure = file ? connection_->execute("PRAGMA journal_mode = WAL") : std::nullopt)
        return problemOf(*failure);
    // A new book at version 0 gets its schema here too, by the same route as an older one; a book
    // already at the program's version is left as it is.
    if (*version < GradebookSchemaVersion) {
        if (auto failure = connection_->migrate())
            return problemOf(*failure);
    }
    return std::nullopt;
}

// Runs one statement to its end, calling row for each row found. Either callback may be empty. A
// bind that failed shows up at the first step. A failure can also come after some rows were
// delivered, so callers must drop what they have gathered when a problem is returned.
std::optional<GradebookProblem>
Gradebook::query(const char* sql, const std::function<void(DatabaseStatement&)>& bind,
                 const std::function<void(const DatabaseStatement&)>& row)
{
    auto prepared = connection_->prepare(sql);
    if (auto* failure = std::get_if<DatabaseFailure>(&prepared))
        return problemOf(*failure);
    // The pointer inside prepared owns the statement, so it lives until query returns. Row
    // callbacks must copy what they want to keep and not hold on to the statement.
    auto& statement = *std::get<std::unique_ptr<DatabaseStatement>>(prepared);
    if (bind)
        bind(statement);
    for (;;) {
        switch (statement.step()) {
        case DatabaseStatement::Step::Row:
            if (row)
                row(statement);
            continue;
        case DatabaseStatement::Step::Done:
            return std::nullopt;
        case DatabaseStatement::Step::Failed:
            return problemOf(connection_->failure());
        }
    }
}

// The value work returns decides between commit and rollback. Inside it, use query and not another
// write, since an inner COMMIT or ROLLBACK would end the outer transaction.
std::optional<GradebookProblem>
Gradebook::write(const std::function<std::optional<GradebookProblem>()>& work)
{
    if (auto failure = connection_->beginWrite())
        return problemOf(*failure);
    std::optional<GradebookProblem> problem = work();
    if (!problem) {
        if (auto failure = connection_->execute("COMMIT"))
            problem = problemOf(*failure);
    }
    // Also reached when COMMIT itself fails, which can leave an SQLite transaction open. The
    // rollback's own result is ignored, so the first problem is the one reported.
    if (problem)
        connection_->execute("ROLLBACK");
    return problem;
}

GradebookOutcome<std::vector<SchoolClass>> Gradebook::classes()
{
    std::vector<SchoolClass> found;
    if (auto problem = query("SELECT id, name FROM classes ORDER BY name", {},
                             [&](const DatabaseStatement& row) {
                                 found.push_back({row.integer(0), row.text(1)});
                             }))
        return *problem;
    return found;
}

// The look-up and the insertion share one write transaction, so another copy of the program cannot
// add the same name between them.
GradebookOutcome<RecordId> Gradebook::addClass(const QString& name)
{
    RecordId id = 0;
    auto problem = write([&]() -> std::optional<GradebookProblem> {
        bool taken = false;
        if (auto problem = query(
                "SELECT 1 FROM classes WHERE name = ?1",
                [&](DatabaseStatement& statement) { statement.bind(1, name); },
                [&](const DatabaseStatement&) { taken = true; }))
            return problem;
        if (taken)
            return GradebookProblem{GradebookProblem::Kind::Refused,
                                    QStringLiteral("已经有一个叫“%1”的班级了。").arg(name)};
        // RETURNING hands back the new id as a row of the insertion itself, so no second query is
        // needed to find it.
        return query(
            "INSERT INTO classes (name) VALUES (?1) RETURNING id",
            [&](DatabaseStatement& statement) { statement.bind(1, name); },
            [&](const DatabaseStatement& row) { id = row.integer(0); });
    });
    if (problem)
        return *problem;
    return id;
}

// With withThoseWhoLeft true, ?2 is 1 and the condition holds for the whole class; otherwise only
// rows with left_class 0 remain. The order is by position, which addPupils hands out.
GradebookOutcome<std::vector<Pupil>> Gradebook::pupils(RecordId classId, bool withThoseWhoLeft)
{
    std::vector<Pupil> found;
    if (auto problem = query(
            "SELECT id, number, name, left_class FROM pupils WHERE class_id = ?1 AND "
            "(?2 = 1 OR left_class = 0) ORDER BY position",
            [&](DatabaseStatement& statement) {
                // A bare bool converts equally well to std::int64_t and to double, so the type is
                // spelled out to choose the overload of bind.
                statement.bind(1, classId).bind(2, std::int64_t{withThoseWhoLeft});
            },
            [&](const DatabaseStatement& row) {
                found.push_back(
                    {row.integer(0), classId, row.text(1), row.text(2), row.integer(3) != 0});
            }))
        return *problem;
    return found;
}

// The whole list is one transaction: if the third pupil's number is taken, the first two
// insertions are undone as well.
std::optional<GradebookProblem> Gradebook::addPupils(RecordId classId,
                                                     const std::vector<Pupil>& pupils)
{
    return write([&]() -> std::optional<GradebookProblem> {
        // New pupils go after the highest position in the class: 8 and 9 after a highest of 7. In
        // an empty class MAX is null, COALESCE makes it 0, and the first pupil gets 1.
        std::int64_t position = 0;
        if (auto problem = query(
                "SELECT COALESCE(MAX(position), 0) FROM pupils WHERE class_id = ?1",
                [&](DatabaseStatement& statement) { statement.bind(1, classId); },
                [&](const DatabaseStatement& row) { position = row.integer(0); }))
            return problem;
        for (const Pupil& pupil : pupils) {
            bool taken = false;
            // Asked afresh for each pupil, after the earlier ones are inserted, so a number
            // repeated within the given list is caught too. Pupils who left are not filtered out,
            // so their numbers stay taken.
            if (auto problem = query(
                    "SELECT 1 FROM pupils WHERE class_id = ?1 AND number = ?2",
                    [&](DatabaseStatement& statement) {
                        statement.bind(1, classId).bind(2, pupil.number);
                    },
                    [&](const DatabaseStatement&) { taken = true; }))
                return problem;
            if (taken)
                return GradebookProblem{
                    GradebookProblem::Kind::Refused,
                    QStringLiteral("学号 %1 在这个班里已经有了，一个也没有加进去。")
                        .arg(pupil.number)};
            if (auto problem = query(
                    "INSERT INTO pupils (class_id, number, name, position) VALUES (?1, ?2, ?3, ?4)",
                    [&](DatabaseStatement& statement) {
                        statement.bind(1, classId)
                            .bind(2, pupil.number)
                            .bind(3, pupil.name)
                            .bind(4, ++position);
                    }))
                return problem;
        }
        return std::nullopt;
    });
}

// Only the flag changes; the row and its number stay, so pupils can still list someone who left,
// and passing false brings them back. An id that matches no row updates nothing and reports no
// problem.
std::optional<GradebookProblem> Gradebook::setLeft(RecordId pupilId, bool left)
{
    return write([&] {
        return query("UPDATE pupils SET left_class = ?2 WHERE id = ?1",
                     [&](DatabaseStatement& statement) {
                         statement.bind(1, pupilId).bind(2, std::int64_t{left});
                     });
    });
}

} // namespace mivora
