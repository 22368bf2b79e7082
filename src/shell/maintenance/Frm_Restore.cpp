/*
 * Replaces the session's database with a backup file the user picks, after two confirmations.
 * ChooseSourceFile fills both the visible path box and m_source; restoreClicked tests the box
 * while RunRestore reads m_source, so the two must be set together. The kind of a backup error
 * decides what follows: a bad source or the live file leaves the dialog open, the other kinds
 * close it as rejected. Success closes it as accepted, after asking the user to leave the program
 * and enter it again.
 */
#include "shell/maintenance/Frm_Restore.h"

#include "app/Session.h"
#include "db/DatabaseBackup.h"
#include "shell/maintenance/BackupRules.h"
#include "shell/maintenance/BusyPanel.h"
#include "shell/maintenance/MaintenanceSupport.h"
#include "shell/maintenance/MaintenanceWidgets.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::shell {
namespace {

const auto kTitle = QStringLiteral("数据库恢复");

} // namespace

Frm_Restore::Frm_Restore(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_Restore"));
    setWindowTitle(kTitle);
    buildWindow();
}

void Frm_Restore::buildWindow()
{
    Frame2 = makeInputFrame(this, "Frame2");
    Text2 = makePathBox(Frame2, "Text2");
    Toolbar3 =
        makeButtonBar(Frame2, "Toolbar3",
                      {{QStyle::SP_DirOpenIcon, QStringLiteral("选择"), [this] { ChooseSourceFile(); }}});
    auto* input = new QGridLayout(Frame2);
    input->addWidget(new QLabel(QStringLiteral("选择备份文件："), Frame2), 0, 0);
    input->addWidget(Text2, 0, 1);
    input->addWidget(Toolbar3, 0, 2);

    Label1 = new QLabel(QStringLiteral("注意："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label and the note stay hidden until a file has been chosen.
    Label1->hide();
    Text1 = makeServerPathNote(this, "Text1");
    Text1->hide();
    Frame8 = new BusyPanel(kTitle, Frame2, this);
    Toolbar4 =
        makeButtonBar(this, "Toolbar4",
                      {{QStyle::SP_BrowserReload, QStringLiteral(" 恢 复 "), [this] { restoreClicked(); }},
                       {QStyle::SP_DialogCloseButton, QStringLiteral("返 回"), [this] { reject(); }}});
    layOutMaintenanceDialog(this, Toolbar4, Frame2, Frame8, {Label1, Text1});
}

void Frm_Restore::ChooseSourceFile()
{
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Open;
    request.title = QStringLiteral("选择要恢复数据库的路径和文件名称");
    request.filter = QStringLiteral("备份文件 (*.bak)|*.bak");
    request.folder = programFolderPath(defaultBackupFolder());
    const ui::FileChoice chosen = ui::fileDialog(request);
    // Cancelling, or a path without a file name, leaves the earlier choice as it was.
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return;
    Text2->setText(*chosen);
    // The box shows the path as chosen; the restore works from this trimmed copy.
    m_source = chosen->trimmed();
    Text1->show();
    Label1->show();
}

void Frm_Restore::restoreClicked()
{
    if (Text2->text().isEmpty()) {
        ui::information(QStringLiteral("请选择要恢复的数据库！"), kTitle);
        return;
    }
    RunRestore();
}

void Frm_Restore::RunRestore()
{
    // Both questions are given Button::No, and refusing either one ends the run before the panel
    // is shown or the database touched.
    if (!ui::askYesNo(QStringLiteral("您要小心恢复操作，因为操作不当，它使数据库数据可能被损坏\n"
                                     "如果您不会使用请您参考用户手册，再进行此类操作。\n\n"
                                     "是否进行恢复呢?"),
                      QStringLiteral("警告信息"), ui::Icon::Question, ui::Button::No))
        return;
    if (!ui::askYesNo(QStringLiteral("警告：在恢复之前，请所有的用户都退出系统\n"
                                     "      否则恢复过程可能发生错误\n\n"
                                     "你是否确定系统是单用户？(Y/N)"),
                      QStringLiteral("警告"), ui::Icon::Warning, ui::Button::No))
        return;

    using Kind = db::BackupError::Kind;
    // Lives to the end of the function, unlike the scoped one in Frm_Backup, so success and
    // failure alike call restore() before a message box opens.
    ui::BusyCursor hourglass;
    Frame8->start();
    try {
        db::DatabaseBackup(m_session.MainConnection).restore(m_source);
    } catch (const db::BackupError& e) {
        Frame8->stop();
        hourglass.restore();
        // Cases that return keep the dialog and its chosen file for another try; those that break
        // go on to reject() below.
        switch (e.kind()) {
        case Kind::BadSource:
            // Nothing was replaced: the dialog stays for another choice.
            ui::critical(QStringLiteral("被选择的恢复文件路径不正确或则恢复文件被删除"), kTitle);
            return;
        case Kind::LiveFile:
            ui::critical(QStringLiteral("不能用当前数据库文件本身进行恢复！"), kTitle);
            return;
        case Kind::ToolFailed:
            ui::critical(QStringLiteral("恢复时出现错误:\n错误号:") + e.code() +
                             QStringLiteral("\n错误描述:") + e.text(),
                         QStringLiteral("恢复信息"));
            break;
        case Kind::InUse:
            ui::critical(singleUserMessage(), kTitle);
            break;
        case Kind::Failed:
            ui::message(QStringLiteral("错误号：") + e.code() + QStringLiteral("\n错误描述：") + e.text());
            break;
        case Kind::Reopen:
            // This case shows no message of its own: it opens the main connection again, and the
            // dialog then closes as rejected.
            reopenMainConnection(m_session);
            break;
        }
        reject();
        return;
    }
    Frame8->stop();
    hourglass.restore();
    ui::information(QStringLiteral("数据库恢复完毕！\n\n请退出系统重新进入！"), kTitle);
    accept();
}

} // namespace zcps::shell
