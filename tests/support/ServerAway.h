#pragma once

#include "db/Connection.h"

#include <memory>
#include <QString>

namespace zcps::test {

// The test server goes away for one test database, as a restart in the meeting room would look to
// the programs: every session on that database is ended and no new one is let in until back()
// (or the end of the guard). Other databases of the server are not touched.
class ServerAway
{
public:
    explicit ServerAway(const QString& dbName);
    ~ServerAway();
    ServerAway(const ServerAway&) = delete;
    ServerAway& operator=(const ServerAway&) = delete;

    void back();

private:
    void allowConnections(bool allow);

    QString m_dbName;
    std::unique_ptr<db::Connection> m_admin;
    bool m_away = true;
};

} // namespace zcps::test
