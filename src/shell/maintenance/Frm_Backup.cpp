/*
 * Asks for a folder and a file name, writes a backup of the main connection's database there and
 * closes on success. Setup builds the widgets, connects the input rules and only then fills in the
 * defaults, so the defaults pass through the rules too. The two boxes hold the target: the file
 * dialog's answer is split over them, and the backup joins them again. A backup error is shown and
 * leaves the dialog open for another try.
 */
#include "shell/maintenance/Frm_Backup.h"

#include "app/Session.h"
#include "db/DatabaseBackup.h"
#include "db/Dialect.h"
#include "shell/maintenance/BackupRules.h"
#include "shell/maintenance/BusyPanel.h"
#include "shell/maintenance/MaintenanceSupport.h"
#include "shell/maintenance/MaintenanceWidgets.h"
#include "ui/BusyCursor.h"
#include "ui/DisabledWhileBusy.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::shell {
namespace {

const auto kTitle = QStringLiteral("数据库备份");

// The Down arrow in the file-name box moves on as Enter does there.
class DownAsEnter : public QObject
{
public:
    using QObject::QObject;
    // Sends the box a Return press in place of the Down press and swallows the latter. The sent
    // event passes through this filter again, which lets it by because its key is not Down.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down)
            return false;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &enter);
        return true;
    }
};

} // namespace

Frm_Backup::Frm_Backup(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_Backup"));
    setWindowTitle(kTitle);
    buildWindow();
    setDefaults();
}

void Frm_Backup::buildWindow()
{
    Frame1 = makeInputFrame(this, "Frame1");
    Text2 = makePathBox(Frame1, "Text2");
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::installSelectAllOnFocus(Text1);
    ui::installEnterAsTab(Text1);
    // The filter installed last runs first, so this one sees Down before any filter already on the
    // box. As a child of Text1 it is destroyed with it.
    Text1->installEventFilter(new DownAsEnter(Text1));
    Toolbar2 =
        makeButtonBar(Frame1, "Toolbar2",
                      {{QStyle::SP_DirOpenIcon, QStringLiteral("选择"), [this] { ChooseBackupFile(); }}});
    auto* input = new QGridLayout(Frame1);
    input->addWidget(new QLabel(QStringLiteral("备份路径："), Frame1), 0, 0);
    input->addWidget(Text2, 0, 1);
    input->addWidget(new QLabel(QStringLiteral("备份文件名："), Frame1), 1, 0);
    input->addWidget(Text1, 1, 1);
    input->addWidget(Toolbar2, 1, 2);

    Text3 = makeServerPathNote(this, "Text3");
    Frame8 = new BusyPanel(kTitle, Frame1, this);
    Toolbar1 =
        makeButtonBar(this, "Toolbar1",
                      {{QStyle::SP_DialogSaveButton, QStringLiteral("备 份 "), [this] { runBackup(); }},
                       {QStyle::SP_DialogCloseButton, QStringLiteral("返 回"), [this] { reject(); }}});
    layOutMaintenanceDialog(this, Toolbar1, Frame1, Frame8, {Text3});

    // textChanged also fires on setText, which is how Text2 gets its content, its box being
    // disabled; textEdited would miss that.
    connect(Text1, &QLineEdit::textChanged, this, [this] { applyRule(Text1, true); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { applyRule(Text2, false); });
}

QString Frm_Backup::GetDate()
{
    db::Connection& c = m_session.MainConnection;
    // The dialect supplies the current-time expression, since SQL engines spell it differently.
    return c.scalar(QStringLiteral("SELECT ") + c.dialect().currentDateTime()).toString();
}

QString Frm_Backup::defaultFileName()
{
    QString time;
    try {
        time = GetDate();
    } catch (const db::DbError&) {
        // A lost connection is reported when the backup is asked for; the name takes this
        // machine's date meanwhile.
        time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return defaultBackupFileName(backupDatabaseName(m_session), time);
}

void Frm_Backup::setDefaults()
{
    Text2->setText(defaultBackupFolder());
    Text1->setText(defaultFileName());
    Frame8->hide();
}

// Runs on each text change of either box: shows the rule's messages, then writes the corrected
// text back. That setText emits textChanged again, and m_inRule makes the nested call return at
// once instead of running the rule on its own result.
void Frm_Backup::applyRule(QLineEdit* box, bool fileName)
{
    if (m_inRule)
        return;
    const RuleOutcome outcome = fileName ? fileNameRule(box->text()) : folderRule(box->text());
    m_inRule = true;
    for (const QString& message : outcome.messages)
        ui::critical(message, kTitle);
    if (outcome.text != box->text()) {
        const int cursor = box->cursorPosition();
        box->setText(outcome.text);
        // setText moves the cursor to the end, so the old position is put back, limited to the new
        // length: position 51 in a name cut to 50 becomes 50.
        box->setCursorPosition(std::min<int>(cursor, outcome.text.size()));
    }
    if (outcome.selectAll)
        box->selectAll();
    m_inRule = false;
}

void Frm_Backup::ChooseBackupFile()
{
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Save;
    request.title = QStringLiteral("确定要备份数据库的路径和文件名称");
    request.filter = QStringLiteral("备份文件 (*.bak)|*.bak");
    request.proposedName = defaultFileName();
    request.folder = programFolderPath(Text2->text().trimmed());
    // The backup replaces a file of that name, as the dialog's note says.
    request.overwritePrompt = false;
    const ui::FileChoice chosen = ui::fileDialog(request);
    if (!chosen)
        return;
    const QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    if (!name.trimmed().isEmpty())
        Text1->setText(name);
    // The folder keeps its trailing slash, which the joining in BackupDatabase needs:
    // "D:/bak/x.bak" has 12 characters and its name 5, so the first 7, "D:/bak/", go to Text2. The
    // chosen name is measured, not Text1, whose rule may have changed it.
    if (!path.trimmed().isEmpty())
        Text2->setText(path.left(path.size() - name.size()));
}

void Frm_Backup::runBackup()
{
    if (!m_session.MainConnection.isOpen()) {
        ui::critical(QStringLiteral("连接被非法切断，请检测是网络故障还是服务器被关闭"), kTitle);
        return;
    }
    BackupDatabase();
}

void Frm_Backup::BackupDatabase()
{
    if (!ui::askYesNo(QStringLiteral("是否确定进行备份操作(Y/N)？"), QStringLiteral("备份提示")))
        return;
    if (!ui::askYesNo(QStringLiteral("注意：您输入的备份路径是相对于SQL服务器的路径\n"
                                     "     请检查路径相对SQL服务器是否存在,是否是\n"
                                     "     共享的，如不是，请退出重新输入路径"),
                      kTitle))
        return;

    // The boxes are joined without a separator. "Backup/" and "Data(2024-03-05).Bak" give a
    // relative path that lands under the program folder; an absolute folder is used as it stands.
    const QString target = programFolderPath(Text2->text().trimmed() + Text1->text().trimmed());
    {
        // The block ends before the success message, so the button guard and the hourglass are
        // gone by then.
        const ui::DisabledWhileBusy busyButton(Toolbar1->widgetForAction(Toolbar1->actions().constFirst()));
        ui::BusyCursor hourglass;
        Frame8->start();
        try {
            db::DatabaseBackup(m_session.MainConnection).backup(target);
        } catch (const db::BackupError& e) {
            // The panel and the hourglass are taken away first, because the message box waits for
            // the user.
            Frame8->stop();
            hourglass.restore();
            if (e.kind() == db::BackupError::Kind::LiveFile)
                ui::critical(QStringLiteral("不能把当前数据库文件作为备份文件，请另选文件名！"), kTitle);
            else
                ui::warning(QStringLiteral("备份不成功！\n错误描述：") + e.text(), kTitle);
            return;
        }
        Frame8->stop();
    }
    ui::information(QStringLiteral("数据库备份成功！"), kTitle);
    accept();
}

} // namespace zcps::shell
