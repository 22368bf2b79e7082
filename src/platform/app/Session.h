#pragma once

#include "db/Connection.h"

#include <QString>

namespace zcps {

// What the windows share as globals: the main connection and who logged in where.
// A program has one default session; a judging client gets its own, so a judge login never
// replaces the office's connection.
class Session
{
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The process's default session.
    static Session& instance();

    db::Connection MainConnection;
    QString DataSource;       // database file path, or server name (login file field 1)
    QString LoginUserName;    // as typed (login file field 2)
    QString LoginPassword;    // as typed; never written to a file
    QString DbName;           // server database name (login file field 3)
    QString MeritOrderClause; // text after "order by " in the merit side's person queries
};

// The program folder: $ZCPS_HOME when set, else the executable's folder.
[[nodiscard]] QString programFolder();
// A file or folder inside the program folder.
[[nodiscard]] QString programPath(const QString& relative);

} // namespace zcps
