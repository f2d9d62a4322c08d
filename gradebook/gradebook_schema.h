#pragma once

#include "gradebook/sqlite_connection.h"

#include <optional>

namespace mivora {

// The schema the program writes; a book's own is in its user_version. Each version adds a
// migration, which brings a book of the one before up to it.
inline constexpr int GradebookSchemaVersion = 1;

// The book's schema version: 0 for a new, empty file.
std::optional<int> SchemaVersionOf(SqliteConnection& connection);

// Brings the book from its version to GradebookSchemaVersion in one transaction: all the
// migrations or none. A book of a later version must not be given to it.
std::optional<DatabaseFailure> Migrate(SqliteConnection& connection);

} // namespace mivora
