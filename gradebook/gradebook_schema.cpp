/*
 * Reads a SQLite book's schema version and brings an older book up to the current one. The version
 * lives in the file's user_version, which SQLite starts at 0, and serves as the index of the first
 * migration still to run. Migrations and the new version number are written in one transaction, so
 * a failure on the way leaves the book as it was.
 */
#include "gradebook/gradebook_schema.h"

#include <array>
#include <string>

namespace mivora {
namespace {

// Migration i brings schema i to i + 1. A migration once released is never changed: books of
// every version must come up the same way.
constexpr std::array<const char*, GradebookSchemaVersion> Migrations = {
    R"sql(
CREATE TABLE classes (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE pupils (
    id INTEGER PRIMARY KEY,
    class_id INTEGER NOT NULL REFERENCES classes (id),
    number TEXT NOT NULL,
    name TEXT NOT NULL,
    position INTEGER NOT NULL,
    left_class INTEGER NOT NULL DEFAULT 0,
    UNIQUE (class_id, number)
);
CREATE TABLE printed_sets (
    id INTEGER PRIMARY KEY,
    set_key BLOB NOT NULL UNIQUE,
    class_id INTEGER REFERENCES classes (id),
    title TEXT NOT NULL,
    printed_at TEXT NOT NULL
);
CREATE TABLE set_copies (
    set_id INTEGER NOT NULL REFERENCES printed_sets (id) ON DELETE CASCADE,
    copy INTEGER NOT NULL,
    pupil_id INTEGER NOT NULL REFERENCES pupils (id),
    PRIMARY KEY (set_id, copy)
);
CREATE TABLE graded_pages (
    id INTEGER PRIMARY KEY,
    set_id INTEGER NOT NULL REFERENCES printed_sets (id),
    copy INTEGER NOT NULL,
    page INTEGER NOT NULL,
    pupil_id INTEGER REFERENCES pupils (id),
    graded_at TEXT NOT NULL,
    seconds REAL NOT NULL,
    UNIQUE (set_id, copy, page)
);
CREATE INDEX graded_pages_by_pupil ON graded_pages (pupil_id, graded_at);
CREATE TABLE answers (
    page_id INTEGER NOT NULL REFERENCES graded_pages (id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    problem TEXT NOT NULL,
    kind TEXT NOT NULL,
    expected TEXT NOT NULL,
    written TEXT NOT NULL,
    mark INTEGER NOT NULL CHECK (mark IN (0, 1, 2)),
    teacher_says_right INTEGER CHECK (teacher_says_right IN (0, 1)),
    crop BLOB,
    PRIMARY KEY (page_id, number)
);
CREATE INDEX answers_by_problem ON answers (problem);
)sql",
};

} // namespace

std::optional<int> SchemaVersionOf(SqliteConnection& connection)
{
    auto prepared = connection.prepareHere("PRAGMA user_version");
    auto* statement = std::get_if<SqliteStatement>(&prepared);
    if (!statement || statement->step() != SqliteStatement::Step::Row)
        return std::nullopt;
    return static_cast<int>(statement->integer(0));
}

std::optional<DatabaseFailure> Migrate(SqliteConnection& connection)
{
    // IMMEDIATE takes the write lock at once, not at the first write, so the version read next
    // can't be changed by another writer.
    if (auto failure = connection.execute("BEGIN IMMEDIATE"))
        return failure;
    // Read again under the lock: another copy of the program may have migrated the book since.
    const int version = SchemaVersionOf(connection).value_or(GradebookSchemaVersion);
    // A book at version 0 runs Migrations[0] and ends at 1; a book already at the current version
    // runs none.
    for (int step = version; step < GradebookSchemaVersion; ++step) {
        if (auto failure = connection.execute(Migrations[static_cast<std::size_t>(step)])) {
            // The failure was stored before this, so the caller gets the migration's error
            // whatever becomes of the rollback.
            connection.execute("ROLLBACK");
            return failure;
        }
    }
    const std::string setVersion =
        "PRAGMA user_version = " + std::to_string(GradebookSchemaVersion);
    if (auto failure = connection.execute(setVersion.c_str())) {
        connection.execute("ROLLBACK");
        return failure;
    }
    if (auto failure = connection.execute("COMMIT")) {
        // A failed COMMIT, for example on a busy file, can leave the transaction open; the
        // rollback ends it so that the connection can be used again.
        connection.execute("ROLLBACK");
        return failure;
    }
    return std::nullopt;
}

} // namespace mivora
