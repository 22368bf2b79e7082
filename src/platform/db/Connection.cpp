#include "db/Connection.h"

#include "app/InputFiles.h"
#include "db/Dialect.h"
#include "db/SqlNames.h"

#include <algorithm>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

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

} // namespace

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

    if (isFilePath(dataSource)) {
        m_engine = Engine::Sqlite;
        const QString path = dataSource.trimmed();
        const bool fresh = !QFileInfo(path).isFile() || QFileInfo(path).size() == 0;
        if (!createIfMissing) {
            if (!QFileInfo(path).isFile()) {
                const QString refused = inputFileProblem(path, inputLimit::kDatabase);
                throw DbError(QStringLiteral("14"),
                              refused.isEmpty() ? QStringLiteral("unable to open database file: %1").arg(path)
                                                : refused,
                              QStringLiteral("open"));
            }
            // SQLite takes an empty file for an empty database; a database always has its header.
            if (!hasDatabaseHeader(path))
                throw DbError(QStringLiteral("26"), QStringLiteral("file is not a database: %1").arg(path),
                              QStringLiteral("open"));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        track(true);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout * 1000));
        if (!db.open()) {
            const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("open"));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            track(false);
            throw error;
        }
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
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("SET client_min_messages TO warning"));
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
    QSqlDatabase::removeDatabase(m_name);
    track(false);
}

bool Connection::isOpen() const
{
    return m_added && QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

const Dialect& Connection::dialect() const
{
    return Dialect::forEngine(m_engine);
}

QString Connection::filePath() const
{
    return m_engine == Engine::Sqlite ? m_dataSource.trimmed() : QString();
}

QSqlDatabase Connection::database() const
{
    requireOpen(QStringLiteral("database"));
    return QSqlDatabase::database(m_name, false);
}

void Connection::requireOpen(const QString& purpose) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("3704"), QStringLiteral("the connection is closed"), purpose);
}

QSqlQuery Connection::query(const QString& sql, const QVariantList& params)
{
    requireOpen(sql);
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError::fromSql(q.lastError(), sql);
    bindAll(q, params);
    if (!q.exec())
        throw DbError::fromSql(q.lastError(), sql);
    return q;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty())
        return query(sql, params).numRowsAffected();
    // Statements without values (DDL among them) need no server-side prepare.
    requireOpen(sql);
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError(), sql);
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
    requireOpen(QStringLiteral("begin transaction"));
    if (m_inTransaction)
        throw DbError(QStringLiteral("3251"), QStringLiteral("a transaction is already open"),
                      QStringLiteral("begin transaction"));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        throw DbError::fromSql(db.lastError(), QStringLiteral("begin transaction"));
    m_inTransaction = true;
}

void Connection::beginWithWriteLock(const QString& table)
{
    requireOpen(QStringLiteral("begin transaction"));
    if (m_inTransaction)
        throw DbError(QStringLiteral("3251"), QStringLiteral("a transaction is already open"),
                      QStringLiteral("begin transaction"));
    const QStringList statements = dialect().beginWithWriteLock(checkedName(table));
    execute(statements.first());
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
    requireOpen(QStringLiteral("commit"));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit()) {
        const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("commit"));
        db.rollback();
        m_inTransaction = false;
        throw error;
    }
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!isOpen()) {
        m_inTransaction = false;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    const bool ok = db.rollback();
    m_inTransaction = false;
    if (!ok)
        throw DbError::fromSql(db.lastError(), QStringLiteral("rollback"));
}

QStringList Connection::tables()
{
    requireOpen(QStringLiteral("list tables"));
    return QSqlDatabase::database(m_name, false).tables(QSql::Tables);
}

bool Connection::tableExists(const QString& name)
{
    const QStringList all = tables();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace zcps::db
