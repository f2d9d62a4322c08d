// The gradebook's schema on a PostgreSQL server: the file's migrations in the server's words
// (MigrationSql), the version kept in a table of its own.
#include "gradebook/gradebook_schema.h"
#include "gradebook/postgres_connection.h"

#include <string>

namespace mivora {

std::optional<int> PostgresConnection::schemaVersion()
{
    // A book never migrated has no table of its version.
    const auto single = [this](const char* sql) -> std::optional<std::int64_t> {
        auto prepared = prepare(sql);
        auto* statement = std::get_if<std::unique_ptr<DatabaseStatement>>(&prepared);
        if (!statement || (*statement)->step() != DatabaseStatement::Step::Row)
            return std::nullopt;
        return (*statement)->integer(0);
    };
    const auto kept =
        single("SELECT CASE WHEN to_regclass('gradebook_schema') IS NULL THEN 0 ELSE 1 END");
    if (!kept || *kept == 0)
        return kept ? std::optional(0) : std::nullopt;
    const auto version = single("SELECT COALESCE(MAX(version), 0) FROM gradebook_schema");
    return version ? std::optional(static_cast<int>(*version)) : std::nullopt;
}

std::optional<DatabaseFailure> PostgresConnection::migrate()
{
    if (auto failure = beginWrite())
        return failure;
    // Read again under the lock: another copy of the program may have migrated the book since.
    const std::optional<int> version = schemaVersion();
    std::optional<DatabaseFailure> failure;
    if (!version)
        failure = this->failure();
    for (int step = version.value_or(0); !failure && step < GradebookSchemaVersion; ++step)
        failure = execute(MigrationSql(step, SqlDialect::Postgres).c_str());
    const std::string setVersion =
        "CREATE TABLE IF NOT EXISTS gradebook_schema (version INTEGER NOT NULL); "
        "DELETE FROM gradebook_schema; INSERT INTO gradebook_schema VALUES (" +
        std::to_string(GradebookSchemaVersion) + ")";
    if (!failure)
        failure = execute(setVersion.c_str());
    if (!failure)
        failure = execute("COMMIT");
    if (failure)
        execute("ROLLBACK");
    return failure;
}

} // namespace mivora
