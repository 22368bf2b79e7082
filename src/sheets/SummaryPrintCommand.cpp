#include "sheets/SummaryPrintCommand.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace zcps::sheets {

namespace {

const QString kSystemTitle = QStringLiteral("系统提示");

bool sameFile(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

SummaryPrintCommand::SummaryPrintCommand(db::Connection& connection, QString personType)
    : m_connection(connection), m_side(SummarySide::of(personType))
{}

SummaryTableExporter::Progress SummaryPrintCommand::panelProgress(QWidget* panel, QProgressBar* bar)
{
    const QPointer<QWidget> panelGuard(panel);
    const QPointer<QProgressBar> barGuard(bar);
    SummaryTableExporter::Progress progress;
    progress.tableStarted = [panelGuard, barGuard](int cellCount) {
        QApplication::processEvents();
        if (panelGuard) {
            panelGuard->setVisible(true);
            panelGuard->repaint();
        }
        if (barGuard) {
            barGuard->setMaximum(cellCount);
            barGuard->setValue(0);
        }
    };
    progress.cellDone = [barGuard](int cellsDone) {
        if (barGuard)
            barGuard->setValue(cellsDone);
    };
    progress.finished = [panelGuard] {
        if (panelGuard)
            panelGuard->setVisible(false);
    };
    return progress;
}

void SummaryPrintCommand::run(const QString& personId)
{
    if (m_busy)
        return;
    struct BusyFlag
    {
        bool& busy;
        explicit BusyFlag(bool& flag) : busy(flag) { busy = true; }
        ~BusyFlag() { busy = false; }
    } busy(m_busy);

    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("文件另存为");
    dialog.filter = QStringLiteral("Word文件(*.docx)|*.docx");
    dialog.defaultSuffix = QStringLiteral("docx");
    dialog.proposedName = QStringLiteral("一览表");
    dialog.overwritePrompt = true;
    const ui::FileChoice chosen = ui::fileDialog(dialog);
    if (!chosen)
        return;
    const QString target = *chosen;
    if (target.isEmpty()) {
        ui::critical(QStringLiteral("请输入文件名！"), kSystemTitle);
        return;
    }
    const QString templatePath = programPath(m_side.templateFile);
    if (!QFileInfo::exists(templatePath)) {
        ui::critical(QStringLiteral("WORD模板不存在，数据导出失败！"), kSystemTitle);
        return;
    }
    // Deleting the target first would delete the template itself.
    if (sameFile(target, templatePath)) {
        ui::critical(QStringLiteral("不能把WORD模板本身作为导出文件，请另选文件名！"), kSystemTitle);
        return;
    }

    try {
        QFile existing(target);
        if (existing.exists() && !existing.remove()) {
            showError(QString::number(int(existing.error())), existing.errorString());
            return;
        }
        QFile source(templatePath);
        if (!source.copy(target)) {
            showError(QString::number(int(source.error())), source.errorString());
            return;
        }
        // A template shipped read-only must not make the copy read-only.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);

        SummaryTableExporter exporter(m_connection, personId, target, m_side.personType);
        exporter.setProgress(m_progress);
        const SummaryTableExporter::Result result = exporter.run();
        switch (result.outcome) {
        case SummaryTableExporter::Outcome::NoTable:
            ui::message(QStringLiteral("No Table!"));
            return;
        case SummaryTableExporter::Outcome::SaveFailed:
            showError(result.errorCode, result.errorText);
            return;
        case SummaryTableExporter::Outcome::Done:
            ui::information(QStringLiteral("数据导出完毕！"), kSystemTitle);
            return;
        }
    } catch (const db::DbError& error) {
        showError(error.code(), error.text());
    } catch (const std::exception& error) {
        showError({}, QString::fromLocal8Bit(error.what()));
    }
}

void SummaryPrintCommand::showError(const QString& code, const QString& text) const
{
    ui::critical(ui::errorNumberAndText(code, text), QStringLiteral("错误提示"));
}

} // namespace zcps::sheets
