#pragma once

#include "db/DbError.h"

#include <memory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zcps::db {

enum class Engine
{
    Sqlite,
    Postgres
};

class Dialect;

// The system's fixed server role and password: the same for every connection to our own databases.
inline constexpr auto kServerUser = "marlo";
inline constexpr auto kServerPassword = "wintermarble";

// One open database: an SQLite file, or a database on a PostgreSQL server.
// Every failure throws DbError with the engine's code and text.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A data source names a file when it holds a path separator or a database-file extension;
    // anything else is a server: "(Local)" for the local server, or host[:port].
    [[nodiscard]] static bool isFilePath(const QString& dataSource);

    // Where a server data source points: "(Local)" or an empty text leave host and port unset
    // (the local server's default socket).
    struct ServerAddress
    {
        QString host;
        int port = -1;
    };
    [[nodiscard]] static ServerAddress serverAddress(const QString& dataSource);

    // Opens a file or a server database, closing whatever was open first.
    // A missing file is an error unless createIfMissing is set (only the database tool does that).
    void open(const QString& dataSource, const QString& dbName = {}, int timeoutSeconds = 20,
              bool createIfMissing = false);
    void close();
    // Closes every open connection of the process. Qt's SQL module must not outlive the application
    // object, so this runs when it ends (also on its own: the first open arranges it).
    static void closeAll();
    // The role and password of the next server open: the system's fixed ones unless set here
    // (only a connection to an outside database takes typed ones).
    void setServerLogin(const QString& user, const QString& password);
    [[nodiscard]] const QString& serverUser() const { return m_user; }
    [[nodiscard]] const QString& serverPassword() const { return m_password; }
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] int state() const { return isOpen() ? 1 : 0; }

    [[nodiscard]] Engine engine() const { return m_engine; }
    [[nodiscard]] const Dialect& dialect() const;
    [[nodiscard]] const QString& dataSource() const { return m_dataSource; }
    [[nodiscard]] const QString& dbName() const { return m_dbName; }
    // The database file of an SQLite connection; empty on a server.
    [[nodiscard]] QString filePath() const;
    // The Qt handle, for the recordset layer.
    [[nodiscard]] QSqlDatabase database() const;

    // Runs one statement with positional (?) or named (:name, in order) parameters; returns rows affected.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    [[nodiscard]] QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A prepared, executed, forward-only query for callers that stream rows themselves. Read it to
    // its end before running the next statement on this connection: the server driver drops an
    // unfinished result.
    [[nodiscard]] QSqlQuery query(const QString& sql, const QVariantList& params = {});

    // One level of transaction, as the callers pair them; nested begin is an error.
    void begin();
    // Begins holding the write lock of the table (see Dialect::beginWithWriteLock).
    void beginWithWriteLock(const QString& table);
    void commit();
    void rollback();
    [[nodiscard]] bool inTransaction() const { return m_inTransaction; }

    [[nodiscard]] QStringList tables();
    [[nodiscard]] bool tableExists(const QString& name);

private:
    void requireOpen(const QString& purpose) const;
    void track(bool added);

    QString m_name;
    QString m_dataSource;
    QString m_dbName;
    QString m_user = QString::fromLatin1(kServerUser);
    QString m_password = QString::fromLatin1(kServerPassword);
    Engine m_engine = Engine::Sqlite;
    bool m_inTransaction = false;
    bool m_added = false; // a Qt connection of m_name exists
};

} // namespace zcps::db
