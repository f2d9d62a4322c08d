#pragma once

#include "gradebook/sqlite_connection.h"

#include <optional>
#include <string>

namespace mivora {

// The schema the program writes; a book's own is in its user_version. Each version adds a
// migration, which brings a book of the one before up to it.
inline constexpr int GradebookSchemaVersion = 1;

// Migration `step` (from schema `step` to `step` + 1) as SQLite reads it, or as a PostgreSQL
// server does: the same tables, columns and keys, its types in the server's words (identity
// columns, bigint, bytea, double precision).
enum class SqlDialect { Sqlite, Postgres };
std::string MigrationSql(int step, SqlDialect dialect);

// The book's schema version: 0 for a new, empty file.
std::optional<int> SchemaVersionOf(SqliteConnection& connection);

// Brings the book from its version to GradebookSchemaVersion in one transaction: all the
// migrations or none. A book of a later version must not be given to it.
std::optional<DatabaseFailure> Migrate(SqliteConnection& connection);

} // namespace mivora
