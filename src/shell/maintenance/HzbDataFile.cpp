/*
 * Copies the database out to a chosen file, or puts a chosen file in its place, without a window
 * of its own. Both jobs take the same path: chooseFile asks for the file, then runJob makes the
 * matching DatabaseBackup call and reports the outcome. Cancelling or a blank path ends the job
 * silently.
 */
#include "shell/maintenance/HzbDataFile.h"

#include "app/Session.h"
#include "db/DatabaseBackup.h"
#include "shell/maintenance/MaintenanceSupport.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"

#include <functional>

namespace zcps::shell {
namespace {

const auto kFilter = QStringLiteral("MDB数据文件(*.MDB)|*.MDB");
const auto kProposed = QStringLiteral("Data.MDB");

ui::FileChoice chooseFile(ui::FileDialog::Mode mode, const QString& title)
{
    ui::FileDialog request;
    request.mode = mode;
    request.title = title;
    request.filter = kFilter;
    request.proposedName = kProposed;
    // A backup replaces a file of that name without a question.
    request.overwritePrompt = false;
    return ui::fileDialog(request);
}

// Runs one job with the hourglass; a refusal or failure gets its message, success the given one.
void runJob(Session& session, const std::function<void(db::DatabaseBackup&)>& job,
            const QString& liveFileMessage, const QString& done, const QString& title)
{
    try {
        // Declared inside the try block, so it is destroyed before the catch handler opens a
        // message box.
        const ui::BusyCursor hourglass;
        db::DatabaseBackup backup(session.MainConnection);
        job(backup);
    } catch (const db::BackupError& e) {
        // Kinds without a branch here, such as BadSource, reach the last one, which shows the
        // error's number and text.
        if (e.kind() == db::BackupError::Kind::LiveFile)
            ui::critical(liveFileMessage, title);
        else if (e.kind() == db::BackupError::Kind::InUse)
            ui::critical(singleUserMessage(), title);
        else if (e.kind() == db::BackupError::Kind::Reopen)
            reopenMainConnection(session);
        else
            ui::critical(ui::errorNumberAndText(e.code(), e.text()), QStringLiteral("错误提示"));
        return;
    }
    ui::information(done, title);
}

} // namespace

void HzbDataFile::backup()
{
    const ui::FileChoice chosen = chooseFile(ui::FileDialog::Mode::Save, QStringLiteral("文件另存为"));
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    // The lambda refers to the local variable chosen; this works because runJob calls it before
    // returning and does not keep it.
    runJob(
        m_session, [&](db::DatabaseBackup& backup) { backup.backup(*chosen); },
        QStringLiteral("不能把当前数据库文件作为备份文件，请另选文件名！"), QStringLiteral("数据备份成功！"),
        QStringLiteral("数据备份"));
}

void HzbDataFile::restore()
{
    const ui::FileChoice chosen = chooseFile(ui::FileDialog::Mode::Open, QStringLiteral("选择文件"));
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    // Only the restore asks for consent, as it alone replaces the data in use.
    if (!ui::askOkCancel(QStringLiteral("数据恢复将会影响现有数据，是否继续进行？"),
                         QStringLiteral("数据恢复")))
        return;
    runJob(
        m_session, [&](db::DatabaseBackup& backup) { backup.restore(*chosen); },
        QStringLiteral("不能用当前数据库文件本身进行恢复！"), QStringLiteral("数据恢复成功！"),
        QStringLiteral("数据恢复"));
}

} // namespace zcps::shell
