#include "startup/ConnectionOpener.h"

#include "app/Session.h"
#include "db/DatabaseBackup.h"
#include "ui/Ui.h"

#include <functional>

namespace zcps::startup {
namespace {

// `repair`, when given, is asked once after a failure whether it put something right; the open is
// then tried again.
bool openWith(Session& session, const QString& target, const QString& dbName, int timeoutSeconds,
              const QString& headline, const std::function<bool()>& repair = {})
{
    for (bool repaired = false;;) {
        try {
            session.MainConnection.open(target, dbName, timeoutSeconds);
            return true;
        } catch (const db::DbError& e) {
            session.MainConnection.close();
            if (!repaired && repair && repair()) {
                repaired = true;
                continue;
            }
            ui::message(ui::errorWithLabels(headline, e.code(), e.text()), QStringLiteral("系统提示"),
                        ui::Icon::Critical);
            return false;
        }
    }
}

} // namespace

bool openFileConnection(Session& session, int timeoutSeconds)
{
    // A server name typed where a file is expected is still opened as a file, so that a wrong
    // entry fails here instead of reaching some server.
    QString path = session.DataSource;
    if (!db::Connection::isFilePath(path))
        path = QStringLiteral("./") + path;
    return openWith(session, path, {}, timeoutSeconds, QStringLiteral("Access数据库连接失败！"));
}

bool openServerConnection(Session& session, int timeoutSeconds)
{
    // A restore cut off between the renames of its swap leaves no database under the live name.
    const auto repairRestore = [&session] {
        const db::Connection& c = session.MainConnection;
        return db::DatabaseBackup::repairInterruptedRestore(session.DataSource, session.DbName,
                                                            c.serverUser(), c.serverPassword());
    };
    return openWith(session, session.DataSource, session.DbName, timeoutSeconds,
                    QStringLiteral("SqlServer 数据库连接失败！"), repairRestore);
}

} // namespace zcps::startup
