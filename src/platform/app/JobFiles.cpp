#include "app/JobFiles.h"

#include <cerrno>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>
#include <signal.h>

namespace zcps {
namespace {

// The machine in the names as well: a program folder may be shared with other machines, whose
// process ids say nothing here.
QString hostKey()
{
    static const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
    return key;
}

QString processTag()
{
    return QStringLiteral("zcps-p%1h%2-").arg(QCoreApplication::applicationPid()).arg(hostKey());
}

bool running(qint64 pid)
{
    if (pid <= 0)
        return false;
    // EPERM: the process exists but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process id in a job name of this machine, or 0 when the name is none of ours.
qint64 ownerOf(const QString& name, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && match.captured(2) == hostKey() ? match.captured(1).toLongLong() : 0;
}

int sweep(const QString& folder, const QRegularExpression& pattern, QDir::Filters filters)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList(filters | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        const qint64 owner = ownerOf(entry.fileName(), pattern);
        if (owner == 0 || running(owner))
            continue;
        // A link is removed itself, never what it points to.
        const bool gone = entry.isDir() && !entry.isSymLink()
                              ? QDir(entry.absoluteFilePath()).removeRecursively()
                              : QFile::remove(entry.absoluteFilePath());
        if (gone)
            ++removed;
    }
    return removed;
}

} // namespace

QString jobFolderTemplate(const QString& job)
{
    return QDir::tempPath() + QLatin1Char('/') + processTag() + job + QStringLiteral("-XXXXXX");
}

QString jobFileTemplate(const QString& target)
{
    return target + QLatin1Char('.') + processTag() + QStringLiteral("XXXXXX.tmp");
}

QString jobFileBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.dir().filePath(
        QStringLiteral(".%1.%2%3.tmp")
            .arg(info.fileName(), processTag(), QUuid::createUuid().toString(QUuid::Id128)));
}

int sweepStaleJobFiles(const QString& programFolder)
{
    static const QRegularExpression folderName(QStringLiteral("^zcps-p(\\d+)h([0-9a-f]{8})-[A-Za-z]+-.{6}$"));
    static const QRegularExpression fileName(
        QStringLiteral("\\.zcps-p(\\d+)h([0-9a-f]{8})-[^/]+\\.tmp(-journal|-wal|-shm)?$"));
    int removed = sweep(QDir::tempPath(), folderName, QDir::Dirs);
    for (const QString& folder : {programFolder, QDir(programFolder).filePath(QStringLiteral("Backup"))})
        removed += sweep(folder, fileName, QDir::Files);
    return removed;
}

} // namespace zcps
