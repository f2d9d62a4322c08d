#pragma once

#include "gradebook/database.h"

#include <QString>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace mivora {

class SqliteStatement;

// One open SQLite database file. Every connection waits its turn for a lock held by another
// (another copy of the program) rather than failing at once, enforces foreign keys and writes
// through a write-ahead log.
class SqliteConnection final : public DatabaseConnection
{
public:
    // Opens (and, with `create`, creates) the file; nothing opened where it fails.
    static std::variant<SqliteConnection, DatabaseFailure> Open(const QString& path, bool create);

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() override;

    std::optional<DatabaseFailure> execute(const char* sql) override;
    std::variant<std::unique_ptr<DatabaseStatement>, DatabaseFailure>
    prepare(const char* sql) override;
    DatabaseFailure failure() const override;
    std::optional<DatabaseFailure> beginWrite() override;
    std::optional<int> schemaVersion() override;
    std::optional<DatabaseFailure> migrate() override;

    // The statement as SQLite's own, for what only SQLite does.
    std::variant<SqliteStatement, DatabaseFailure> prepareHere(const char* sql);
    sqlite3* handle() const { return database_; }

private:
    explicit SqliteConnection(sqlite3* database) : database_(database) {}

    sqlite3* database_ = nullptr;
};

// A prepared statement: bind its parameters (from 1), step through its rows, read its columns
// (from 0).
class SqliteStatement final : public DatabaseStatement
{
public:
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() override;

    SqliteStatement& bind(int index, std::int64_t value) override;
    SqliteStatement& bind(int index, double value) override;
    SqliteStatement& bind(int index, const QString& text) override;
    SqliteStatement& bind(int index, const QByteArray& bytes) override;
    SqliteStatement& bindNull(int index) override;
    // A bind that failed (SQLITE_TOOBIG, SQLITE_NOMEM) fails the step.
    Step step() override;
    std::optional<DatabaseFailure> run() override;
    void reset() override;

    std::int64_t integer(int column) const override;
    double real(int column) const override;
    QString text(int column) const override;
    std::string_view utf8(int column) const override;
    QByteArray blob(int column) const override;
    bool isNull(int column) const override;

private:
    friend class SqliteConnection;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    void noteBind(int result);

    sqlite3_stmt* statement_ = nullptr;
    int bindResult_ = 0;
};

} // namespace mivora
