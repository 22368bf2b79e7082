/*
 * Builds the paper export for the web side in two stages. The first checks the target path, clears
 * the former export, makes the folder and copies the template database. The second copies persons
 * and papers from the main connection into that copy, writes each paper's document as a file, and
 * puts the file's web path into the copied row. Rows and marker share one transaction on the
 * export database, but the document files lie outside it, so a database error there removes the
 * whole export. The stages share no open handle: the second finds the database again by its path.
 */
#include "exchange/Cls_Send_Discourse.h"

#include "app/SafeFiles.h"
#include "app/Session.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/ExchangeMarker.h"
#include "exchange/TemplateDatabase.h"
#include "startup/Frm_Process.h"
#include "ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>

namespace zcps::exchange {

namespace {

const QString kTitle = QStringLiteral("论文数据发送");

// What the web side reads in C0803: the document's place below the export's folder.
const QString kWebFolder = QStringLiteral("\\DiscourseFiles\\");

// A person id fit to name a file in the export folder.
bool isPlainFileName(const QString& id)
{
    // A separator in the id would place the file in another directory. A paper with a refused id
    // is still copied, but it names no file.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

// Counts rows, not documents, so a paper whose A0801 is null counts too.
bool hasPaper(Session& session)
{
    return session.MainConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM A008A001")).toLongLong() > 0;
}

} // namespace

Cls_Send_Discourse::Cls_Send_Discourse(Session& session, QWidget* parent)
    : m_session(session), m_parent(parent)
{}

QString Cls_Send_Discourse::exportDatabasePath()
{
    return programPath(QStringLiteral("DiscourseData.mdb"));
}

QString Cls_Send_Discourse::exportFolderPath()
{
    return programPath(QStringLiteral("DiscourseFiles"));
}

bool Cls_Send_Discourse::SendDiscourseToBs()
{
    if (!hasPaper(m_session))
        ui::message(QStringLiteral("当前系统中无【论文评审数据】！"), kTitle, ui::Icon::Warning);
    // Preparation must come first: the copy opens the database by path and expects the fresh
    // template and an existing folder there.
    if (!PrepareDiscourseTarget())
        return false;
    return CopyDiscourseData();
}

// Deletes by path, so the export database has to be closed by then. In the failing copy that holds
// because `tx` and `target` are destroyed on leaving the try block, before the handler runs.
void Cls_Send_Discourse::removeExport()
{
    QFile::remove(exportDatabasePath());
    QDir(exportFolderPath()).removeRecursively();
}

bool Cls_Send_Discourse::PrepareDiscourseTarget()
{
    const QString database = exportDatabasePath();
    const QString folder = exportFolderPath();
    // Asked before anything is deleted, so a refused target leaves the former export untouched.
    const TargetProblem problem = exportTargetProblem(database);
    if (problem != TargetProblem::None) {
        ui::message(refusedTargetMessage(problem), QStringLiteral("系统提示"), ui::Icon::Critical);
        return false;
    }
    // Gives false after showing the message, so each failing step can report and leave in one
    // statement.
    const auto fail = [](const QString& code, const QString& text) {
        ui::message(QStringLiteral("错误号：") + code + QStringLiteral("\r\n描述：") + text,
                    QStringLiteral("论文发送数据连接提示"), ui::Icon::Critical);
        return false;
    };
    if (QFileInfo::exists(database) && !QFile::remove(database))
        return fail(QStringLiteral("delete"), QStringLiteral("无法删除文件：%1").arg(database));
    if (QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        return fail(QStringLiteral("delete"), QStringLiteral("无法删除目录：%1").arg(folder));
    // A plain file may hold the folder's name; mkpath could not create the directory while it is
    // there.
    if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir() && !QFile::remove(folder))
        return fail(QStringLiteral("delete"), QStringLiteral("无法删除文件：%1").arg(folder));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("mkdir"), QStringLiteral("无法创建目录：%1").arg(folder));
    // By now the former export is gone, so a missing template leaves an empty folder and no
    // database.
    if (TemplateDatabase::find().isEmpty()) {
        ui::message(QStringLiteral("在[SendData]目录中缺少上报数据模板库！"), QStringLiteral("模板丢失"),
                    ui::Icon::Critical);
        return false;
    }
    try {
        TemplateDatabase::copyTo(database);
        // Opens the copy once and closes it again, so that a database error is shown with its code
        // here. The handler in CopyDiscourseData returns false without a message.
        ExchangeDatabase check(database);
        check.close();
    } catch (const db::DbError& e) {
        return fail(e.code(), e.text());
    }
    return true;
}

bool Cls_Send_Discourse::CopyDiscourseData()
{
    startup::Frm_Process progress(m_parent);
    progress.setWindowTitle(QStringLiteral("论文数据上报"));
    progress.show();
    db::Connection& main = m_session.MainConnection;
    try {
        ExchangeDatabase target(exportDatabasePath());
        db::Connection& dCon = target.connection();
        db::Transaction tx(dCon);

        const QString personSql =
            QStringLiteral("SELECT * FROM A001A001 WHERE A0100 IN (SELECT A0100 FROM A008A001) ORDER BY RID");
        // Uses the same condition as `personSql`, so the bar's maximum is the number of rows the
        // copy will report.
        int count = main.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001 WHERE A0100 IN "
                                               "(SELECT A0100 FROM A008A001)"))
                        .toInt();
        progress.Label1->setText(QStringLiteral("正在发送【人员基本情况信息】...."));
        progress.SetMaxValue(count);
        progress.SetValue(0);
        db::CopyOptions persons;
        persons.eachRow = [&](db::CopyRow& row) { progress.SetValue(row.number()); };
        db::copyRows(main, personSql, {}, dCon, QStringLiteral("A001A001"), persons);

        count = main.scalar(QStringLiteral("SELECT COUNT(*) FROM A008A001")).toInt();
        progress.Label1->setText(QStringLiteral("正在发送【论文信息】...."));
        progress.SetMaxValue(count);
        progress.SetValue(0);
        QHash<QString, int> papersOf; // a person's second paper gets a file of its own
        db::CopyOptions papers;
        papers.eachRow = [&](db::CopyRow& row) {
            const QString id = row.value(QStringLiteral("A0100")).toString();
            // Counts trimmed and without case, because "p1" and "P1" would be the same file name
            // on Windows. The first paper of P1 gets "P1.Doc", the second "P1_2.Doc". A paper
            // without a document uses up a number too. The query's order by id and RID decides
            // which paper comes first.
            const int nth = ++papersOf[id.trimmed().toUpper()];
            const QString name =
                id + (nth > 1 ? QStringLiteral("_%1").arg(nth) : QString()) + QStringLiteral(".Doc");
            const QVariant document = row.value(QStringLiteral("A0801"));
            QVariant place; // no document, no file to name
            if (!document.isNull() && isPlainFileName(id)) {
                // A document that cannot be written is left out; its row still goes.
                if (!writeWholeFile(QDir(exportFolderPath()).filePath(name), document.toByteArray()))
                    place = QString(kWebFolder + name);
            }
            // The column is set even when `place` is null, so a path already stored in the main
            // row is not carried into the export.
            if (row.has(QStringLiteral("C0803")))
                row.setValue(QStringLiteral("C0803"), place);
            progress.SetValue(row.number());
        };
        db::copyRows(main, QStringLiteral("SELECT * FROM A008A001 ORDER BY id, RID"), {}, dCon,
                     QStringLiteral("A008A001"), papers);

        // Written last and in the same transaction as the rows, so the marker is committed only
        // together with a full copy.
        ExchangeMarker::write(dCon, QString::fromLatin1(ExchangeMarker::kCsData), QStringLiteral("A001"));
        tx.commit();
        target.close();
        return true;
    } catch (const db::DbError&) {
        // Nothing half-written is left for the web side to take for an export.
        removeExport();
        return false;
    }
}

// No parent widget is passed, so the progress window of this export has none.
bool sendDiscourseToBs(Session& session)
{
    return Cls_Send_Discourse(session).SendDiscourseToBs();
}

} // namespace zcps::exchange
