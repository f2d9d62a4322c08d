/*
 * Runs the book's SQL through SQLite's C API and turns its result codes into DatabaseFailure
 * values. Open hands over a configured connection; prepareHere compiles SQL into a statement,
 * which prepare moves to the heap for users of the general interface. A statement is bound,
 * stepped or run, read, then reset before it is bound again. A failed bind is remembered and comes
 * out at step or run, so binds can be chained unchecked.
 */
#include "gradebook/sqlite_connection.h"

#include "gradebook/gradebook_schema.h"

#include <sqlite3.h>
#include <utility>

namespace mivora {
namespace {

// How long a connection waits for another copy of the program to finish its write before it
// reports the book busy: longer than grading one page into the book takes.
constexpr int LockWaitMilliseconds = 15000;

// SQLite keeps one message for a connection, that of its latest call, so this must come before any
// other call on the handle. Without a handle, only the general text for the code is available.
DatabaseFailure FailureOf(sqlite3* database, int code)
{
    return {code, database ? QString::fromUtf8(sqlite3_errmsg(database))
                           : QString::fromUtf8(sqlite3_errstr(code))};
}

} // namespace

std::variant<SqliteConnection, DatabaseFailure> SqliteConnection::Open(const QString& path,
                                                                       bool create)
{
    sqlite3* database = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_EXRESCODE;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &database, flags, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed:
        // the failure is read first. Closing null does nothing.
        DatabaseFailure failure = FailureOf(database, opened);
        sqlite3_close(database);
        return failure;
    }
    SqliteConnection connection(database);
    sqlite3_busy_timeout(database, LockWaitMilliseconds);
    // Foreign keys are off unless asked for on each connection; FULL makes a commit reach the
    // disk before it returns, so that nothing reported saved is lost with the power.
    if (auto failure = connection.execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;"))
        return *failure;
    return connection;
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : database_(std::exchange(other.database_, nullptr))
{
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    // The old handle passes to the other object, whose destructor closes it.
    std::swap(database_, other.database_);
    return *this;
}

SqliteConnection::~SqliteConnection()
{
    // The v2 close puts off the real closing until the last statement is finalized; plain
    // sqlite3_close would refuse while one is left.
    sqlite3_close_v2(database_);
}

std::optional<DatabaseFailure> SqliteConnection::execute(const char* sql)
{
    // Runs the statements in turn and stops at the first that fails; outside a transaction, those
    // before it stay done.
    const int result = sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        return FailureOf(database_, result);
    return std::nullopt;
}

std::variant<std::unique_ptr<DatabaseStatement>, DatabaseFailure>
SqliteConnection::prepare(const char* sql)
{
    auto prepared = prepareHere(sql);
    if (auto* failure = std::get_if<DatabaseFailure>(&prepared))
        return *failure;
    return std::make_unique<SqliteStatement>(std::move(std::get<SqliteStatement>(prepared)));
}

std::optional<DatabaseFailure> SqliteConnection::beginWrite()
{
    // IMMEDIATE takes the write lock now, so the wait for another writer happens here; a plain
    // BEGIN would ask for it only at the first write, perhaps after reads. The caller ends the
    // transaction.
    return execute("BEGIN IMMEDIATE");
}

std::optional<int> SqliteConnection::schemaVersion()
{
    return SchemaVersionOf(*this);
}

std::optional<DatabaseFailure> SqliteConnection::migrate()
{
    return Migrate(*this);
}

std::variant<SqliteStatement, DatabaseFailure> SqliteConnection::prepareHere(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return FailureOf(database_, result);
    return SqliteStatement(statement);
}

DatabaseFailure SqliteConnection::failure() const
{
    return FailureOf(database_, sqlite3_extended_errcode(database_));
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), bindResult_(other.bindResult_)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    std::swap(statement_, other.statement_);
    std::swap(bindResult_, other.bindResult_);
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

void SqliteStatement::noteBind(int result)
{
    // The first failure is kept, so that a later successful bind does not hide it.
    if (bindResult_ == SQLITE_OK)
        bindResult_ = result;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    noteBind(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value)
{
    noteBind(sqlite3_bind_double(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this returns. The length
    // is given, so a zero character does not end the text.
    const QByteArray utf8 = text.toUtf8();
    noteBind(sqlite3_bind_text64(statement_, index, utf8.constData(),
                                 static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& bytes)
{
    noteBind(sqlite3_bind_blob64(statement_, index, bytes.constData(),
                                 static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    noteBind(sqlite3_bind_null(statement_, index));
    return *this;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (bindResult_ != SQLITE_OK)
        return Step::Failed;
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

std::optional<DatabaseFailure> SqliteStatement::run()
{
    sqlite3* database = sqlite3_db_handle(statement_);
    // The connection's latest message may belong to another call by now, so the text is taken from
    // the kept code alone.
    if (bindResult_ != SQLITE_OK)
        return FailureOf(nullptr, bindResult_);
    const Step result = step();
    if (result == Step::Failed)
        return FailureOf(database, sqlite3_extended_errcode(database));
    return std::nullopt;
}

void SqliteStatement::reset()
{
    // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL
    // instead of the last run's value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    bindResult_ = SQLITE_OK;
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

QString SqliteStatement::text(int column) const
{
    // The text is asked for first, as that may convert the value; the byte count is then that of
    // the UTF-8.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(characters, sqlite3_column_bytes(statement_, column));
}

std::string_view SqliteStatement::utf8(int column) const
{
    // The view points into SQLite's memory and ends with the next step, reset or destruction of
    // the statement. NULL gives an empty view.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return {characters ? characters : "",
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(bytes, sqlite3_column_bytes(statement_, column));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column, as a conversion leaves its type undefined. integer() and
    // real() give 0 for NULL too.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

} // namespace mivora
