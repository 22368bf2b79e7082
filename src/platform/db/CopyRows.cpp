/*
 * Copies the rows of a query on one connection into a table on another, or on the same one, and
 * returns how many were copied. The copier first matches the source columns to the table's, then
 * pulls row after row from a RowSource, offers each to the caller's callback, converts the values
 * to the column types and hands them to a Sink. Sources and sinks mostly work on the database
 * driver's native handle, which the driver owns. A sink's rows count only once finish() has
 * succeeded: a sink destroyed before that takes them back, so a copy that throws leaves none
 * behind.
 */
#include "db/CopyRows.h"

#include "db/Dates.h"
#include "db/DbError.h"
#include "db/Numbers.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <cmath>
#include <libpq-fe.h>
#include <memory>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <sqlite3.h>

namespace zcps::db {
namespace {

const QString kBadValue = QStringLiteral("22P02");        // SQLSTATE invalid_text_representation
const QString kUndefinedColumn = QStringLiteral("42703"); // SQLSTATE undefined_column

// Expects the short internal type names of udt_name (int4, not integer). A type not listed here,
// such as varchar or uuid, counts as Text: its value is sent as text and the server parses it.
ColumnType typeOfPostgresUdt(const QString& udt)
{
    if (udt == QLatin1String("int2") || udt == QLatin1String("int4") || udt == QLatin1String("int8"))
        return ColumnType::Int;
    if (udt == QLatin1String("float4") || udt == QLatin1String("float8") || udt == QLatin1String("numeric"))
        return ColumnType::Float;
    // The prefix also covers timestamptz. These columns are treated as plain dates, so a time of
    // day in the source is not copied.
    if (udt == QLatin1String("date") || udt.startsWith(QLatin1String("timestamp")))
        return ColumnType::Date;
    if (udt == QLatin1String("bytea"))
        return ColumnType::Blob;
    return ColumnType::Text;
}

// Gives the fewest digits that read back as the same double: 0.1 becomes "0.1", not a long binary
// expansion. Very large or small values come out with an exponent.
QString shortestNumber(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A value as the destination column's type will hold it: QString for text and dates (ISO),
// qlonglong, double, QByteArray; Null stays Null. An empty text in a non-text column is Null, as
// the recordset writes it. nullopt with the reason when the value does not fit.
std::optional<QVariant> fitted(const QVariant& value, ColumnType type, QString* reason)
{
    if (value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    const bool isText = id == QMetaType::QString;
    switch (type) {
    case ColumnType::Text: {
        QString s;
        if (isText)
            s = value.toString();
        else if (id == QMetaType::Double || id == QMetaType::Float)
            s = shortestNumber(value.toDouble());
        else if (id == QMetaType::QDate)
            s = dates::toStorage(value.toDate());
        else if (id == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            s = QString::fromUtf8(bytes);
            // fromUtf8 replaces invalid bytes instead of failing, so the text is encoded again and
            // compared. A lone byte FF decodes to U+FFFD, which encodes as EF BF BD, and the
            // difference shows the loss.
            if (s.toUtf8() != bytes) {
                *reason = QStringLiteral("字节数据不是有效的文本");
                return std::nullopt;
            }
        } else
            s = value.toString();
        // PostgreSQL text cannot hold a NUL character. The rule is applied for both engines, so a
        // copy accepts the same texts whatever the destination.
        if (s.contains(QChar(0))) {
            *reason = QStringLiteral("文本中含有空字符（NUL）");
            return std::nullopt;
        }
        // A QString can be null inside a variant that is not Null itself; it is stored as an empty
        // text, not as Null.
        return QVariant(s.isNull() ? QStringLiteral("") : s);
    }
    case ColumnType::Int: {
        // Integers and booleans convert directly. Doubles are kept out of this path because
        // toLongLong would round 2.5 to a whole number instead of refusing it.
        if (!isText && id != QMetaType::Double && id != QMetaType::Float && id != QMetaType::QByteArray &&
            id != QMetaType::QDate && value.canConvert<qlonglong>())
            return QVariant(value.toLongLong());
        const QString s = isText ? value.toString().trimmed() : QString();
        if (isText && s.isEmpty())
            return QVariant();
        bool ok = false;
        // Tried before the way through a double, which is exact only up to 2^53:
        // "9007199254740993" would come back ending in 2. For a value that is not text, s is
        // empty, so this fails and the double decides.
        const qlonglong n = s.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        const double d = isText ? numbers::plainDecimal(s, &ok) : value.toDouble(&ok);
        // Accepts 12.0 as 12 and refuses 12.5. The bound lies just under the 64-bit maximum of
        // about 9.223e18, so the cast below cannot overflow; isfinite keeps out NaN and infinity.
        if (ok && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return QVariant(qlonglong(d));
        *reason = QStringLiteral("不是整数");
        return std::nullopt;
    }
    case ColumnType::Float: {
        if (id == QMetaType::QByteArray || id == QMetaType::QDate) {
            *reason = QStringLiteral("不是数值");
            return std::nullopt;
        }
        const QString s = isText ? value.toString().trimmed() : QString();
        if (isText && s.isEmpty())
            return QVariant();
        bool ok = false;
        // A value that already is a double passes even when it is NaN or infinite;
        // PostgresSink::append has a spelling for these.
        const double d = isText ? numbers::plainDecimal(s, &ok) : value.toDouble(&ok);
        if (ok)
            return QVariant(d);
        *reason = QStringLiteral("不是数值");
        return std::nullopt;
    }
    case ColumnType::Date: {
        if (id == QMetaType::QDate && value.toDate().isValid())
            return QVariant(dates::toStorage(value.toDate()));
        if (id == QMetaType::QDateTime && value.toDateTime().isValid())
            return QVariant(dates::toStorage(value.toDateTime().date()));
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            // A date with a time of day keeps its date.
            const bool timeFollows =
                s.size() > 10 && (s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T')) &&
                QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid();
            // "2024-03-05T10:20:30.5" passes the test on its first 19 characters and is cut to
            // "2024-03-05". Whatever follows those 19 characters is ignored, so an offset does not
            // shift the date. When the time does not match, as in "2024-03-05 10:20", the whole
            // text goes to parseDate, which decides.
            if (const auto date = dates::parseDate(timeFollows ? s.left(10) : s))
                return QVariant(dates::toStorage(*date));
        }
        *reason = QStringLiteral("不是有效的日期");
        return std::nullopt;
    }
    // Text is stored as its UTF-8 bytes; numbers and dates are refused rather than given some byte
    // form.
    case ColumnType::Blob:
        if (id == QMetaType::QByteArray)
            return value;
        if (isText)
            return QVariant(value.toString().toUtf8());
        *reason = QStringLiteral("不是字节数据");
        return std::nullopt;
    }
    return value;
}

// Where the checked rows go.
class Sink
{
public:
    virtual ~Sink() = default;
    // Takes one value per column, in the order of the column list the sink was built with. The
    // values must have been through fitted() or meet its result: the sinks convert them without
    // checking.
    virtual void write(const std::vector<QVariant>& values) = 0;
    // Makes the rows written so far part of the destination (or of the caller's transaction).
    virtual void finish() = 0;
};

// COPY ... FROM STDIN in text format on the driver's own libpq connection: the caller's
// transaction, if one is open, covers it; a failure aborts the whole COPY.
class PostgresSink final : public Sink
{
public:
    // Starts the COPY at once. From here until its results have been read, the server connection
    // can run no other statement, so nothing else, the row callback included, may use it
    // meanwhile.
    PostgresSink(Connection& connection, const QString& table, const QStringList& columns,
                 const std::vector<ColumnType>& types)
        : m_types(types), m_purpose(QStringLiteral("copy into %1").arg(table))
    {
        const QVariant handle = connection.database().driver()->handle();
        // The driver registers the handle under the struct's name.
        const bool isPgConn =
            qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
        // The cast holds only for a variant that really contains a PGconn pointer, hence the check
        // of the type name before it.
        if (!isPgConn || !(m_conn = *static_cast<PGconn* const*>(handle.data())))
            throw DbError(QStringLiteral("08003"), QStringLiteral("没有可用于复制数据的服务器连接"),
                          m_purpose);
        // The names go into the statement unquoted; RowCopier::run has passed both the table and
        // the columns through checkedName.
        const QByteArray sql =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QLatin1Char(','))).toUtf8();
        PGresult* result = PQexec(m_conn, sql.constData());
        const bool started = PQresultStatus(result) == PGRES_COPY_IN;
        if (!started) {
            // The error is built before PQclear, because it reads its code and text from the
            // result.
            const DbError error = errorOf(result);
            PQclear(result);
            throw error;
        }
        PQclear(result);
        // Set while a COPY is open on the server and still has to be ended, by finish() or by
        // abort(). Each of them clears it before ending the COPY, so it is not ended twice.
        m_active = true;
        m_buffer.reserve(kFlushAt + 4096);
    }

    // Without this a failed copy would leave the connection stuck in COPY mode. If the caller has
    // a transaction open, the aborted COPY puts it in the failed state, and the caller has to roll
    // it back.
    ~PostgresSink() override
    {
        if (m_active)
            abort("copy abandoned");
    }

    // Builds one line of COPY text: the values 7, Null and a text of a, tab, b become 7, tab, \N,
    // tab, a\tb and a newline. The size is checked only after a whole row, so the buffer can pass
    // kFlushAt by one row.
    void write(const std::vector<QVariant>& values) override
    {
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (c)
                m_buffer += '\t';
            append(values[c], m_types[c]);
        }
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushAt)
            flush();
    }

    void finish() override
    {
        // Must come while m_active is still set: if sending fails, flush() aborts the COPY itself.
        flush();
        m_active = false;
        // The null message ends the COPY as a success. The server may report a bad row, such as a
        // duplicate key, only now, so the copy has not succeeded until collectResult() returns.
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            throw connectionError();
        collectResult();
    }

private:
    // 1048576 bytes: rows are gathered up to this size, so that not each of them costs a call to
    // libpq.
    static constexpr qsizetype kFlushAt = 1 << 20;

    void append(const QVariant& value, ColumnType type)
    {
        // \N is COPY's mark for Null. A text that itself reads \N cannot be mistaken for it, since
        // its backslash is doubled further down.
        if (value.isNull()) {
            m_buffer += "\\N";
            return;
        }
        switch (type) {
        case ColumnType::Int:
            m_buffer += QByteArray::number(value.toLongLong());
            return;
        case ColumnType::Float: {
            // PostgreSQL reads the special values by these names. Others are written with the
            // fewest digits that give the same double again.
            const double d = value.toDouble();
            if (std::isnan(d))
                m_buffer += "NaN";
            else if (std::isinf(d))
                m_buffer += d > 0 ? "Infinity" : "-Infinity";
            else
                m_buffer += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            return;
        }
        case ColumnType::Blob: {
            // bytea hex input; the backslash itself escaped for COPY's text format.
            m_buffer += "\\\\x";
            // The bytes 0A FF travel as \\x0aff; COPY removes one backslash and bytea then reads
            // \x0aff.
            m_buffer += value.toByteArray().toHex();
            return;
        }
        case ColumnType::Text:
        case ColumnType::Date:
            break;
        }
        // Encoded straight into the buffer; escaped only when the text holds a special character.
        const QString text = value.toString();
        // UTF-8 needs at most three bytes for each UTF-16 unit (a surrogate pair takes four for
        // its two), so the room suffices for any text. The buffer is then cut back to what was
        // really written.
        const qsizetype start = m_buffer.size();
        m_buffer.resize(start + text.size() * 3);
        char* end = m_encoder.appendToBuffer(m_buffer.data() + start, text);
        m_buffer.truncate(end - m_buffer.constData());
        bool special = false;
        // Looking at single bytes is enough: in UTF-8 the bytes of a multi-byte character are all
        // above 7F and cannot equal one of these characters.
        for (qsizetype i = start; i < m_buffer.size() && !special; ++i) {
            const char ch = m_buffer.at(i);
            special = ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r';
        }
        if (!special)
            return;
        // The value is taken out of the buffer and appended again with escapes. Unescaped, a tab
        // would start a new column and a newline a new row.
        const QByteArray utf8 = m_buffer.mid(start);
        m_buffer.truncate(start);
        for (const char ch : utf8) {
            switch (ch) {
            case '\\':
                m_buffer += "\\\\";
                break;
            case '\t':
                m_buffer += "\\t";
                break;
            case '\n':
                m_buffer += "\\n";
                break;
            case '\r':
                m_buffer += "\\r";
                break;
            default:
                m_buffer += ch;
            }
        }
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1) {
            // Read before abort(), whose own calls on the connection can replace the message.
            const DbError error = connectionError();
            abort("copy failed");
            throw error;
        }
        m_buffer.clear();
    }

    // Ends the COPY with an error message, which makes the server discard all its rows. The
    // results still have to be read, or the connection would accept no new command. DbErrors are
    // swallowed, as this also runs in the destructor.
    void abort(const char* why)
    {
        m_active = false;
        if (PQputCopyEnd(m_conn, why) == 1) {
            try {
                collectResult();
            } catch (const DbError&) {
                // The abort's own report; the caller has the error that caused it.
            }
        }
    }

    // Reads every result of the finished COPY; throws the first failure.
    void collectResult()
    {
        // Keeps reading after a failure, because libpq is ready for the next command only once
        // PQgetResult has returned null. The error is kept and thrown after the loop.
        std::optional<DbError> failure;
        while (PGresult* result = PQgetResult(m_conn)) {
            if (!failure && PQresultStatus(result) != PGRES_COMMAND_OK)
                failure = errorOf(result);
            PQclear(result);
        }
        if (failure)
            throw *failure;
    }

    DbError errorOf(const PGresult* result) const
    {
        // Errors that libpq raises itself, such as a broken connection, carry no SQLSTATE and get
        // the general connection code 08000. An empty result message is replaced by the
        // connection's. A null result is handled too: libpq gives no state and an empty message
        // for it.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* message = PQresultErrorMessage(result);
        return DbError(state ? QString::fromLatin1(state) : QStringLiteral("08000"),
                       QString::fromUtf8(message && *message ? message : PQerrorMessage(m_conn)).trimmed(),
                       m_purpose);
    }

    // For failed sends, where there is no result to ask for a SQLSTATE; the code is therefore
    // fixed.
    DbError connectionError() const
    {
        return DbError(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(),
                       m_purpose);
    }

    PGconn* m_conn = nullptr;
    // Stateless, so that half a surrogate pair at the end of one value cannot run into the next
    // value.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<ColumnType> m_types;
    QString m_purpose;
    QByteArray m_buffer;
    bool m_active = false;
};

// One prepared insert on the driver's own sqlite3 handle, reused for every row, inside a savepoint
// so that a failure takes back this copy's rows and nothing of the caller's transaction.
class SqliteSink final : public Sink
{
public:
    SqliteSink(Connection& connection, const QString& table, const QStringList& columns,
               const std::vector<ColumnType>& types)
        : m_types(types), m_text(types.size()), m_purpose(QStringLiteral("copy into %1").arg(table))
    {
        const QVariant handle = connection.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
            !(m_db = *static_cast<sqlite3* const*>(handle.data())))
            throw DbError(QStringLiteral("21"), QStringLiteral("没有可写入数据的数据库文件"), m_purpose);
        // RowCopier::run sees to it that a transaction is open by now. Outside one, the savepoint
        // would itself be the transaction, and releasing it would commit.
        run("SAVEPOINT zcps_copy_rows");
        m_savepoint = true;
        // Three columns give "?,?,?," and, without the last comma, "?,?,?". The column list must
        // not be empty; RowCopier::run refuses that earlier.
        const QString marks = QStringLiteral("?,").repeated(columns.size()).chopped(1);
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks)
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_insert, nullptr) != SQLITE_OK) {
            // The destructor does not run for a constructor that throws, so the savepoint is
            // undone by hand. The error is read first, since the rollback's statements would
            // overwrite it.
            const DbError error = lastError();
            rollback();
            throw error;
        }
    }

    // After finish() only the statement is left to free; before it, the rows written so far are
    // undone as well.
    ~SqliteSink() override
    {
        sqlite3_finalize(m_insert);
        if (m_savepoint)
            rollback();
    }

    void write(const std::vector<QVariant>& values) override
    {
        for (std::size_t c = 0; c < values.size(); ++c) {
            // SQLite numbers parameters from 1: column 0 goes to slot 1.
            const int slot = int(c) + 1;
            const QVariant& v = values[c];
            // Null has to be bound explicitly: sqlite3_reset keeps the bindings, so a skipped slot
            // would repeat the value of the row before.
            if (v.isNull()) {
                sqlite3_bind_null(m_insert, slot);
                continue;
            }
            switch (m_types[c]) {
            case ColumnType::Int:
                sqlite3_bind_int64(m_insert, slot, v.toLongLong());
                break;
            case ColumnType::Float:
                sqlite3_bind_double(m_insert, slot, v.toDouble());
                break;
            case ColumnType::Blob: {
                const QByteArray bytes = v.toByteArray();
                // The byte array ends with this block, before the statement runs, so SQLite must
                // make its own copy.
                sqlite3_bind_blob(m_insert, slot, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case ColumnType::Text:
            case ColumnType::Date: {
                // UTF-8 is the file's own encoding: SQLite takes it as it is.
                QByteArray& text = m_text[c];
                text = v.toString().toUtf8();
                // SQLite keeps only the pointer here, which saves a copy per text; m_text[c] must
                // stay unchanged until the step below. An empty text still has a pointer that is
                // not null, so it is not stored as Null.
                sqlite3_bind_text(m_insert, slot, text.constData(), int(text.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        // An insert returns no rows, so anything but SQLITE_DONE is a failure. The error is read
        // before the reset, and the statement is reset in both cases so that it is not left
        // pending.
        const int rc = sqlite3_step(m_insert);
        if (rc != SQLITE_DONE) {
            const DbError error = lastError();
            sqlite3_reset(m_insert);
            throw error;
        }
        sqlite3_reset(m_insert);
    }

    void finish() override
    {
        // If the release fails, m_savepoint stays set and the destructor still takes the rows
        // back.
        run("RELEASE zcps_copy_rows");
        m_savepoint = false;
    }

private:
    void run(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw lastError();
    }

    // ROLLBACK TO undoes the rows but leaves the savepoint open; the RELEASE then removes it.
    // Results are ignored, because this runs in the destructor or while another error is on its
    // way to the caller.
    void rollback()
    {
        m_savepoint = false;
        sqlite3_exec(m_db, "ROLLBACK TO zcps_copy_rows", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "RELEASE zcps_copy_rows", nullptr, nullptr, nullptr);
    }

    // Gives the extended code as decimal text: a unique violation reads 2067, not the general 19.
    // Call it right after the failure, as the next call on the handle may replace code and
    // message.
    DbError lastError() const
    {
        return DbError(QString::number(sqlite3_extended_errcode(m_db)),
                       QString::fromUtf8(sqlite3_errmsg(m_db)), m_purpose);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<ColumnType> m_types;
    std::vector<QByteArray> m_text; // the bound texts, alive until the row is written
    QString m_purpose;
    bool m_savepoint = false;
};

// Where the rows come from.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The positions given to next() are indexes into this list. The caller sizes the values to
    // match the positions beforehand.
    [[nodiscard]] virtual QStringList columns() const = 0;
    // The next row's values at the given positions; false after the last row.
    virtual bool next(const std::vector<int>& positions, std::vector<QVariant>& values) = 0;
};

// Any engine through Qt. On the destination's own connection the rows are read to their end
// first: one connection carries one statement at a time.
class QtSource final : public RowSource
{
public:
    QtSource(Connection& source, const QString& sql, const QVariantList& params, bool readAllFirst)
        : m_sql(sql), m_query(source.query(sql, params)), m_buffered(readAllFirst)
    {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            m_columns << record.fieldName(i);
        if (!m_buffered)
            return;
        // Holds the whole result in memory, which is the price of freeing the connection for the
        // insert.
        while (m_query.next()) {
            std::vector<QVariant> row;
            row.reserve(std::size_t(m_columns.size()));
            for (int i = 0; i < m_columns.size(); ++i)
                row.push_back(m_query.value(i));
            m_rows.push_back(std::move(row));
        }
        // QSqlQuery::next() returns false for a failure as well as for the end. Without this check
        // a broken read would pass for a complete, shorter result.
        checkQuery();
        // Releases the result, so that the connection can take the next statement.
        m_query.finish();
    }

    QStringList columns() const override { return m_columns; }

    bool next(const std::vector<int>& positions, std::vector<QVariant>& values) override
    {
        if (m_buffered) {
            if (m_next >= m_rows.size())
                return false;
            const auto& from = m_rows[m_next++];
            for (std::size_t c = 0; c < positions.size(); ++c)
                values[c] = from[std::size_t(positions[c])];
            return true;
        }
        if (!m_query.next()) {
            checkQuery();
            return false;
        }
        for (std::size_t c = 0; c < positions.size(); ++c)
            values[c] = m_query.value(positions[c]);
        return true;
    }

private:
    void checkQuery() const
    {
        if (m_query.lastError().isValid())
            throw DbError::fromSql(m_query.lastError(), m_sql);
    }

    QString m_sql;
    QSqlQuery m_query;
    QStringList m_columns;
    bool m_buffered = false;
    std::vector<std::vector<QVariant>> m_rows;
    std::size_t m_next = 0;
};

// An SQLite file read on the driver's own handle: the exchange files are SQLite, and Qt's
// per-row caching costs more than the copy itself.
class SqliteSource final : public RowSource
{
public:
    SqliteSource(Connection& source, const QString& sql, const QVariantList& params) : m_sql(sql)
    {
        const QVariant handle = source.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
            !(m_db = *static_cast<sqlite3* const*>(handle.data())))
            throw DbError(QStringLiteral("21"), QStringLiteral("没有可读取的数据库文件"), sql);
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            throw error();
        for (int i = 0; i < params.size(); ++i)
            bind(i + 1, params.at(i));
        // The names are known once the statement is prepared, so they are there even when the
        // query yields no row.
        for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
            m_columns << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    }

    ~SqliteSource() override { sqlite3_finalize(m_statement); }

    QStringList columns() const override { return m_columns; }

    bool next(const std::vector<int>& positions, std::vector<QVariant>& values) override
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            throw error();
        for (std::size_t c = 0; c < positions.size(); ++c) {
            const int i = positions[c];
            // In SQLite the type belongs to the value, not to the column: one column can give an
            // integer in this row and a text in the next. fitted() later brings them to one type.
            switch (sqlite3_column_type(m_statement, i)) {
            case SQLITE_INTEGER:
                values[c] = QVariant(qlonglong(sqlite3_column_int64(m_statement, i)));
                break;
            case SQLITE_FLOAT:
                values[c] = QVariant(sqlite3_column_double(m_statement, i));
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, so that the length is that of the UTF-8
                // form. SQLite's pointer lasts only until the next step; fromUtf8 copies the
                // characters.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, i));
                values[c] = QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, i)));
                break;
            }
            case SQLITE_BLOB: {
                const void* bytes = sqlite3_column_blob(m_statement, i);
                values[c] = QVariant(
                    QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, i)));
                break;
            }
            default:
                values[c] = QVariant();
            }
        }
        return true;
    }

private:
    void bind(int slot, const QVariant& value)
    {
        int rc = SQLITE_OK;
        // A Null of whatever type is sent to the first case, so a typed Null does not get bound as
        // zero or an empty text.
        switch (value.isNull() ? QMetaType::UnknownType : value.metaType().id()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(m_statement, slot);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_statement, slot, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_statement, slot, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_statement, slot, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Other types are bound in their text form, a QDate for example as 2024-03-05. SQLite
        // copies it, since the local array is gone before the first step.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_statement, slot, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            throw error();
    }

    DbError error() const
    {
        return DbError(QString::number(sqlite3_extended_errcode(m_db)),
                       QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
    }

    QString m_sql;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QStringList m_columns;
};

} // namespace

// Ignores letter case and returns the first match, or -1.
int CopyRow::indexOf(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A column that is not part of the copy reads as Null without an error, unlike setValue(), which
// throws for it.
QVariant CopyRow::value(const QString& column) const
{
    const int i = indexOf(column);
    return i < 0 ? QVariant() : m_values[std::size_t(i)];
}

void CopyRow::setValue(const QString& column, const QVariant& value)
{
    const int i = indexOf(column);
    if (i < 0)
        throw DbError(kUndefinedColumn, QStringLiteral("列 %1 不在复制的数据中").arg(column),
                      QStringLiteral("copy rows"));
    m_values[std::size_t(i)] = value;
}

std::vector<TableColumn> tableColumns(Connection& connection, const QString& table)
{
    std::vector<TableColumn> columns;
    QSqlQuery q =
        connection.engine() == Engine::Postgres
            ? connection.query(
                  QStringLiteral("SELECT column_name, udt_name FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = lower(?) "
                                 "ORDER BY ordinal_position"),
                  {table})
            : connection.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (q.next()) {
        const QString type = q.value(1).toString();
        columns.push_back({q.value(0).toString(), connection.engine() == Engine::Postgres
                                                      ? typeOfPostgresUdt(type)
                                                      : sqliteColumnType(type)});
    }
    // Neither query fails for a missing table, they just return no rows. The error uses the codes
    // the engines give themselves: 42P01 for PostgreSQL, 1 for SQLite.
    if (columns.empty())
        throw DbError(connection.engine() == Engine::Postgres ? QStringLiteral("42P01") : QStringLiteral("1"),
                      QStringLiteral("数据库中没有表 %1").arg(table), QStringLiteral("copy rows"));
    return columns;
}

class RowCopier
{
public:
    // All column checks come before the sink is made, so a mismatch is reported with nothing
    // written. Returns the number of rows copied.
    static int run(Connection& source, const QString& sourceSql, const QVariantList& params,
                   Connection& destination, const QString& table, const CopyOptions& options)
    {
        (void)checkedName(table);
        const std::vector<TableColumn> target = tableColumns(destination, table);
        // Compares the objects: two connections to one file count as different and are not
        // buffered.
        const bool sameConnection = &source == &destination;
        std::unique_ptr<RowSource> rows;
        if (source.engine() == Engine::Sqlite && !sameConnection)
            rows = std::make_unique<SqliteSource>(source, sourceSql, params);
        else
            rows = std::make_unique<QtSource>(source, sourceSql, params, sameConnection);
        const QStringList sourceColumns = rows->columns();

        // Source columns that are copied, their positions in the source row and their destination types.
        QStringList names;
        // The three lists run in parallel. For source columns RID, Name, Extra, Qty and a table
        // without Extra, with skipping allowed, names is Name, Qty and positions is 1, 3.
        std::vector<int> positions;
        std::vector<ColumnType> types;
        for (int i = 0; i < sourceColumns.size(); ++i) {
            const QString& name = sourceColumns.at(i);
            // Left out even if the table has such a column. The insert does not name it, so the
            // destination fills it as the table defines.
            if (name.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0)
                continue;
            const auto match = std::find_if(target.begin(), target.end(), [&](const TableColumn& c) {
                return c.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (match == target.end()) {
                if (options.missingColumn == CopyOptions::MissingColumn::Skip)
                    continue;
                throw DbError(kUndefinedColumn,
                              QStringLiteral("源数据的列 %1 在表 %2 中不存在").arg(name, table),
                              QStringLiteral("copy into %1").arg(table));
            }
            names << checkedName(name);
            positions.push_back(i);
            types.push_back(match->type);
        }
        // Also reached when RID is the only source column. An empty list would make no valid
        // insert.
        if (names.isEmpty())
            throw DbError(kUndefinedColumn, QStringLiteral("源数据的列在表 %1 中都不存在").arg(table),
                          QStringLiteral("copy into %1").arg(table));

        // PostgreSQL needs none, since a single COPY succeeds or fails as a whole. Declared before
        // the sink so that on an exception the sink is destroyed first and can undo its savepoint
        // while the transaction is still open.
        std::optional<Transaction> ownTransaction;
        if (destination.engine() == Engine::Sqlite && !destination.inTransaction())
            ownTransaction.emplace(destination);
        std::unique_ptr<Sink> sink;
        if (destination.engine() == Engine::Postgres)
            sink = std::make_unique<PostgresSink>(destination, table, names, types);
        else
            sink = std::make_unique<SqliteSink>(destination, table, names, types);

        std::vector<QVariant> values(std::size_t(names.size()));
        CopyRow row(names, values);
        int count = 0;
        while (rows->next(positions, values)) {
            // Rows count from 1; the same number appears in the error for a bad value.
            row.m_number = ++count;
            // Runs before the conversion and the write. An exception thrown here ends the copy,
            // and the sink's destructor takes back the earlier rows.
            if (options.eachRow)
                options.eachRow(row);
            for (std::size_t c = 0; c < values.size(); ++c) {
                // Most values are texts bound for text columns: they fit as they are.
                if (types[c] == ColumnType::Text && values[c].metaType().id() == QMetaType::QString &&
                    !values[c].isNull()) {
                    // Reads the text in place, without copying it out of the variant; the type
                    // test above makes the cast valid. Null texts and texts with a NUL go on to
                    // fitted(), which applies its rules to them.
                    const QString& text = *static_cast<const QString*>(values[c].constData());
                    if (!text.isNull() && !text.contains(QChar(0)))
                        continue;
                }
                QString reason;
                std::optional<QVariant> value = fitted(values[c], types[c], &reason);
                if (!value)
                    throw DbError(
                        kBadValue,
                        QStringLiteral("第 %1 行，列 %2：%3，不能存入%4列（值：%5）")
                            .arg(count)
                            .arg(names.at(int(c)), reason, typeName(types[c]), values[c].toString().left(40)),
                        QStringLiteral("copy into %1").arg(table));
                values[c] = std::move(*value);
            }
            sink->write(values);
        }
        // The order matters: finish() makes the rows part of the transaction, the reset frees the
        // insert statement, and only then is the commit made.
        sink->finish();
        sink.reset();
        if (ownTransaction)
            ownTransaction->commit();
        return count;
    }

private:
    static QString typeName(ColumnType type)
    {
        switch (type) {
        case ColumnType::Text:
            return QStringLiteral("文本");
        case ColumnType::Int:
            return QStringLiteral("整数");
        case ColumnType::Float:
            return QStringLiteral("数值");
        case ColumnType::Date:
            return QStringLiteral("日期");
        case ColumnType::Blob:
            return QStringLiteral("字节");
        }
        return {};
    }
};

// A source without rows is no error: the copy is still finished and committed, and the result is
// 0.
int copyRows(Connection& source, const QString& sourceSql, const QVariantList& params,
             Connection& destination, const QString& table, const CopyOptions& options)
{
    return RowCopier::run(source, sourceSql, params, destination, table, options);
}

} // namespace zcps::db
