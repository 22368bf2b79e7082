#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString zcps::test::officeText(const QString& path, QString& why)
{
    return officeConverted(path, QStringLiteral("txt:Text (encoded):UTF8"), why);
}

QString zcps::test::officeConverted(const QString& path, const QString& format, QString& why)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        why = QStringLiteral("no soffice");
        return {};
    }
    // A profile of its own, so a running office of the user is neither needed nor disturbed, and two
    // tests converting at once do not share one.
    QTemporaryDir dir;
    QProcess office;
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                  QStringLiteral("--outdir"), dir.path(), path});
    office.waitForFinished(120000);
    const QString text = dir.filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') +
                                      format.section(QLatin1Char(':'), 0, 0));
    if (!QFileInfo::exists(text)) {
        why = QStringLiteral("this LibreOffice cannot load the file: ") +
              QString::fromLocal8Bit(office.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(readFile(text));
}
