#include "ServerAway.h"

#include "TestDatabase.h"

#include <QThread>

namespace zcps::test {

ServerAway::ServerAway(const QString& dbName) : m_dbName(dbName), m_admin(std::make_unique<db::Connection>())
{
    m_admin->open(postgresServer(), QStringLiteral("postgres"), 10);
    allowConnections(false);
    const QString sessions =
        QStringLiteral("SELECT %1 FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()");
    (void)m_admin->query(sessions.arg(QStringLiteral("pg_terminate_backend(pid)")), {m_dbName});
    // Gone once the server no longer lists them.
    while (m_admin->scalar(sessions.arg(QStringLiteral("count(*)")), {m_dbName}).toInt() > 0)
        QThread::msleep(20);
}

ServerAway::~ServerAway()
{
    try {
        back();
    } catch (...) {
        // The test database is dropped at its end anyway.
    }
}

void ServerAway::back()
{
    if (m_away)
        allowConnections(true);
    m_away = false;
}

void ServerAway::allowConnections(bool allow)
{
    // The name is the test's own database, made by TestDatabase: a plain identifier.
    m_admin->execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                         .arg(m_dbName, allow ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace zcps::test
