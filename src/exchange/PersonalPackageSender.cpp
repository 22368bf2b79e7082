/*
 * Turns the open personal database into a package file. The constructor fixes the texts and tables
 * for the person type; SendPersonalPackage() then asks for the target, reads the unit name and
 * person count for the header, copies the database into a temporary folder and compresses that
 * copy. The live database is only read.
 */
#include "exchange/PersonalPackageSender.h"

#include "app/JobFiles.h"
#include "app/SafeFiles.h"
#include "db/DbError.h"
#include "exchange/DataPackage.h"
#include "exchange/PackageHeader.h"
#include "ui/Ui.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

namespace zcps::exchange {
namespace {

// Holds all that differs between the two editors: for "A002" the unit name comes from
// sr_Py_Department and the persons are counted in A001A002. Another type throws, and as this runs
// in the constructor's initializer list, no sender is created then.
PersonalPackageSender::Side sideFor(const QString& personType)
{
    if (personType == QLatin1String("A001"))
        return {personType,
                QStringLiteral("职称参评人员数据.JYK"),
                QStringLiteral("职称参评个人信息"),
                QStringLiteral("sr_PS_Department"),
                QStringLiteral("A001A001"),
                QStringLiteral("发送职称参评人员信息")};
    if (personType == QLatin1String("A002"))
        return {personType,
                QStringLiteral("评优参评人员数据.JYK"),
                QStringLiteral("评优参评个人信息"),
                QStringLiteral("sr_Py_Department"),
                QStringLiteral("A001A002"),
                QStringLiteral("发送评优参评人员信息")};
    throw std::invalid_argument("personal packages are sent for the person types A001 and A002 only");
}

// A consistent copy of the open database, taken through the connection itself, so the editor's
// connection stays open and the package holds exactly the database the login opened.
void snapshot(db::Connection& connection, const QString& path)
{
    // VACUUM INTO is an SQLite statement, so another engine is refused with an error that the
    // caller shows like any other database error.
    if (connection.engine() != db::Engine::Sqlite)
        throw db::DbError(QStringLiteral("-1"), QStringLiteral("个人数据包只能由数据库文件生成"),
                          QStringLiteral("snapshot"));
    // SQLite demands that the target does not exist or is empty, and that no transaction is open
    // on the connection. The path is bound as a parameter, so quotes in it need no escaping.
    connection.execute(QStringLiteral("VACUUM INTO ?"), {path});
}

} // namespace

PersonalPackageSender::PersonalPackageSender(Session& session, const QString& personType, const QString& dwNo)
    : m_session(session), m_side(sideFor(personType)), m_dwNo(dwNo)
{}

// Checks run from cheap to costly: the target is judged before the database is queried, and the
// unit is looked up before a temporary folder is made. Each failure shows its own message and
// returns false; only a cancelled dialog is silent.
bool PersonalPackageSender::SendPersonalPackage()
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("请选择存放发送文件的位置");
    dialog.filter = QStringLiteral("数据文件(*.JYK)|*.JYK");
    dialog.defaultSuffix = QStringLiteral("JYK");
    dialog.proposedName = m_side.proposedName;
    dialog.overwritePrompt = true;
    const ui::FileChoice choice = ui::fileDialog(dialog);
    if (!choice || choice->isEmpty())
        return false;
    const QString target = *choice;
    // A package renamed over the database, the login file or a device would destroy it.
    if (const TargetProblem problem = exportTargetProblem(target, {m_session.MainConnection.filePath()});
        problem != TargetProblem::None) {
        ui::message(refusedTargetMessage(problem), QStringLiteral("系统提示"), ui::Icon::Critical);
        return false;
    }

    try {
        db::Connection& connection = m_session.MainConnection;
        QString unitName;
        {
            // The query lives in its own block so that it is finished before snapshot(): SQLite
            // refuses VACUUM while another statement is active on the connection.
            QSqlQuery unit = connection.query(QStringLiteral("SELECT Description FROM ") + m_side.unitTable +
                                                  QStringLiteral(" WHERE Code = ?"),
                                              {m_dwNo});
            // Only a missing row stops the send; a unit whose description is empty goes through
            // with an empty name.
            if (!unit.next()) {
                ui::message(QStringLiteral("没有单位信息，请重新维护【单位名称】信息！"),
                            QStringLiteral("数据上报"), ui::Icon::Warning);
                return false;
            }
            unitName = unit.value(0).toString();
        }
        // Counts every row of the type's person table, without a filter on the unit, since the
        // snapshot carries the whole table too.
        const QString count = QString::number(
            connection.scalar(QStringLiteral("SELECT COUNT(*) AS Cont FROM ") + m_side.personTable)
                .toLongLong());
        const PackageHeader header{m_side.kind, unitName, count, m_side.personType};

        // The folder and the copy in it are deleted when this block is left, also through an
        // exception. If the folder cannot be created, written stays false and the failure message
        // follows.
        QTemporaryDir job(jobFolderTemplate(QStringLiteral("send")));
        bool written = false;
        if (job.isValid()) {
            const QString member = QDir(job.path()).filePath(QLatin1String(DataPackage::kMemberName));
            snapshot(connection, member);
            written = writePackage(member, target, header.text());
        }
        if (written)
            ui::message(QStringLiteral("文件发送完毕，保存在 ") + target + QStringLiteral(" ！"),
                        m_side.successTitle, ui::Icon::Information);
        else
            ui::message(QStringLiteral("文件发送失败！"), QStringLiteral("提示信息"), ui::Icon::Critical);
        return written;
    } catch (const db::DbError& e) {
        // Errors from the unit query, the count and the snapshot all end here; exceptions of other
        // types pass on to the caller.
        ui::message(ui::errorNumberAndText(e.code(), e.text()), QStringLiteral("错误提示"),
                    ui::Icon::Critical);
        return false;
    }
}

// Uses a new zip object for each package. The progress callback is an empty function if
// setProgress() was not called.
bool PersonalPackageSender::writePackage(const QString& member, const QString& target, const QString& header)
{
    zip::BrellinZip zip;
    zip.setTotalPercentDone(m_progress);
    return DataPackage::WritePackage(zip, member, target, header);
}

} // namespace zcps::exchange
