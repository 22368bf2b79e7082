#pragma once

#include "db/DbError.h"

#include <functional>
#include <memory>
#include <QDeadlineTimer>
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
//
// A lost server connection is a pause, not an end: the next statement opens it again with the
// login it was opened with, trying a few times over some seconds. A statement that met the loss is
// run again only where that is safe: a read, or the begin of a transaction. A transaction cut in
// the middle is never continued on the new connection: it is reported as rolled back, and its
// owner may run it again whole. A database file that another program holds locked is waited for
// a few seconds, then reported.
class Connection
{
public:
    // How long a statement waits for a database file another program holds locked.
    static constexpr int kLockWaitMs = 5000;

    // Called again and again while a connection waits (a locked file, a server coming back), on
    // the waiting thread: the windows' layer shows a busy cursor and keeps painting there.
    using WaitHook = std::function<void()>;
    static void setWaitHook(WaitHook hook);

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
    // Opened and not closed since; a lost server connection counts as open (it opens again itself).
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] int state() const { return isOpen() ? 1 : 0; }

    [[nodiscard]] Engine engine() const { return m_engine; }
    [[nodiscard]] const Dialect& dialect() const;
    [[nodiscard]] const QString& dataSource() const { return m_dataSource; }
    [[nodiscard]] const QString& dbName() const { return m_dbName; }
    // The database file of an SQLite connection; empty on a server.
    [[nodiscard]] QString filePath() const;
    // The Qt handle, for the recordset layer; a lost server connection is opened again first.
    [[nodiscard]] QSqlDatabase database();

    // For statements run on database() by their callers: makes sure the connection is there
    // (opening a lost server connection again, outside a transaction), and turns a failure into
    // the error to throw, noting a lost connection.
    void ensureOpen(const QString& purpose);
    [[nodiscard]] DbError failure(const QSqlError& error, const QString& purpose);
    // Runs a statement of the caller's own: `attempt` prepares it on database(), runs it and throws
    // failure() when it fails. When the server connection was lost, it is opened again and, for a
    // repeatable statement outside a transaction, the attempt runs once more.
    void run(const QString& purpose, bool repeatable, const std::function<void()>& attempt);
    // Counts the opens and reopens: statements prepared on an earlier one must be prepared again.
    [[nodiscard]] quint64 generation() const { return m_generation; }
    // A statement that only reads: safe to run again on a reopened connection.
    [[nodiscard]] static bool isRead(const QString& sql);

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
    [[nodiscard]] QSqlDatabase handle() const;
    [[nodiscard]] bool serverConnectionBroken() const;
    // Opens the lost server connection again, a few times over some seconds; throws when it stays away.
    void reconnect(const QString& purpose);
    void setUpServerSession();
    // The cut transaction is over (committed or rolled back in vain); the connection stays lost.
    void endCutTransaction();
    void waitOnFileLocks();
    static int lockWait(void* connection, int count);
    static void pause(int milliseconds);

    QString m_name;
    QString m_dataSource;
    QString m_dbName;
    QString m_user = QString::fromLatin1(kServerUser);
    QString m_password = QString::fromLatin1(kServerPassword);
    int m_timeoutSeconds = 20;
    Engine m_engine = Engine::Sqlite;
    bool m_inTransaction = false;
    bool m_added = false;   // a Qt connection of m_name exists
    bool m_waiting = false; // a statement waits for a locked file (the event loop runs meanwhile)
    // What became of the server connection: anything but Up is opened again before it is used.
    enum class Link
    {
        Up,
        Lost,          // the server ended it; reopened before the next statement
        GaveUp,        // lost, and the last round of tries to reopen it failed
        TransactionCut // lost inside a transaction, which the server rolled back
    };
    Link m_link = Link::Up;
    quint64 m_generation = 0;
    QDeadlineTimer m_lockWaitEnd;
};

} // namespace zcps::db
