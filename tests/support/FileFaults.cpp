#include "FileFaults.h"

#include "app/SafeFiles.h"
#include "app/Session.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace zcps::test {

DiskFullAfter::DiskFullAfter(rlim_t bytes)
{
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limited = m_old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

DiskFullAfter::~DiskFullAfter()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
}

QStringList ownFilesAndADevice()
{
    QStringList files = programOwnFiles();
    for (const QString& path : files) {
        if (QFileInfo::exists(path))
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("own file: " + QFileInfo(path).fileName().toUtf8());
    }
    // A named pipe stands for a device: replacing a real one would harm the machine the tests run on.
    const QString pipe = QDir(programFolder()).filePath(QStringLiteral("pipe"));
    if (!QFileInfo::exists(pipe))
        ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    files << pipe;
    return files;
}

void makeEndlessInput(const QString& path, EndlessInput kind, qint64 hugeSize)
{
    QFile::remove(path);
    if (kind == EndlessInput::Device) {
        QFile::link(QStringLiteral("/dev/zero"), path);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(hugeSize);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace zcps::test
