/*
 * Keeps the default session, built on first use, and resolves names against the program folder.
 */
#include "app/Session.h"

#include <QCoreApplication>
#include <QDir>

namespace zcps {

Session& Session::instance()
{
    static Session session;
    return session;
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("ZCPS_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& relative)
{
    // An absolute path comes back unchanged, since filePath() prefixes only relative ones.
    return QDir(programFolder()).filePath(relative);
}

} // namespace zcps
