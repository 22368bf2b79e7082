/*
 * Builds a throwaway program folder holding a demo database and a template, opens a session on it,
 * and lets the summary package writer produce one package per table entry. The output therefore
 * comes from the same writer the program uses, not from prepared files. The first failure throws
 * and ends the run, leaving packages already written in the target folder.
 */
#include "exchange/SummarySamples.h"

#include "app/JobFiles.h"
#include "app/Session.h"
#include "db/DbError.h"
#include "exchange/Cls_Trans_Send.h"
#include "schema/DatabaseMaker.h"
#include "ui/UnattendedService.h"

#include <QDir>
#include <QTemporaryDir>

namespace zcps::exchange {
namespace {

struct Sample
{
    const char* typeList;
    const char* unitCode;
    const char* kind;
};

// The kind is both the writer's type description and the file name, so two entries must not share
// one.
const Sample kSamples[] = {
    {"A002,A003", "0101", "评优、评委汇总上报数据"},
    {"A002", "01", "评优参评人员汇总上报数据"},
};

db::DbError sampleError(const QString& text)
{
    return db::DbError(QStringLiteral("-1"), text, QStringLiteral("summary sample packages"));
}

} // namespace

void writeSummarySamples(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw sampleError(QStringLiteral("无法创建文件夹 %1").arg(folder));
    // A program folder of its own: the demo database and the template beside it.
    QTemporaryDir work(jobFolderTemplate(QStringLiteral("samples")));
    if (!work.isValid())
        throw sampleError(work.errorString());
    const QDir home(work.path());
    schema::DatabaseMaker::createFile(home.filePath(QStringLiteral("Data.mdb")),
                                      schema::DatabaseMaker::Content::Demo, true);
    // The place below the program folder where TemplateDatabase::find looks.
    schema::DatabaseMaker::createFile(home.filePath(QStringLiteral("SendData/Data.mdb")),
                                      schema::DatabaseMaker::Content::Template, true);
    // Declared after the temporary folder, so it is destroyed before the folder and its database
    // file are removed.
    Session session;
    session.MainConnection.open(home.filePath(QStringLiteral("Data.mdb")));

    for (const Sample& sample : kSamples) {
        const QString typeList = QLatin1String(sample.typeList);
        const QString unitCode = QLatin1String(sample.unitCode);
        // Made anew for each package, so the error below quotes the messages of the failing
        // package and not those of an earlier one.
        ui::UnattendedService quiet;
        Cls_Trans_Send writer(session, home.path());
        writer.UPersTypeDes = QString::fromUtf8(sample.kind);
        writer.UDwName =
            session.MainConnection
                .scalar(QStringLiteral("SELECT Description FROM sr_Py_Department WHERE Code = ?"), {unitCode})
                .toString();
        const QString target = QDir(folder).filePath(writer.UPersTypeDes + QStringLiteral(".JYK"));
        if (!writer.SendPackage(typeList, unitCode, target))
            throw sampleError(QStringLiteral("%1: %2").arg(target, quiet.messages().join(QLatin1Char(' '))));
    }
}

} // namespace zcps::exchange
