#include "db/Connection.h"

#include "app/InputFiles.h"
#include "db/Dialect.h"
#include "db/SqlNames.h"

#include <algorithm>
#include <libpq-fe.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <sqlite3.h>

namespace zcps::db {
namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("zcps-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool hasDatabaseHeader(const QString& path)
{
    QFile file(path);
    static const QByteArray header("SQLite format 3\0", 16);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) == header;
}

void bindAll(QSqlQuery& query, const QVariantList& params)
{
    for (const QVariant& value : params)
        query.addBindValue(value);
}

// Every connection that holds a Qt connection, so the application's end can close them all
// before Qt's SQL module goes, also those of static sessions that are destroyed after it.
struct Registry
{
    QMutex mutex;
    QSet<Connection*> open;
};

Registry& registry()
{
    static Registry r;
    return r;
}

Connection::WaitHook& waitHook()
{
    static Connection::WaitHook hook;
    return hook;
}

// Pauses before each new try to reach the server: a restart takes a few seconds.
constexpr int kReconnectPausesMs[] = {0, 1000, 2000, 3000};
// A try that gets no answer gives up after this long (a server that is down refuses at once).
constexpr int kReconnectTimeoutSeconds = 3;
constexpr int kWaitStepMs = 50;

} // namespace

void Connection::setWaitHook(WaitHook hook)
{
    waitHook() = std::move(hook);
}

void Connection::pause(int milliseconds)
{
    const QDeadlineTimer end(milliseconds);
    do {
        if (waitHook())
            waitHook()();
        QThread::msleep(ulong(std::clamp<qint64>(end.remainingTime(), 0, kWaitStepMs)));
    } while (!end.hasExpired());
}

// SQLite's busy handler: waits in short steps, letting the windows paint, until the bounded wait
// for this lock is over.
int Connection::lockWait(void* connection, int count)
{
    auto* self = static_cast<Connection*>(connection);
    if (count == 0)
        self->m_lockWaitEnd = QDeadlineTimer(kLockWaitMs);
    if (self->m_lockWaitEnd.hasExpired() || self->m_waiting)
        return 0;
    self->m_waiting = true;
    if (waitHook())
        waitHook()();
    QThread::msleep(kWaitStepMs);
    self->m_waiting = false;
    return 1;
}

void Connection::waitOnFileLocks()
{
    const QVariant h = handle().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* file = *static_cast<sqlite3* const*>(h.data()))
        sqlite3_busy_handler(file, &Connection::lockWait, this);
}

void Connection::track(bool added)
{
    m_added = added;
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    if (added) {
        static const bool arranged = [] {
            qAddPostRoutine(&Connection::closeAll);
            return true;
        }();
        Q_UNUSED(arranged)
        r.open.insert(this);
    } else {
        r.open.remove(this);
    }
}

void Connection::closeAll()
{
    QList<Connection*> all;
    {
        Registry& r = registry();
        const QMutexLocker lock(&r.mutex);
        all = r.open.values();
    }
    for (Connection* c : all)
        c->close();
}

Connection::Connection() : m_name(nextConnectionName()) {}

Connection::~Connection()
{
    close();
}

bool Connection::isFilePath(const QString& dataSource)
{
    const QString s = dataSource.trimmed();
    if (s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\')))
        return true;
    for (const auto* ext : {".mdb", ".db", ".sqlite", ".jyk"}) {
        if (s.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Connection::ServerAddress Connection::serverAddress(const QString& dataSource)
{
    ServerAddress address;
    const QString server = dataSource.trimmed();
    if (server.isEmpty() || server.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
        return address;
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        address.host = server.left(colon);
        address.port = server.mid(colon + 1).toInt();
    } else {
        address.host = server;
    }
    return address;
}

void Connection::open(const QString& dataSource, const QString& dbName, int timeoutSeconds,
                      bool createIfMissing)
{
    close();
    m_dataSource = dataSource;
    m_dbName = dbName;
    const int timeout = timeoutSeconds > 0 ? timeoutSeconds : 20;
    m_timeoutSeconds = timeout;
    ++m_generation;

    if (isFilePath(dataSource)) {
        m_engine = Engine::Sqlite;
        const QString path = dataSource.trimmed();
        const bool fresh = !QFileInfo(path).isFile() || QFileInfo(path).size() == 0;
        if (!createIfMissing) {
            if (!QFileInfo(path).isFile()) {
                const QString refused = inputFileProblem(path, inputLimit::kDatabase);
                if (!refused.isEmpty())
                    throw DbError(QStringLiteral("14"), refused, QStringLiteral("open"));
                throw DbError::driver(QStringLiteral("14"),
                                      QStringLiteral("unable to open database file: %1").arg(path),
                                      QStringLiteral("open"));
            }
            // SQLite takes an empty file for an empty database; a database always has its header.
            if (!hasDatabaseHeader(path))
                throw DbError::driver(QStringLiteral("26"),
                                      QStringLiteral("file is not a database: %1").arg(path),
                                      QStringLiteral("open"));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        track(true);
        db.setDatabaseName(path);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::min(timeout * 1000, kLockWaitMs)));
        if (!db.open()) {
            const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("open"));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            track(false);
            throw error;
        }
        waitOnFileLocks();
        // SQLite opens anything lazily; a first read tells a database from another file.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const DbError error = DbError::fromSql(probe.lastError(), QStringLiteral("open"));
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            track(false);
            throw error;
        }
        // A new database gets its header at once, so it opens again as a database.
        if (fresh)
            probe.exec(QStringLiteral("PRAGMA user_version = 0"));
        return;
    }

    m_engine = Engine::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    track(true);
    const ServerAddress address = serverAddress(dataSource);
    if (!address.host.isEmpty())
        db.setHostName(address.host);
    if (address.port > 0)
        db.setPort(address.port);
    db.setDatabaseName(dbName);
    db.setUserName(m_user);
    db.setPassword(m_password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
    if (!db.open()) {
        const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("open"));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        track(false);
        throw error;
    }
    setUpServerSession();
}

void Connection::setUpServerSession()
{
    QSqlQuery setup(handle());
    setup.exec(QStringLiteral("SET client_min_messages TO warning"));
}

void Connection::endCutTransaction()
{
    if (m_link == Link::TransactionCut)
        m_link = Link::Lost;
}

QSqlDatabase Connection::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::serverConnectionBroken() const
{
    if (m_engine != Engine::Postgres || !m_added)
        return false;
    const QSqlDatabase db = handle();
    // The driver closes itself once it finds the socket gone.
    if (!db.isOpen())
        return true;
    const QVariant h = db.driver()->handle();
    if (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)
        return false;
    const PGconn* server = *static_cast<PGconn* const*>(h.data());
    return !server || PQstatus(server) == CONNECTION_BAD;
}

void Connection::reconnect(const QString& purpose)
{
    QSqlDatabase db = handle();
    QSqlError last;
    // Once a round of tries has failed, each later statement tries once: a server away for long
    // does not hold every click and tick for seconds.
    const std::size_t tries = m_link == Link::GaveUp ? 1 : std::size(kReconnectPausesMs);
    for (std::size_t i = 0; i < tries; ++i) {
        pause(kReconnectPausesMs[i]);
        db.close();
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1").arg(std::min(m_timeoutSeconds, kReconnectTimeoutSeconds)));
        const bool opened = db.open();
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_timeoutSeconds));
        if (opened) {
            setUpServerSession();
            m_link = Link::Up;
            ++m_generation;
            return;
        }
        last = db.lastError();
    }
    m_link = Link::GaveUp;
    throw DbError::fromSql(last, purpose)
        .explainedAs(QStringLiteral("与数据库服务器的连接中断，重新连接没有成功：请等服务器恢复后再试一次。"),
                     DbError::Cause::ConnectionLost);
}

void Connection::setServerLogin(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void Connection::close()
{
    // Touches nothing of Qt's SQL module when there is nothing to close: a static session's
    // connection is destroyed after that module has gone.
    if (!m_added)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    m_inTransaction = false;
    m_link = Link::Up;
    QSqlDatabase::removeDatabase(m_name);
    track(false);
}

bool Connection::isOpen() const
{
    if (!m_added || !QSqlDatabase::contains(m_name))
        return false;
    // A server connection that was lost is still ours: it opens again at its next statement.
    return m_engine == Engine::Postgres || handle().isOpen();
}

const Dialect& Connection::dialect() const
{
    return Dialect::forEngine(m_engine);
}

QString Connection::filePath() const
{
    return m_engine == Engine::Sqlite ? m_dataSource.trimmed() : QString();
}

QSqlDatabase Connection::database()
{
    ensureOpen(QStringLiteral("database"));
    return handle();
}

void Connection::requireOpen(const QString& purpose) const
{
    if (!isOpen())
        throw DbError::driver(QStringLiteral("3704"), QStringLiteral("the connection is closed"), purpose);
}

namespace {

DbError transactionCut(const DbError& error)
{
    return error.explainedAs(QStringLiteral("与数据库服务器的连接中断，这次的更改已全部撤销，一项也没有保存："
                                            "请等服务器恢复后再做一次。"),
                             DbError::Cause::ConnectionLost);
}

// A transaction found cut before anything of the statement reached the server.
DbError transactionCut(const QString& purpose)
{
    return transactionCut(
        DbError::driver(QStringLiteral("08006"), QStringLiteral("connection lost"), purpose));
}

} // namespace

void Connection::ensureOpen(const QString& purpose)
{
    if (!m_added)
        requireOpen(purpose);
    // A statement run from the event loop while another waits for the file would re-enter the
    // database engine in the middle of that statement.
    if (m_waiting)
        throw DbError::driver(QStringLiteral("5"), QStringLiteral("database is locked"), purpose);
    if (m_link == Link::TransactionCut)
        throw transactionCut(purpose);
    if (m_link == Link::Up && handle().isOpen())
        return;
    if (m_engine != Engine::Postgres)
        requireOpen(purpose);
    if (m_inTransaction) {
        // Never the rest of a transaction on a new connection.
        m_link = Link::TransactionCut;
        throw transactionCut(purpose);
    }
    reconnect(purpose);
}

DbError Connection::failure(const QSqlError& error, const QString& purpose)
{
    if (!serverConnectionBroken())
        return DbError::fromSql(error, purpose);
    // Once the driver has closed itself it reports nothing of its own.
    DbError lost =
        error.type() == QSqlError::NoError
            ? DbError::driver(QStringLiteral("08006"), QStringLiteral("no connection to the server"), purpose)
            : DbError::fromSql(error, purpose);
    if (m_inTransaction) {
        m_link = Link::TransactionCut;
        return transactionCut(lost);
    }
    if (m_link == Link::Up)
        m_link = Link::Lost;
    if (lost.cause() != DbError::Cause::ConnectionLost)
        lost = lost.explainedAs(DbError::causeLine(DbError::Cause::ConnectionLost),
                                DbError::Cause::ConnectionLost);
    return lost;
}

void Connection::run(const QString& purpose, bool repeatable, const std::function<void()>& attempt)
{
    ensureOpen(purpose);
    try {
        attempt();
        return;
    } catch (const DbError& error) {
        if (m_link == Link::Up || m_inTransaction)
            throw;
        reconnect(purpose);
        if (!repeatable) {
            // It may or may not have reached the server before the connection went.
            throw error.explainedAs(
                QStringLiteral("与数据库服务器的连接中断，现已重新连接；这一步可能没有完成，"
                               "请查看后再做一次。"),
                DbError::Cause::ConnectionLost);
        }
    }
    attempt();
}

bool Connection::isRead(const QString& sql)
{
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           (s.size() == 6 || s.at(6).isSpace() || s.at(6) == QLatin1Char('('));
}

QSqlQuery Connection::query(const QString& sql, const QVariantList& params)
{
    QSqlQuery q;
    run(sql, isRead(sql), [&] {
        q = QSqlQuery(handle());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw failure(q.lastError(), sql);
        bindAll(q, params);
        if (!q.exec())
            throw failure(q.lastError(), sql);
    });
    return q;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty())
        return query(sql, params).numRowsAffected();
    // Statements without values (DDL among them) need no server-side prepare.
    QSqlQuery q;
    run(sql, isRead(sql), [&] {
        q = QSqlQuery(handle());
        if (!q.exec(sql))
            throw failure(q.lastError(), sql);
    });
    return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = query(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

void Connection::begin()
{
    const QString purpose = QStringLiteral("begin transaction");
    if (!m_added)
        requireOpen(purpose);
    if (m_inTransaction)
        throw DbError(QStringLiteral("3251"), QStringLiteral("a transaction is already open"), purpose);
    // Nothing has happened yet: safe to begin again on a reopened connection.
    run(purpose, true, [&] {
        QSqlDatabase db = handle();
        if (!db.transaction())
            throw failure(db.lastError(), purpose);
    });
    m_inTransaction = true;
}

void Connection::beginWithWriteLock(const QString& table)
{
    const QString purpose = QStringLiteral("begin transaction");
    if (!m_added)
        requireOpen(purpose);
    if (m_inTransaction)
        throw DbError(QStringLiteral("3251"), QStringLiteral("a transaction is already open"), purpose);
    const QStringList statements = dialect().beginWithWriteLock(checkedName(table));
    run(purpose, true, [&] {
        QSqlQuery q(handle());
        if (!q.exec(statements.first()))
            throw failure(q.lastError(), statements.first());
    });
    m_inTransaction = true;
    try {
        for (qsizetype i = 1; i < statements.size(); ++i)
            execute(statements.at(i));
    } catch (...) {
        try {
            rollback();
        } catch (...) {
            // The lock's error is the one to report.
        }
        throw;
    }
}

void Connection::commit()
{
    const QString purpose = QStringLiteral("commit");
    if (m_inTransaction && serverConnectionBroken())
        m_link = Link::TransactionCut;
    if (m_link == Link::TransactionCut) {
        m_inTransaction = false;
        endCutTransaction();
        throw transactionCut(purpose);
    }
    requireOpen(purpose);
    QSqlDatabase db = handle();
    if (!db.commit()) {
        const bool wasLost = serverConnectionBroken();
        DbError error = failure(db.lastError(), purpose);
        m_inTransaction = false;
        endCutTransaction();
        if (wasLost) {
            // The server may have stored the transaction before the answer was lost.
            throw error.explainedAs(
                QStringLiteral("与数据库服务器的连接在提交时中断，无法确定这次的更改是否已经保存："
                               "请等服务器恢复后查看，再做一次。"),
                DbError::Cause::ConnectionLost);
        }
        db.rollback();
        throw error;
    }
    m_inTransaction = false;
}

void Connection::rollback()
{
    // A cut transaction is gone with its connection: the server rolled it back.
    if (m_link == Link::TransactionCut || !m_added || !handle().isOpen()) {
        m_inTransaction = false;
        endCutTransaction();
        return;
    }
    QSqlDatabase db = handle();
    const bool ok = db.rollback();
    m_inTransaction = false;
    if (!ok)
        throw failure(db.lastError(), QStringLiteral("rollback"));
}

QStringList Connection::tables()
{
    const QString purpose = QStringLiteral("list tables");
    ensureOpen(purpose);
    QStringList all = handle().tables(QSql::Tables);
    // The driver lists nothing, without an error, on a connection the server has ended.
    if (all.isEmpty() && serverConnectionBroken()) {
        m_link = Link::Lost;
        ensureOpen(purpose);
        all = handle().tables(QSql::Tables);
    }
    return all;
}

bool Connection::tableExists(const QString& name)
{
    const QStringList all = tables();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace zcps::db
