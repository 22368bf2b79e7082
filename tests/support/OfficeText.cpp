#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString zcps::test::officeText(const QString& path, QString& why)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        why = QStringLiteral("no soffice");
        return {};
    }
    // A profile of its own, so a running office of the user is neither needed nor disturbed.
    QTemporaryDir dir;
    QProcess office;
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), path});
    office.waitForFinished(120000);
    const QString text = dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".txt"));
    if (!QFileInfo::exists(text)) {
        why = QStringLiteral("this LibreOffice cannot load the file: ") +
              QString::fromLocal8Bit(office.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(readFile(text));
}
