/*
 * Supplies the texts, names and paths the maintenance jobs share, and opens the main connection
 * again when a job has lost it.
 */
#include "shell/maintenance/MaintenanceSupport.h"

#include "app/Session.h"
#include "startup/ConnectionOpener.h"

#include <QDir>
#include <QFileInfo>

namespace zcps::shell {

QString serverPathNote()
{
    return QStringLiteral(" \n\n    您选择文件名的路径是相对于SQL服务器的路径，请检查路径相\n\n"
                          "对SQL服务器是否存在,是否是共享的，如不是，请退出重新输入路径\n");
}

QString singleUserMessage()
{
    return QStringLiteral("数据库恢复失败！\n必须保证当前为单用户方式，数据库没有其他访问。");
}

QString backupDatabaseName(const Session& session)
{
    if (!session.DbName.trimmed().isEmpty())
        return session.DbName.trimmed();
    // Only the last suffix is dropped: "Data.old.MDB" gives "Data.old".
    return QFileInfo(session.MainConnection.filePath()).completeBaseName();
}

QString programFolderPath(const QString& path)
{
    // An empty path gives the program folder without a trailing slash, while "Backup/" gives that
    // folder followed by "/Backup/".
    if (path.isEmpty())
        return programFolder();
    if (QDir::isAbsolutePath(path))
        return path;
    return programFolder() + QLatin1Char('/') + path;
}

void reopenMainConnection(Session& session)
{
    if (session.MainConnection.engine() == db::Engine::Postgres)
        startup::openServerConnection(session, 20);
    else
        startup::openFileConnection(session, 20);
}

} // namespace zcps::shell
