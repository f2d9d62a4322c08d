#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace mivora {

// What SQLite said when a call failed: its result code (SQLITE_FULL, SQLITE_BUSY…) and text.
struct SqliteFailure
{
    int code = 0;
    QString text;
};

class SqliteStatement;

// One open SQLite database file. Every connection waits its turn for a lock held by another
// (another copy of the program) rather than failing at once, enforces foreign keys and writes
// through a write-ahead log.
class SqliteConnection
{
public:
    // Opens (and, with `create`, creates) the file; nothing opened where it fails.
    static std::variant<SqliteConnection, SqliteFailure> Open(const QString& path, bool create);

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs statements that return no rows.
    std::optional<SqliteFailure> execute(const char* sql);
    std::variant<SqliteStatement, SqliteFailure> prepare(const char* sql);
    std::int64_t lastInsertedRow() const;
    SqliteFailure failure() const; // the connection's last error
    sqlite3* handle() const { return database_; }

private:
    explicit SqliteConnection(sqlite3* database) : database_(database) {}

    sqlite3* database_ = nullptr;
};

// A prepared statement: bind its parameters (from 1), step through its rows, read its columns
// (from 0).
class SqliteStatement
{
public:
    enum class Step { Row, Done, Failed };

    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, const QByteArray& bytes); // a blob
    SqliteStatement& bindNull(int index);
    // Where a bind failed (SQLITE_TOOBIG, SQLITE_NOMEM), `step` says so rather than running.
    Step step();
    // Steps once for a statement that returns nothing; the failure where it did not end well.
    std::optional<SqliteFailure> run();
    void reset();

    std::int64_t integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the statement steps again: for what is read by the
    // hundred thousand, where making each a QString would cost more than reading it.
    std::string_view utf8(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

private:
    friend class SqliteConnection;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    void noteBind(int result);

    sqlite3_stmt* statement_ = nullptr;
    int bindResult_ = 0;
};

} // namespace mivora
