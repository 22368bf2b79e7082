#include "db/Connection.h"

#include "db/Dialect.h"

#include <QAtomicInt>
#include <algorithm>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace zcps::db {
namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("zcps-%1").arg(counter.fetchAndAddRelaxed(1));
}

void bindAll(QSqlQuery& query, const QVariantList& params)
{
    for (const QVariant& value : params)
        query.addBindValue(value);
}

} // namespace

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
        if (!createIfMissing && !QFileInfo(path).isFile())
            throw DbError(QStringLiteral("14"), QStringLiteral("unable to open database file: %1").arg(path),
                          QStringLiteral("open"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout * 1000));
        if (!db.open()) {
            const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("open"));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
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
            throw error;
        }
        return;
    }

    m_engine = Engine::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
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
    if (!QSqlDatabase::contains(m_name))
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
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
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
