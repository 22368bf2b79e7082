/*
 * Copies the persons and units of one unit subtree from the main database into a fresh copy of the
 * template, then zips that copy together with a text header. Rows move through db::copyRows from
 * the session's main connection to the package's own connection, filtered by a prefix match on the
 * unit code. The steps share m_folder, which owns the file on disk, and m_package, the open
 * connection to it. CreateDBModle sets both, the two sending steps refuse to run without
 * m_package, and the packing step needs it closed again.
 */
#include "exchange/Cls_Trans_Send.h"

#include "app/JobFiles.h"
#include "app/SafeFiles.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "exchange/DataPackage.h"
#include "exchange/PackageHeader.h"
#include "exchange/TemplateDatabase.h"
#include "ui/Ui.h"
#include "zip/BrellinZip.h"

#include <algorithm>
#include <limits>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace zcps::exchange {
namespace {

const QString kUnitTable = QStringLiteral("sr_Py_Department");
// Person tables carry their unit code in B0110, the unit table in Code, hence two filters. Both
// bind a pattern made by db::likePrefix; a wildcard character inside a unit code has to be escaped
// with '!' there to be matched literally.
const QString kUnder = QStringLiteral(" WHERE B0110 LIKE ? ESCAPE '!'");
const QString kUnitsUnder = QStringLiteral(" WHERE Code LIKE ? ESCAPE '!'");

// Reports a step called out of order. The callers throw it inside their own try block, so it ends
// as a message and a false return like any database error.
db::DbError notOpen()
{
    return db::DbError(QStringLiteral("3704"), QStringLiteral("数据包没有打开"),
                       QStringLiteral("write a summary package"));
}

} // namespace

Cls_Trans_Send::Cls_Trans_Send(Session& session, QString programFolder)
    : m_session(session), m_programFolder(std::move(programFolder))
{}

// Members go in reverse order of declaration: m_package closes its connection first, then m_folder
// deletes the folder with the file in it. Swapping the two declarations would delete the file
// while it is still open.
Cls_Trans_Send::~Cls_Trans_Send() = default;

// Empty until CreateDBModle has made the folder, which ZipData uses as its test. The file has to
// carry kMemberName, since DataPackage accepts an archive only with a single member of that name.
QString Cls_Trans_Send::packageFile() const
{
    return m_folder ? QDir(m_folder->path()).filePath(QLatin1String(DataPackage::kMemberName)) : QString();
}

qint64 Cls_Trans_Send::countUnits(db::Connection& main)
{
    return main.scalar(QStringLiteral("SELECT COUNT(*) AS Cont FROM ") + kUnitTable).toLongLong();
}

// The table name is built from the type, so "A002" counts the rows of "A001A002". A table name
// cannot be bound as a parameter and therefore goes through checkedName, while the unit code is
// bound.
qint64 Cls_Trans_Send::countPersons(db::Connection& main, const QString& type, const QString& unitCode)
{
    return main
        .scalar(QStringLiteral("SELECT COUNT(*) AS Cont FROM ") +
                    db::checkedName(QStringLiteral("A001") + type) + kUnder,
                {db::likePrefix(unitCode)})
        .toLongLong();
}

// Reads both QPointers anew on each call, so a widget destroyed between two steps arrives here as
// null and not as a dangling pointer.
ReceiveProgress Cls_Trans_Send::progress() const
{
    return ReceiveProgress{ULbl, UPbar, {}};
}

bool Cls_Trans_Send::CreateDBModle()
{
    // Tested before any member changes: without a template, the package of an earlier run stays as
    // it was.
    if (TemplateDatabase::find(m_programFolder).isEmpty()) {
        ui::message(QStringLiteral("模版库不存在，请与系统管理员联系！"), QStringLiteral("数据发送"),
                    ui::Icon::Warning);
        return false;
    }
    // The old connection must close before the next line, because assigning m_folder deletes the
    // previous temporary folder and the database in it.
    m_package.reset();
    m_folder = std::make_unique<QTemporaryDir>(jobFolderTemplate(QStringLiteral("summary")));
    if (!m_folder->isValid())
        throw db::DbError(QStringLiteral("copy"), m_folder->errorString(),
                          QStringLiteral("make the package database"));
    TemplateDatabase::copyTo(packageFile(), m_programFolder);
    m_package = std::make_unique<ExchangeDatabase>(packageFile());
    return true;
}

bool Cls_Trans_Send::SendPersInfo(const QString& typeList, const QString& unitCode, bool isTwoPersType)
{
    try {
        if (!m_package)
            throw notOpen();
        // With two types, "A002,A003" becomes A002 and A003, and a third entry would be dropped.
        // Otherwise the whole string is taken as one type.
        const QStringList types =
            isTwoPersType ? typeList.split(QLatin1Char(',')).mid(0, 2) : QStringList{typeList};
        for (const QString& type : types)
            copyPersonSets(type,
                           !isTwoPersType || type == QLatin1String("A002")
                               ? QStringLiteral("正在发送评优参评人员【")
                               : QStringLiteral("正在发送评委人员【"),
                           db::likePrefix(unitCode));
        return true;
    } catch (const db::DbError& e) {
        ui::message(e.code() + QStringLiteral("  ") + e.text(), QStringLiteral("人员信息发送"),
                    ui::Icon::Critical);
        return false;
    }
}

// Handles one person type in two passes: first the type's catalogue rows are replaced in the
// package, then each set they list is copied from its own table. That table is named by the set
// followed by the type, so set "A001" of type "A002" lives in "A001A002".
void Cls_Trans_Send::copyPersonSets(const QString& type, const QString& labelHead, const QString& pattern)
{
    db::Connection& main = m_session.MainConnection;
    db::Connection& package = m_package->connection();

    // The receiver takes a package's sets from the package's own catalogue, so it lists the
    // sender's sets of the type, whatever the template was made with.
    package.execute(QStringLiteral("DELETE FROM sr_BuiltCollect WHERE TypeID = ?"), {type});
    db::copyRows(main, QStringLiteral("SELECT * FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY RID"), {type},
                 package, QStringLiteral("sr_BuiltCollect"));

    // The list is read to its end and the query destroyed with the block, so no cursor is left
    // open on the main connection while the tables are copied.
    std::vector<std::pair<QString, QString>> sets;
    {
        QSqlQuery q = main.query(
            QStringLiteral("SELECT SetID, Description FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY RID"),
            {type});
        while (q.next())
            sets.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
    }
    const ReceiveProgress shown = progress();
    db::CopyOptions options;
    // Leaves the row unchanged and only advances the bar. It holds shown by reference, which is
    // why shown is declared before options and outlives it.
    options.eachRow = [&shown](db::CopyRow&) { shown.step(); };
    for (const auto& [setId, description] : sets) {
        const QString table = db::checkedName(setId + type);
        shown.setText(labelHead + description + QStringLiteral("】子集信息......."));
        // Counted with the same table and filter as the copy below, so that one step per row fills
        // the bar exactly.
        const qint64 rows =
            main.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + kUnder, {pattern}).toLongLong();
        // The bar takes an int: a count of 3,000,000,000 is cut to 2,147,483,647 instead of
        // wrapping to a negative number.
        shown.restart(int(std::min<qint64>(rows, std::numeric_limits<int>::max())));
        db::copyRows(main,
                     QStringLiteral("SELECT * FROM ") + table + kUnder + QStringLiteral(" ORDER BY RID"),
                     {pattern}, package, table, options);
        if (UPbar)
            UPbar->setValue(0);
    }
}

bool Cls_Trans_Send::SendDepartmentInfo(const QString& typeList, const QString& unitCode)
{
    try {
        if (!m_package)
            throw notOpen();
        const ReceiveProgress shown = progress();
        shown.setText(QStringLiteral("正在发送单位信息......"));
        const QVariantList params{db::likePrefix(unitCode)};
        // Any other type list, such as "A001", counts as zero units and takes the same refusal as
        // a subtree without units.
        const bool sendsUnits = typeList == QLatin1String("A002,A003") || typeList == QLatin1String("A002");
        const qint64 units =
            sendsUnits
                ? m_session.MainConnection
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kUnitTable + kUnitsUnder, params)
                      .toLongLong()
                : 0;
        // Stops before anything is copied, because the receiver turns down a summary package that
        // holds no unit. The package database stays open on this path.
        if (units == 0) {
            ui::message(QStringLiteral("在发送时，没有获得单位信息。发送失败！"), QStringLiteral("提示"));
            return false;
        }
        shown.restart(int(std::min<qint64>(units, std::numeric_limits<int>::max())));
        db::CopyOptions options;
        options.eachRow = [&shown](db::CopyRow&) { shown.step(); };
        db::copyRows(m_session.MainConnection,
                     QStringLiteral("SELECT * FROM ") + kUnitTable + kUnitsUnder +
                         QStringLiteral(" ORDER BY RID"),
                     params, m_package->connection(), kUnitTable, options);
        // The file is packed only once nothing holds it open.
        m_package.reset();
        return true;
    } catch (const db::DbError& e) {
        ui::message(e.code() + e.text(), QStringLiteral("数据发送"), ui::Icon::Critical);
        return false;
    }
}

bool Cls_Trans_Send::ZipData(const QString& sPath)
{
    progress().setText(QStringLiteral("正在进行压缩加密......"));
    progress().restart(100);
    // Already done when SendDepartmentInfo succeeded, and then without effect; it matters when
    // this step is reached while the database is still open.
    m_package.reset();
    // A package renamed over the database, the login file or a device would destroy it.
    if (const TargetProblem problem =
            exportTargetProblem(sPath, {m_session.MainConnection.filePath(), packageFile()});
        problem != TargetProblem::None) {
        ui::message(refusedTargetMessage(problem), QStringLiteral("系统提示"), ui::Icon::Critical);
        return false;
    }
    // SendPackage fills only the count and the type list; UPersTypeDes and UDwName must have been
    // set by the caller.
    const PackageHeader header{UPersTypeDes, UDwName, UPersCont, uPersType};
    zip::BrellinZip zip;
    // The callback keeps its own QPointer and tests it on each report, so the bar may be destroyed
    // while the zip is being written.
    zip.setTotalPercentDone([bar = UPbar](int percent) {
        if (bar)
            bar->setValue(percent);
    });
    // An empty path means the package was never created; the test then skips the write and ends in
    // the failure message.
    if (!packageFile().isEmpty() && DataPackage::WritePackage(zip, packageFile(), sPath, header.text())) {
        ui::message(QStringLiteral("文件发送完毕，保存在 ") + sPath + QStringLiteral(" ！"), UPersTypeDes,
                    ui::Icon::Information);
        return true;
    }
    ui::message(QStringLiteral("文件发送失败！"), QStringLiteral("提示信息"), ui::Icon::Critical);
    return false;
}

bool Cls_Trans_Send::SendPackage(const QString& typeList, const QString& unitCode, const QString& target,
                                 const std::function<void()>& betweenSteps)
{
    // "A002,A003" gives two types, a count text such as "120,15" and the two-type mode below;
    // "A002" gives one type and a single number.
    const QStringList types = typeList.split(QLatin1Char(',')).mid(0, 2);
    QStringList counts;
    for (const QString& type : types)
        counts << QString::number(countPersons(m_session.MainConnection, type, unitCode));
    uPersType = typeList;
    UPersCont = counts.join(QLatin1Char(','));

    // Returns true in any case, so the hook can stand inside the && chain without ending it.
    const auto between = [&] {
        if (betweenSteps)
            betweenSteps();
        return true;
    };
    // The && chain keeps the order the steps depend on: the first false skips the remaining hooks
    // and steps, so nothing is zipped after a failed copy.
    return CreateDBModle() && between() && SendPersInfo(typeList, unitCode, types.size() == 2) && between() &&
           SendDepartmentInfo(typeList, unitCode) && between() && ZipData(target);
}

} // namespace zcps::exchange
