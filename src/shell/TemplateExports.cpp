#include "shell/TemplateExports.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "shell/OfficeHooks.h"
#include "ui/Ui.h"

#include <filesystem>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

void writeMarker(db::Connection& file, const QVariant& persType)
{
    file.execute(QStringLiteral("DELETE FROM VerityInformation"));
    file.execute(QStringLiteral("INSERT INTO VerityInformation (VDate, FileType, PersType) VALUES (?, ?, ?)"),
                 {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                  QStringLiteral("Norvex_CS_DATA"), persType});
}

} // namespace

// ---- TemplateCopy

TemplateCopy::TemplateCopy(const QString& templatePath, const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    m_temp = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    if (!QFile::copy(templatePath, m_temp))
        throw exportError(QStringLiteral("75"),
                          QStringLiteral("不能在 %1 中写入文件").arg(info.absolutePath()));
    QFile(m_temp).setPermissions(QFile(m_temp).permissions() | QFileDevice::WriteOwner);
    try {
        m_connection.open(m_temp);
    } catch (...) {
        removeFileAndJournal(m_temp);
        throw;
    }
}

TemplateCopy::~TemplateCopy()
{
    if (m_placed)
        return;
    m_connection.close();
    removeFileAndJournal(m_temp);
}

void TemplateCopy::putInPlace()
{
    m_connection.close();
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
    const QString templatePath = programPath(QStringLiteral("SendData/Data.mdb"));
    if (!QFileInfo(templatePath).isFile())
        throw exportError(QStringLiteral("53"), QStringLiteral("找不到模板数据库 SendData/Data.mdb"));
    if (sameFile(*chosen, templatePath)) {
        ui::critical(QStringLiteral("不能把模板数据库本身作为目标文件，请另选文件名！"), kErrorTitle);
        return nullptr;
    }
    return std::make_unique<TemplateCopy>(templatePath, *chosen);
}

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
    dialog.proposedName = QStringLiteral("Data.mdb");
    runOnCopy(dialog, QStringLiteral("模板库生成完毕！存放在"), [this](db::Connection& file) {
        for (const QString& table : {QStringLiteral("sr_CodeCollect"), QStringLiteral("sr_CodeItem")}) {
            file.execute(QStringLiteral("DELETE FROM %1").arg(table));
            copyTableRows(m_session.MainConnection, table, file, table, true);
        }
    });
}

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
        writeMarker(file, merit ? QVariant() : QVariant(QStringLiteral("A001")));
    });
}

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
                                   db::Connection& destination, const QString& table, bool nullAsEmptyText)
{
    // The columns as each engine reports them for the table's (empty) result.
    const auto columnsOf = [](db::Connection& c, const QString& name) {
        return c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(db::checkedName(name))).record();
    };
    const QSqlRecord from = columnsOf(source, sourceTable);
    const QSqlRecord to = columnsOf(destination, table);

    QStringList columns;
    std::vector<bool> emptyForNull;
    for (int i = 0; i < from.count(); ++i) {
        const QString name = from.fieldName(i);
        const int at = to.indexOf(name);
        if (name.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0 || at < 0)
            continue;
        columns << name;
        emptyForNull.push_back(nullAsEmptyText && to.field(at).metaType().id() == QMetaType::QString);
    }
    if (columns.isEmpty())
        return 0;

    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery write(destination.database());
    if (!write.prepare(insert))
        throw db::DbError::fromSql(write.lastError(), insert);

    QSqlQuery read = source.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY RID")
                                      .arg(columns.join(QStringLiteral(", ")), sourceTable));
    int rows = 0;
    while (read.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = read.value(i);
            write.bindValue(i, value.isNull() && emptyForNull[std::size_t(i)] ? QVariant(QStringLiteral(""))
                                                                              : value);
        }
        if (!write.exec())
            throw db::DbError::fromSql(write.lastError(), insert);
        ++rows;
    }
    return rows;
}

} // namespace zcps::shell
