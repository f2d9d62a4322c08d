/*
 * Runs the gradebook's SQL on a PostgreSQL server through libpq, behind the interface that
 * DatabaseConnection and DatabaseStatement set. A statement gathers its parameters, sends the
 * query at its first step and then walks the result, which is held whole in memory. Failures are
 * turned into SQLite codes and kept in the connection's last_, which its statements write to by
 * reference. A statement must therefore not outlive its connection, and the connection must not be
 * moved while one is in use.
 */
#include "gradebook/postgres_connection.h"

#include <QRegularExpression>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace mivora {
namespace {

// The OID of PostgreSQL's bytea type, for a blob's parameter sent as its bytes.
constexpr Oid ByteaType = 17;
// A key the book's writers all lock, so that two copies of the program take turns.
constexpr long long WriteLockKey = 0x4D69766F7261; // "Mivora"

// The SQLite code a server's SQLSTATE stands for, where the teacher is told alike.
int CodeOf(const char* state)
{
    // A missing state becomes empty text, matches nothing below and ends as SQLITE_ERROR.
    const std::string code = state ? state : "";
    if (code == "53100")
        return SQLITE_FULL;
    if (code == "25006")
        return SQLITE_READONLY;
    // 55P03 is what the lock_timeout set in beginWrite raises, so waiting too long for the other
    // writer is told as a busy book.
    if (code == "40001" || code == "40P01" || code == "55P03" || code == "57014")
        return SQLITE_BUSY;
    // rfind with position 0 tests the start of the code, so a whole SQLSTATE class is matched:
    // 28P01 and 28000 both count.
    if (code == "42501" || code.rfind("28", 0) == 0)
        return SQLITE_PERM;
    if (code.rfind("08", 0) == 0)
        return SQLITE_CANTOPEN;
    if (code == "XX001" || code == "XX002")
        return SQLITE_CORRUPT;
    if (code.rfind("23", 0) == 0)
        return SQLITE_CONSTRAINT;
    return SQLITE_ERROR;
}

// The state and message point into the result, so this must be called before PQclear.
DatabaseFailure FailureOf(const PGresult* result, pg_conn* connection)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    // A connection gone has no result to say so.
    const int code = state                                   ? CodeOf(state)
                     : PQstatus(connection) == CONNECTION_OK ? SQLITE_ERROR
                                                             : SQLITE_CANTOPEN;
    return {code, QString::fromUtf8(text).trimmed()};
}

// Parameters are written ?1, ?2… for both kinds of book; the server reads $1, $2….
QByteArray ServerSql(const char* sql)
{
    // The replacement is plain text work: ?12 becomes $12, and a ? before a digit inside a quoted
    // literal would be changed too, so the SQL must not hold one.
    static const QRegularExpression parameter(QStringLiteral("\\?(\\d+)"));
    return QString::fromUtf8(sql).replace(parameter, QStringLiteral("$\\1")).toUtf8();
}

class PostgresStatement final : public DatabaseStatement
{
public:
    PostgresStatement(pg_conn* connection, QByteArray sql, DatabaseFailure& last)
        : connection_(connection), sql_(std::move(sql)), last_(last)
    {
    }
    ~PostgresStatement() override { PQclear(result_); }

    DatabaseStatement& bind(int index, std::int64_t value) override
    {
        return set(index, QByteArray::number(static_cast<qlonglong>(value)), false);
    }
    DatabaseStatement& bind(int index, double value) override
    {
        // 17 significant digits are enough for a double to come back as the same value.
        return set(index, QByteArray::number(value, 'g', 17), false);
    }
    DatabaseStatement& bind(int index, const QString& text) override
    {
        return set(index, text.toUtf8(), false);
    }
    DatabaseStatement& bind(int index, const QByteArray& bytes) override
    {
        return set(index, bytes, true);
    }
    // An empty slot is passed to libpq as a null pointer, which it sends as NULL.
    DatabaseStatement& bindNull(int index) override
    {
        grow(index);
        values_[std::size_t(index - 1)].reset();
        return *this;
    }

    // The first call sends the query and moves row_ from -1 to 0. With two rows the calls give
    // Row, Row, Done. Column readers are valid only after a Row.
    Step step() override
    {
        if (!result_ && !runQuery())
            return Step::Failed;
        return ++row_ < PQntuples(result_) ? Step::Row : Step::Done;
    }
    std::optional<DatabaseFailure> run() override
    {
        if (step() == Step::Failed)
            return last_;
        return std::nullopt;
    }
    // Drops the bound values along with the result, so parameters must be bound again before the
    // next step.
    void reset() override
    {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        values_.clear();
        binary_.clear();
    }

    std::int64_t integer(int column) const override
    {
        // libpq gives empty text for a NULL, which reads as 0 here; isNull tells the two apart.
        return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
    }
    double real(int column) const override
    {
        return std::strtod(PQgetvalue(result_, row_, column), nullptr);
    }
    QString text(int column) const override
    {
        return QString::fromUtf8(PQgetvalue(result_, row_, column),
                                 PQgetlength(result_, row_, column));
    }
    std::string_view utf8(int column) const override
    {
        // The view points into the result and ends with it, at reset or destruction.
        return {PQgetvalue(result_, row_, column),
                static_cast<std::size_t>(PQgetlength(result_, row_, column))};
    }
    QByteArray blob(int column) const override
    {
        if (isNull(column))
            return {};
        std::size_t length = 0;
        // Results are asked for as text, so a bytea arrives escaped. libpq decodes it into a
        // buffer of its own, which is copied and then has to be freed with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)), &length);
        const QByteArray copy(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
        PQfreemem(bytes);
        return copy;
    }
    bool isNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }

private:
    // Parameters count from 1. Binding the third one first makes slots for 1 and 2 as well, which
    // stay NULL until bound. Both vectors grow together, as runQuery reads them by the same index.
    void grow(int index)
    {
        if (values_.size() < std::size_t(index)) {
            values_.resize(std::size_t(index));
            binary_.resize(std::size_t(index));
        }
    }
    DatabaseStatement& set(int index, QByteArray value, bool binary)
    {
        grow(index);
        values_[std::size_t(index - 1)] = std::move(value);
        binary_[std::size_t(index - 1)] = binary;
        return *this;
    }
    bool runQuery()
    {
        const int count = static_cast<int>(values_.size());
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        std::vector<int> formats(values_.size());
        std::vector<Oid> types(values_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            // The pointers lead into values_, which stays unchanged during the call. Text
            // parameters are read up to their terminating zero, which QByteArray provides; the
            // lengths matter for the binary ones.
            values[i] = values_[i] ? values_[i]->constData() : nullptr;
            lengths[i] = values_[i] ? static_cast<int>(values_[i]->size()) : 0;
            formats[i] = binary_[i] ? 1 : 0;
            // Type 0 leaves it to the server to infer the type, so a number sent as text becomes
            // what its column or cast asks for.
            types[i] = binary_[i] ? ByteaType : 0;
        }
        result_ = PQexecParams(connection_, sql_.constData(), count, types.data(), values.data(),
                               lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(result_);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return true;
        last_ = FailureOf(result_, connection_);
        PQclear(result_);
        // With no result kept, a later step sends the query again instead of reading a failed one.
        result_ = nullptr;
        return false;
    }

    pg_conn* connection_;
    QByteArray sql_;
    // The connection's own last_, so that its failure() also reports what went wrong in a
    // statement.
    DatabaseFailure& last_;
    std::vector<std::optional<QByteArray>> values_;
    std::vector<bool> binary_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

} // namespace

std::variant<PostgresConnection, DatabaseFailure> PostgresConnection::Open(const QString& conninfo)
{
    pg_conn* connection = PQconnectdb(conninfo.toUtf8().constData());
    // libpq hands back an object even when connecting fails. It holds the message and must still
    // be closed, so the text is read before PQfinish.
    if (PQstatus(connection) != CONNECTION_OK) {
        DatabaseFailure failure{SQLITE_CANTOPEN,
                                QString::fromUtf8(PQerrorMessage(connection)).trimmed()};
        PQfinish(connection);
        return failure;
    }
    // From here the object owns the connection, so the return below closes it through the
    // destructor.
    PostgresConnection opened(connection);
    if (PQsetClientEncoding(connection, "UTF8") != 0)
        return DatabaseFailure{SQLITE_ERROR, QStringLiteral("the server does not speak UTF-8")};
    // Quiet: the server's notices (a table that exists already) are not the teacher's.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return opened;
}

// The source is left with null, which PQfinish accepts, so the connection is closed once.
PostgresConnection::PostgresConnection(PostgresConnection&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), last_(std::move(other.last_))
{
}

// Swapping hands this object's former connection to other, whose destructor closes it.
PostgresConnection& PostgresConnection::operator=(PostgresConnection&& other) noexcept
{
    std::swap(connection_, other.connection_);
    std::swap(last_, other.last_);
    return *this;
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(connection_);
}

std::optional<DatabaseFailure> PostgresConnection::execute(const char* sql)
{
    // PQexec takes several statements in one string and stops at the first that fails; the status
    // is otherwise that of the last one.
    PGresult* result = PQexec(connection_, sql);
    const ExecStatusType status = PQresultStatus(result);
    std::optional<DatabaseFailure> failure;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        failure = last_ = FailureOf(result, connection_);
    PQclear(result);
    return failure;
}

std::variant<std::unique_ptr<DatabaseStatement>, DatabaseFailure>
PostgresConnection::prepare(const char* sql)
{
    // Nothing is sent to the server yet, so an error in the SQL shows at the first step and not
    // here.
    return std::make_unique<PostgresStatement>(connection_, ServerSql(sql), last_);
}

DatabaseFailure PostgresConnection::failure() const
{
    return last_;
}

std::optional<DatabaseFailure> PostgresConnection::beginWrite()
{
    // As long as a file's writer waits for another copy of the program before it gives up.
    const std::string begin =
        "BEGIN; SET LOCAL lock_timeout = '15s'; SELECT pg_advisory_xact_lock(" +
        std::to_string(WriteLockKey) + ")";
    return execute(begin.c_str());
}

} // namespace mivora
