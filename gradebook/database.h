#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

namespace mivora {

// What the database said when a call failed: an SQLite result code (SQLITE_FULL, SQLITE_BUSY…),
// onto which a server's error codes are mapped, and the database's own text.
struct DatabaseFailure
{
    int code = 0;
    QString text;
};

// A statement ready to run: bind its parameters (from 1, written ?1, ?2… in the SQL), step
// through its rows, read its columns (from 0).
class DatabaseStatement
{
public:
    enum class Step { Row, Done, Failed };

    virtual ~DatabaseStatement() = default;

    virtual DatabaseStatement& bind(int index, std::int64_t value) = 0;
    virtual DatabaseStatement& bind(int index, double value) = 0;
    virtual DatabaseStatement& bind(int index, const QString& text) = 0;
    virtual DatabaseStatement& bind(int index, const QByteArray& bytes) = 0; // a blob
    virtual DatabaseStatement& bindNull(int index) = 0;
    // Where a bind failed, `step` says so rather than running.
    virtual Step step() = 0;
    // Steps once for a statement that returns nothing; the failure where it did not end well.
    virtual std::optional<DatabaseFailure> run() = 0;
    // Ready to run again, its parameters unbound.
    virtual void reset() = 0;

    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    // The column's UTF-8 bytes, valid until the statement steps again: for what is read by the
    // hundred thousand, where making each a QString would cost more than reading it.
    virtual std::string_view utf8(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

// A connection to the book's database: SQLite's file, or a school's PostgreSQL server.
class DatabaseConnection
{
public:
    virtual ~DatabaseConnection() = default;

    // Runs statements that return no rows.
    virtual std::optional<DatabaseFailure> execute(const char* sql) = 0;
    virtual std::variant<std::unique_ptr<DatabaseStatement>, DatabaseFailure>
    prepare(const char* sql) = 0;
    virtual DatabaseFailure failure() const = 0; // the connection's last error

    // A transaction that holds the book's write lock from its start, so that two copies of the
    // program writing at once take turns rather than undo each other.
    virtual std::optional<DatabaseFailure> beginWrite() = 0;
    // The schema version the book is at: 0 for a new, empty one.
    virtual std::optional<int> schemaVersion() = 0;
    // Brings the book to the program's schema in one transaction (gradebook_schema.h).
    virtual std::optional<DatabaseFailure> migrate() = 0;
};

} // namespace mivora
