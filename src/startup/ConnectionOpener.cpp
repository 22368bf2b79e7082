#include "startup/ConnectionOpener.h"

#include "app/Session.h"
#include "ui/Ui.h"

namespace zcps::startup {
namespace {

bool openWith(Session& session, const QString& target, const QString& dbName, int timeoutSeconds,
              const QString& headline)
{
    try {
        session.MainConnection.open(target, dbName, timeoutSeconds);
        return true;
    } catch (const db::DbError& e) {
        session.MainConnection.close();
        ui::message(ui::errorWithLabels(headline, e.code(), e.text()), QStringLiteral("系统提示"),
                    ui::Icon::Critical);
        return false;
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
    return openWith(session, session.DataSource, session.DbName, timeoutSeconds,
                    QStringLiteral("SqlServer 数据库连接失败！"));
}

} // namespace zcps::startup
