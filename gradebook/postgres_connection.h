#pragma once

#include "gradebook/database.h"

#include <QString>
#include <variant>

struct pg_conn;

namespace mivora {

// A connection to the gradebook on a school's PostgreSQL server, through libpq. Its failures are
// told in SQLite's codes (a full disk, a read-only server, a lock waited on too long…), so that
// the teacher hears the same words whichever the book is kept in.
class PostgresConnection final : public DatabaseConnection
{
public:
    // Connects as libpq's `conninfo` says ("host=… dbname=… user=…"); nothing where it fails.
    static std::variant<PostgresConnection, DatabaseFailure> Open(const QString& conninfo);

    PostgresConnection(PostgresConnection&& other) noexcept;
    PostgresConnection& operator=(PostgresConnection&& other) noexcept;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;
    ~PostgresConnection() override;

    std::optional<DatabaseFailure> execute(const char* sql) override;
    std::variant<std::unique_ptr<DatabaseStatement>, DatabaseFailure>
    prepare(const char* sql) override;
    DatabaseFailure failure() const override;
    std::optional<DatabaseFailure> beginWrite() override;
    std::optional<int> schemaVersion() override;
    std::optional<DatabaseFailure> migrate() override;

private:
    explicit PostgresConnection(pg_conn* connection) : connection_(connection) {}

    pg_conn* connection_ = nullptr;
    mutable DatabaseFailure last_; // of the last call that failed
};

} // namespace mivora
