/*
 * Runs one summary export from the save dialog to the closing message. run() checks the chosen
 * target and the template before it builds an exporter, so a refused target or a missing template
 * ends the run with nothing written. The exporter's outcome and the exceptions it lets out are
 * both turned into message boxes here. The busy flag spans the whole run, and the progress
 * callbacks are the exporter's way back to the editor's panel.
 */
#include "sheets/SummaryPrintCommand.h"

#include "app/SafeFiles.h"
#include "app/Session.h"
#include "db/DbError.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace zcps::sheets {

namespace {

const QString kSystemTitle = QStringLiteral("系统提示");

} // namespace

// SummarySide::of() throws for an unknown person type, so no command exists without a side. The
// side it returns is a static object, which is why keeping a reference is enough.
SummaryPrintCommand::SummaryPrintCommand(db::Connection& connection, QString personType)
    : m_connection(connection), m_side(SummarySide::of(personType))
{}

SummaryTableExporter::Progress SummaryPrintCommand::panelProgress(QWidget* panel, QProgressBar* bar)
{
    // The callbacks may outlive the widgets, so they hold guarded pointers that turn null when a
    // widget is deleted.
    const QPointer<QWidget> panelGuard(panel);
    const QPointer<QProgressBar> barGuard(bar);
    SummaryTableExporter::Progress progress;
    progress.tableStarted = [panelGuard, barGuard](int cellCount) {
        // Pending events run before the guards are tested: if one of them deletes the panel or the
        // bar, the tests below already see null.
        QApplication::processEvents();
        if (panelGuard) {
            panelGuard->setVisible(true);
            // Painted at once, because the walk over the cells does not return to the event loop.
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
    // Set before the dialog opens and cleared by the destructor, so every return below and every
    // exception leaves the command ready for the next run.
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
    const QString templatePath = m_side.templatePath();
    // templatePath() falls back to the common template without checking that it exists, so the
    // check is made here.
    if (!QFileInfo::exists(templatePath)) {
        ui::critical(QStringLiteral("WORD模板不存在，数据导出失败！"), kSystemTitle);
        return;
    }
    // Replacing the database, the login file or a template would destroy it; a device or folder
    // is no file to write a document into.
    if (const TargetProblem problem = exportTargetProblem(target, {m_connection.filePath()});
        problem != TargetProblem::None) {
        ui::critical(refusedTargetMessage(problem), kSystemTitle);
        return;
    }

    try {
        SummaryTableExporter exporter(m_connection, personId, target, m_side.personType);
        exporter.setTemplate(templatePath);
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
        // Caught ahead of std::exception so that the database's own error code reaches the
        // message; the general case has no code to show.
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
