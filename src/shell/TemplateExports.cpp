/*
 * Writes export files by filling a copy of the template database and renaming it over the chosen
 * target. runOnCopy drives the template library and update data exports: it asks for the file,
 * makes the TemplateCopy, runs the job's fill step in a transaction, commits, then puts the copy
 * in place and reports. When a step before the rename fails, the target is untouched and the
 * temporary file is removed. The paper export does not use this path but calls the hook in
 * OfficeHooks.
 */
#include "shell/TemplateExports.h"

#include "app/JobFiles.h"
#include "app/Session.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "exchange/ExchangeMarker.h"
#include "exchange/TemplateDatabase.h"
#include "shell/OfficeHooks.h"
#include "ui/Ui.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace zcps::shell {

namespace {

const QString kErrorTitle = QStringLiteral("错误");

db::DbError exportError(const QString& code, const QString& text)
{
    return db::DbError(code, text, QStringLiteral("template copy"));
}

void removeFileAndJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Existing files are compared by canonical path, which resolves links. That path is empty for a
// missing file, so otherwise the cleaned absolute paths are compared: /d/x/../a.mdb equals
// /d/a.mdb even when neither exists.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

} // namespace

// ---- TemplateCopy

TemplateCopy::TemplateCopy(const QString& target) : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    // The temporary file lies beside the target because a rename cannot cross file systems.
    m_temp = jobFileBeside(m_target);
    exchange::TemplateDatabase::copyTo(m_temp);
    // A constructor that throws gets no destructor call, so the copied file is removed here.
    try {
        m_file = std::make_unique<exchange::ExchangeDatabase>(m_temp);
    } catch (...) {
        removeFileAndJournal(m_temp);
        throw;
    }
}

TemplateCopy::~TemplateCopy()
{
    if (m_placed)
        return;
    m_file.reset();
    removeFileAndJournal(m_temp);
}

void TemplateCopy::putInPlace()
{
    // The database is closed before its file moves, so connection() must not be used from here on.
    // If the rename fails, m_placed stays false and the destructor deletes the temporary file.
    m_file.reset();
    // rename(2) replaces an existing file in one step: the old one stays whole until then.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_temp).toStdString(),
                            QFile::encodeName(m_target).toStdString(), error);
    if (error)
        throw exportError(QStringLiteral("75"), QString::fromLocal8Bit(error.message().c_str()));
    m_placed = true;
}

// ---- TemplateExports

std::unique_ptr<TemplateCopy> TemplateExports::CreateTemplateCopy(const ui::FileDialog& dialog)
{
    const ui::FileChoice chosen = ui::fileDialog(dialog);
    if (!chosen || chosen->trimmed().isEmpty())
        return nullptr;
    const QString templatePath = exchange::TemplateDatabase::find();
    if (templatePath.isEmpty())
        throw exportError(QStringLiteral("53"), QStringLiteral("找不到模板数据库 SendData/Data.mdb"));
    // The finished copy replaces the target, so choosing the template would overwrite the source
    // of later exports.
    if (sameFile(*chosen, templatePath)) {
        ui::critical(QStringLiteral("不能把模板数据库本身作为目标文件，请另选文件名！"), kErrorTitle);
        return nullptr;
    }
    // On a database file the dialog proposes the live database's own name beside it.
    const QString live = m_session.MainConnection.filePath();
    if (!live.isEmpty() && sameFile(*chosen, live)) {
        ui::critical(QStringLiteral("不能把当前数据库文件作为目标文件，请另选文件名！"), kErrorTitle);
        return nullptr;
    }
    return std::make_unique<TemplateCopy>(*chosen);
}

// A null copy means the user cancelled or was already told of the refusal, so nothing more is
// shown. The inner block ends the transaction before putInPlace closes its connection. A DbError
// is shown with its own code, another exception with 0.
template <typename Fill>
void TemplateExports::runOnCopy(const ui::FileDialog& dialog, const QString& done, Fill&& fill)
{
    try {
        std::unique_ptr<TemplateCopy> copy = CreateTemplateCopy(dialog);
        if (!copy)
            return;
        {
            db::Transaction transaction(copy->connection());
            fill(copy->connection());
            transaction.commit();
        }
        copy->putInPlace();
        ui::information(done + copy->target() + QStringLiteral("中。"), QStringLiteral("提示"));
    } catch (const db::DbError& e) {
        ui::critical(ui::errorNumberAndText(e.code(), e.text()), kErrorTitle);
    } catch (const std::exception& e) {
        ui::critical(ui::errorNumberAndText(QStringLiteral("0"), QString::fromUtf8(e.what())), kErrorTitle);
    }
}

void TemplateExports::BuildTemplateLibrary()
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("选择存放模板库位置");
    dialog.filter = QStringLiteral("模板数据库(*.MDB)|*.mdb");
    // "Data.mdb" in the program folder, where the dialog opens, is the live database itself.
    dialog.proposedName = QStringLiteral("模板库.mdb");
    runOnCopy(dialog, QStringLiteral("模板库生成完毕！存放在"), [this](db::Connection& file) {
        for (const QString& table : {QStringLiteral("sr_CodeCollect"), QStringLiteral("sr_CodeItem")}) {
            // Rows the template already holds are cleared first; otherwise the live rows would be
            // added to them.
            file.execute(QStringLiteral("DELETE FROM %1").arg(table));
            copyTableRows(m_session.MainConnection, table, file, table, true);
        }
    });
}

// Merit rows come from a different table, so they are copied with asText off, which skips columns
// that A001A001 lacks.
void TemplateExports::ExportUpdateData(bool merit)
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("选择存放更新数据位置");
    dialog.filter = QStringLiteral("数据库(*.MDB)|*.mdb");
    runOnCopy(dialog, QStringLiteral("Olvenar更新数据导出成功！存放在"), [this, merit](db::Connection& file) {
        // The update tool reads only the file's A001A001: the merit side's applicants go there too.
        copyTableRows(m_session.MainConnection,
                      merit ? QStringLiteral("A001A002") : QStringLiteral("A001A001"), file,
                      QStringLiteral("A001A001"), !merit);
        exchange::ExchangeMarker::write(file, QString::fromLatin1(exchange::ExchangeMarker::kCsData),
                                        merit ? QVariant() : QVariant(QStringLiteral("A001")));
    });
}

// Runs outside runOnCopy, so an exception goes on to the caller. The hook must be set, since
// calling an empty std::function throws; isAvailable keeps the menu item disabled until then.
void TemplateExports::ExportPaperData()
{
    const QString title = QStringLiteral("论文数据发送");
    if (!m_session.MainConnection.scalar(QStringLiteral("SELECT 1 FROM A008A001 LIMIT 1")).isValid()) {
        ui::warning(QStringLiteral("当前系统中无【论文评审数据】！"), title);
        return;
    }
    const bool sent = OfficeHooks::instance().sendDiscourse(m_session);
    ui::information(sent ? QStringLiteral("数据导出成功！") : QStringLiteral("数据导出失败！"), title);
}

int TemplateExports::copyTableRows(db::Connection& source, const QString& sourceTable,
                                   db::Connection& destination, const QString& table, bool asText)
{
    db::CopyOptions options;
    if (asText) {
        QHash<QString, bool> textColumns;
        // Keys are in lower case so that names match whatever their case in either table. A null
        // in a text column is replaced; a null in an integer column, or in one the destination
        // lacks, looks up as false and stays null.
        for (const db::TableColumn& column : db::tableColumns(destination, table))
            textColumns.insert(column.name.toLower(), column.type == db::ColumnType::Text);
        options.eachRow = [textColumns](db::CopyRow& row) {
            for (int i = 0; i < row.columns().size(); ++i) {
                if (row.value(i).isNull() && textColumns.value(row.columns().at(i).toLower()))
                    row.setValue(i, QStringLiteral(""));
            }
        };
    } else {
        options.missingColumn = db::CopyOptions::MissingColumn::Skip;
    }
    // A table name cannot be a bound parameter, so it passes through checkedName. The source needs
    // a RID column, which sets the order of copying.
    return db::copyRows(source,
                        QStringLiteral("SELECT * FROM %1 ORDER BY RID").arg(db::checkedName(sourceTable)), {},
                        destination, table, options);
}

} // namespace zcps::shell
