/*
 * Writes one sample personal package per applicant type into a folder. Each round creates a demo
 * database in a temporary folder, cuts it down to one unit and type, reads the header values from
 * what is left, and compresses the file. A failure throws DbError and ends the run, so packages
 * written earlier stay in the folder.
 */
#include "exchange/SamplePackages.h"

#include "app/JobFiles.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "exchange/DataPackage.h"
#include "exchange/PackageHeader.h"
#include "schema/DatabaseMaker.h"
#include "zip/BrellinZip.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <vector>

namespace zcps::exchange {
namespace {

// The file name and kind hold Chinese text and are read as UTF-8; the type and the table name are
// plain ASCII and read as Latin-1.
struct Sample
{
    const char* personType;
    const char* fileName;
    const char* kind;
    const char* unitTable;
};

const Sample kSamples[] = {
    {"A001", "职称参评人员数据.JYK", "职称参评个人信息", "sr_PS_Department"},
    {"A002", "评优参评人员数据.JYK", "评优参评个人信息", "sr_Py_Department"},
};

const QString kPersonalUnit = QStringLiteral("666");

// The demo database cut down to what an applicant's personal database holds: the unit "666" and
// its applicant of one type.
void keepOneApplicant(db::Connection& c, const QString& personType)
{
    // The names are collected first, so the catalogue query is finished before rows are deleted.
    // SetID and TypeID are trimmed and joined: "A001" and "A002" give "A001A002". Table names
    // cannot be bound as parameters, so each passes checkedName() before it goes into SQL text.
    std::vector<QString> tables;
    {
        QSqlQuery q = c.query(QStringLiteral("SELECT SetID, TypeID FROM sr_BuiltCollect"));
        while (q.next())
            tables.push_back(
                db::checkedName(q.value(0).toString().trimmed() + q.value(1).toString().trimmed()));
    }
    for (const QString& table : tables) {
        // For "A002" the table A001A002 keeps the rows of the unit, while A001A001 is emptied.
        if (table.endsWith(personType))
            c.execute(QStringLiteral("DELETE FROM %1 WHERE B0110 <> ?").arg(table), {kPersonalUnit});
        else
            c.execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
    // Both unit tables are reduced whatever the type is, so no other unit remains in the package.
    for (const char* units : {"sr_PS_Department", "sr_Py_Department"})
        c.execute(QStringLiteral("DELETE FROM %1 WHERE Code <> ?").arg(QLatin1String(units)),
                  {kPersonalUnit});
}

} // namespace

void writeSamplePackages(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("-1"), QStringLiteral("无法创建文件夹 %1").arg(folder),
                          QStringLiteral("sample packages"));
    for (const Sample& sample : kSamples) {
        QTemporaryDir work(jobFolderTemplate(QStringLiteral("samples")));
        const QString member = QDir(work.path()).filePath(QLatin1String(DataPackage::kMemberName));
        schema::DatabaseMaker::createFile(member, schema::DatabaseMaker::Content::Demo, true);
        PackageHeader header;
        header.kind = QString::fromUtf8(sample.kind);
        header.personType = QLatin1String(sample.personType);
        {
            // The block ends the connection before the file is compressed. The name and count are
            // read after the cut, so the header matches what the package holds.
            db::Connection c;
            c.open(member);
            keepOneApplicant(c, header.personType);
            header.unitName = c.scalar(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?")
                                           .arg(QLatin1String(sample.unitTable)),
                                       {kPersonalUnit})
                                  .toString();
            header.count =
                c.scalar(QStringLiteral("SELECT count(*) FROM A001%1").arg(header.personType)).toString();
            // Deleting rows does not shrink an SQLite file; VACUUM rebuilds it without the freed
            // pages, and the package gets smaller.
            c.execute(QStringLiteral("VACUUM"));
        }
        zip::BrellinZip zip;
        // The target is outside the temporary folder, which is deleted at the end of each round.
        const QString target = QDir(folder).filePath(QString::fromUtf8(sample.fileName));
        if (!DataPackage::CompressWithComment(zip, member, target, header.text()))
            throw db::DbError(QStringLiteral("-1"), QStringLiteral("%1: %2").arg(target, zip.lastError()),
                              QStringLiteral("sample packages"));
    }
}

} // namespace zcps::exchange
