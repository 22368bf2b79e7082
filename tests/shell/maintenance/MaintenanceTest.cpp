/*
 * Checks backing up and restoring the database, from the rules for typed names up to the windows a
 * user works with. The fixture opens a session on a temporary demo database, and the scripted
 * dialogs answer the questions, so answers have to be queued before an action is triggered. One
 * person's name serves as the marker throughout: it is changed after a backup, and reading it
 * later tells whether the old or the current data is in place. Dialog tests run per engine, with
 * extra cases for database files, while the file jobs of HzbDataFile run on a database file only.
 */
#include "app/Session.h"
#include "db/DatabaseBackup.h"
#include "ScriptedUi.h"
#include "shell/maintenance/BackupRules.h"
#include "shell/maintenance/BusyPanel.h"
#include "shell/maintenance/Frm_Backup.h"
#include "shell/maintenance/Frm_Restore.h"
#include "shell/maintenance/HzbDataFile.h"
#include "shell/maintenance/MaintenanceWindows.h"
#include "startup/ConnectionOpener.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

using namespace zcps;
using test::ScriptedUi;
using ui::Button;
using ui::Icon;

namespace {

// Key of the demo person whose name the tests change and read back.
const auto kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

// Finds the action by its object name anywhere below the window. Triggering runs the connected
// code before it returns, so file choices and button answers must be queued beforehand. A missing
// action ends only this helper, and the failure names it.
void trigger(QWidget* window, const char* actionName)
{
    auto* action = window->findChild<QAction*>(QString::fromLatin1(actionName));
    ASSERT_NE(action, nullptr) << actionName;
    action->trigger();
}

TEST(BackupRules, default_file_name)
{
    // The time of day does not get into the name: 2009-07-21 10:11:12 leaves only (2009-07-21).
    EXPECT_EQ(shell::defaultBackupFileName(QStringLiteral("Norvex"), QStringLiteral("2009-07-21 10:11:12")),
              QStringLiteral("Norvex(2009-07-21).Bak"));
}

TEST(BackupRules, input_rules_of_the_two_boxes)
{
    // Both samples are one character over their limit: 51 against 50 for the name, and a slash
    // plus 100 letters, 101 in all, against 100 for the folder.
    const QString tooLong = QString(51, QLatin1Char('n'));
    const QString tooLongFolder = QStringLiteral("/") + QString(100, QLatin1Char('f'));
    // The two rules differ on purpose-built samples: an overlong name is cut to its first 50
    // characters while an overlong folder is emptied, and a name loses its outer spaces while a
    // folder keeps them. An apostrophe is taken out in both, with the same message.
    const struct
    {
        // Chooses the rule under test: true for fileNameRule, false for folderRule.
        bool fileName;
        QString in;
        QString out;
        QStringList messages;
        // Expected only for the overlong file name, where a shortened text remains in the box.
        bool selectAll;
    } cases[] = {
        {true, tooLong, tooLong.left(50), {QStringLiteral("备份文件名称不能大于50个字符")}, true},
        {true, QStringLiteral("  Norvex.Bak "), QStringLiteral("Norvex.Bak"), {}, false},
        {true,
         QStringLiteral("No'rvex.Bak"),
         QStringLiteral("Norvex.Bak"),
         {QStringLiteral("备份文件名称里不能包含'字符")},
         false},
        {false, tooLongFolder, QString(), {QStringLiteral("备份文件名称不能大于100个字符")}, false},
        {false, QStringLiteral("  /backup/ "), QStringLiteral("  /backup/ "), {}, false},
        {false,
         QStringLiteral("/back'up/"),
         QStringLiteral("/backup/"),
         {QStringLiteral("备份文件名称里不能包含'字符")},
         false},
    };
    for (const auto& c : cases) {
        const shell::RuleOutcome got = c.fileName ? shell::fileNameRule(c.in) : shell::folderRule(c.in);
        // The input is added to the failure text because the cases share these checks.
        EXPECT_EQ(got.text, c.out) << c.in.toStdString();
        EXPECT_EQ(got.messages, c.messages) << c.in.toStdString();
        EXPECT_EQ(got.selectAll, c.selectAll) << c.in.toStdString();
    }
}

TEST(MaintenanceWindows, are_registered_by_name)
{
    // A local registry keeps these names out of the shared instance that other tests use.
    ui::WindowFactories factories;
    shell::registerMaintenanceWindows(factories);
    EXPECT_EQ(factories.names(),
              (QStringList{QStringLiteral("Frm_Backup"), QStringLiteral("Frm_Restore"),
                           QStringLiteral("Hzb_DataBakup"), QStringLiteral("Hzb_DataRestore")}));

    // Declared before the session, so the session and its connection are destroyed first and the
    // database after them.
    auto data = test::TestDatabase::withSchema(db::Engine::Sqlite);
    Session session;
    session.MainConnection.open(data->dataSource());
    for (const char* name : {"Frm_Backup", "Frm_Restore"}) {
        // Created without a parent, so the test owns each window and has to delete it.
        std::unique_ptr<QWidget> window(factories.create(QString::fromLatin1(name), session, {}, nullptr));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QString::fromLatin1(name));
    }
    // The file jobs run at once: a cancelled file dialog ends them without a window.
    ScriptedUi ui;
    // One cancelled answer for each of the two jobs.
    ui.expectFile(std::nullopt);
    ui.expectFile(std::nullopt);
    // Null is the regular result here: the job is done when the factory returns, and there is no
    // window to hand over.
    EXPECT_EQ(factories.create(QStringLiteral("Hzb_DataBakup"), session, {}, nullptr), nullptr);
    EXPECT_EQ(factories.create(QStringLiteral("Hzb_DataRestore"), session, {}, nullptr), nullptr);
    // Two file requests prove that both jobs started, which the null results alone would not show.
    EXPECT_EQ(ui.callsOf(ScriptedUi::Call::Kind::File).size(), 2u);
}

// A session on a fresh demo database, its login globals set as the logins set them, and only that
// one connection open, so that a server restore may swap the database.
class MaintenanceTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        // The base class may skip the engine, and then none of the members below are filled in.
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        // The test database comes with an open connection of its own. Left open, it would count as
        // another user during a server restore.
        m_db->connection().close();
        // The login test passes only the session to openServerConnection, so the server and
        // database name have to be in place here.
        m_session.DataSource = m_db->dataSource();
        m_session.DbName = m_db->dbName();
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Closed before the fixture's members go, as PostgreSQL does not drop a database that
        // still has sessions.
        m_session.MainConnection.close();
        // After a skipped set-up there is no database to take the name from. On the server the
        // safety copy is a database of its own, which removing the test database would leave
        // behind.
        if (m_db && engine() == db::Engine::Postgres)
            test::dropServerDatabase(db::DatabaseBackup::safetyCopyDatabase(m_db->dbName()));
    }

    // Reads through the session's connection, so after a restore it also proves that this
    // connection works on the restored data.
    QString personName()
    {
        return m_session.MainConnection
            .scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson})
            .toString();
    }
    void renamePerson(const QString& name)
    {
        m_session.MainConnection.execute(QStringLiteral("UPDATE A001A001 SET A0101 = ? WHERE A0100 = ?"),
                                         {name, kPerson});
    }
    // Leaves the original name in the backup and the changed one in the live database. From then
    // on personName tells which of the two is in place.
    QString backupThenChange()
    {
        const QString target = m_dir.filePath(QStringLiteral("Norvex.bak"));
        // Calls the backup directly, so that the restore tests do not depend on the backup dialog.
        db::DatabaseBackup(m_session.MainConnection).backup(target);
        renamePerson(QStringLiteral("改过的名字"));
        return target;
    }

    std::unique_ptr<test::TestDatabase> m_db; // declared first: outlives the session's connection
    Session m_session;
    // Removes its folder and the backups in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    ScriptedUi m_ui;
};

TEST_P(MaintenanceTest, backup_dialog_opens_with_its_defaults)
{
    shell::Frm_Backup dialog(m_session);
    static const QRegularExpression time(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(time.match(dialog.GetDate()).hasMatch()) << dialog.GetDate().toStdString();
    // The folder is relative and locked against typing.
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("Backup/"));
    EXPECT_FALSE(dialog.Text2->isEnabled());
    // The expected name is built from the dialog's own date, not from a second look at the clock.
    // A database file gives Data and a server its database name, for example Data(2009-07-21).Bak.
    EXPECT_EQ(dialog.Text1->text(),
              shell::defaultBackupFileName(engine() == db::Engine::Postgres ? m_db->dbName()
                                                                            : QStringLiteral("Data"),
                                           dialog.GetDate()));
    // The dialog is never shown, so isVisible would be false for its children. isVisibleTo asks
    // whether they would appear along with the dialog.
    EXPECT_TRUE(dialog.Text3->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Frame8->isVisibleTo(&dialog));
}

// On a database file as on a server, a backup with the defaults lands where the restore looks.
TEST_P(MaintenanceTest, default_backup_folder_is_where_the_restore_looks)
{
    shell::Frm_Backup backup(m_session);
    const QString name = backup.Text1->text();
    // The dialog asks twice before it writes, and each question takes one queued answer.
    m_ui.expectMessage(Button::Yes);
    m_ui.expectMessage(Button::Yes);
    trigger(&backup, "Toolbar1_1");
    ASSERT_EQ(m_ui.lastMessage().text, QStringLiteral("数据库备份成功！"));

    shell::Frm_Restore restore(m_session);
    // The dialog is cancelled, since only the folder it asks for matters here.
    m_ui.expectFile(std::nullopt);
    trigger(&restore, "Toolbar3_1");
    const QString restoreFolder = m_ui.callsOf(ScriptedUi::Call::Kind::File).back().file.folder;
    // The canonical form resolves links and relative parts, so two spellings of one folder compare
    // equal. It is empty for a folder that does not exist, which is why the backup comes first.
    EXPECT_EQ(QDir(restoreFolder).canonicalPath(),
              QDir(test::programFolder() + QStringLiteral("/Backup")).canonicalPath());
    // Looks for the backup under the name the first dialog proposed, inside the folder the second
    // one opened.
    EXPECT_TRUE(QFileInfo::exists(QDir(restoreFolder).filePath(name))) << name.toStdString();
}

TEST_P(MaintenanceTest, backup_dialog_writes_the_file_after_two_yes)
{
    shell::Frm_Backup dialog(m_session);
    // The box is disabled for typing, but setText still works and sends the backup to the
    // temporary folder.
    dialog.Text2->setText(m_dir.path() + QStringLiteral("/"));
    // The rule runs as soon as the text changes, so the apostrophe is gone and the message
    // recorded before any button is pressed.
    dialog.Text1->setText(QStringLiteral("No'rvex.bak"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("Norvex.bak"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("备份文件名称里不能包含'字符"));

    // No at either question writes nothing and keeps the dialog.
    for (int noAt = 0; noAt < 2; ++noAt) {
        m_ui.clearCalls();
        // In the first pass the first question gets No. In the second pass it gets Yes, so that
        // the No meets the second question.
        if (noAt == 1)
            m_ui.expectMessage(Button::Yes);
        m_ui.expectMessage(Button::No);
        trigger(&dialog, "Toolbar1_1");
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Norvex.bak"))));
        // Zero is the result of a dialog that has not been accepted.
        EXPECT_EQ(dialog.result(), 0);
    }
    // Each pass clears the calls at its start, so these two questions come from the second pass
    // alone.
    const auto questions = m_ui.callsOf(ScriptedUi::Call::Kind::Message);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, QStringLiteral("备份提示"));
    EXPECT_EQ(questions[1].title, QStringLiteral("数据库备份"));
    EXPECT_TRUE(
        questions[1].text.startsWith(QStringLiteral("注意：您输入的备份路径是相对于SQL服务器的路径\n")));

    // The same dialog is used again, which shows that the earlier refusals left it working.
    m_ui.expectMessage(Button::Yes);
    m_ui.expectMessage(Button::Yes);
    trigger(&dialog, "Toolbar1_1");
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Norvex.bak"))));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据库备份成功！"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Information);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_P(MaintenanceTest, backup_dialog_reports_failures_and_stays_open)
{
    shell::Frm_Backup dialog(m_session);
    struct Case
    {
        QString folder;
        QString name;
        QString message;
        Icon icon;
    };
    // An ordinary program cannot create folders under /proc, so this target fails on either
    // engine. The system's own error text follows the fixed part of the message, hence the
    // comparison by its start.
    std::vector<Case> cases = {{QStringLiteral("/proc/no-such-folder/"), QStringLiteral("x.bak"),
                                QStringLiteral("备份不成功！\n错误描述："), Icon::Warning}};
    // Only the file engine has a live file that could be named as its own backup. Folder and name
    // together have to lead to it.
    if (engine() == db::Engine::Sqlite)
        cases.push_back({QFileInfo(m_session.MainConnection.filePath()).absolutePath() + QStringLiteral("/"),
                         QStringLiteral("Data.mdb"),
                         QStringLiteral("不能把当前数据库文件作为备份文件，请另选文件名！"), Icon::Critical});
    for (const Case& c : cases) {
        dialog.Text2->setText(c.folder);
        dialog.Text1->setText(c.name);
        // Both questions are answered with Yes, so what stops the backup is the target and not the
        // user.
        m_ui.expectMessage(Button::Yes);
        m_ui.expectMessage(Button::Yes);
        trigger(&dialog, "Toolbar1_1");
        EXPECT_TRUE(m_ui.lastMessage().text.startsWith(c.message)) << m_ui.lastMessage().text.toStdString();
        EXPECT_EQ(m_ui.lastMessage().icon, c.icon);
        EXPECT_EQ(dialog.result(), 0);
        // A failed backup must leave the session usable for the next case.
        EXPECT_TRUE(m_session.MainConnection.isOpen());
    }

    // No answers are queued for this click: the lost connection has to be reported before any
    // question is asked.
    m_session.MainConnection.close();
    trigger(&dialog, "Toolbar1_1");
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("连接被非法切断，请检测是网络故障还是服务器被关闭"));
}

TEST_P(MaintenanceTest, restore_dialog_brings_back_the_chosen_backup)
{
    // Has to be read before the helper below changes the name.
    const QString original = personName();
    const QString backup = backupThenChange();
    shell::Frm_Restore dialog(m_session);

    // Without a chosen file the dialog only asks for one, and Text1 stays hidden until a choice
    // has been made.
    trigger(&dialog, "Toolbar4_1");
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择要恢复的数据库！"));
    EXPECT_FALSE(dialog.Text1->isVisibleTo(&dialog));

    m_ui.expectFile(backup);
    trigger(&dialog, "Toolbar3_1");
    EXPECT_EQ(dialog.Text2->text(), backup);
    EXPECT_TRUE(dialog.Text1->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog));

    // No at the second question changes nothing.
    m_ui.expectMessage(Button::Yes);
    m_ui.expectMessage(Button::No);
    trigger(&dialog, "Toolbar4_1");
    EXPECT_EQ(personName(), QStringLiteral("改过的名字"));

    // Cleared so that exactly three messages remain to be counted: the two questions and the final
    // report.
    m_ui.clearCalls();
    m_ui.expectMessage(Button::Yes);
    m_ui.expectMessage(Button::Yes);
    trigger(&dialog, "Toolbar4_1");
    const auto calls = m_ui.callsOf(ScriptedUi::Call::Kind::Message);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].title, QStringLiteral("警告信息"));
    // With No as the default, pressing Enter by habit does not start a restore.
    EXPECT_EQ(calls[0].defaultButton, Button::No);
    EXPECT_EQ(calls[1].title, QStringLiteral("警告"));
    EXPECT_EQ(calls[1].defaultButton, Button::No);
    EXPECT_EQ(calls[2].text, QStringLiteral("数据库恢复完毕！\n\n请退出系统重新进入！"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The restore replaces the data under the session, so the connection must be open again before
    // the name can be queried.
    ASSERT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_EQ(personName(), original);
}

TEST_P(MaintenanceTest, restore_dialog_refuses_a_wrong_file_and_stays_open)
{
    // The returned path is not needed. What counts is the changed name, which would fall back to
    // the original if a refused restore had touched the data.
    backupThenChange();
    const QString text = m_dir.filePath(QStringLiteral("notes.bak"));
    test::writeFile(text, "not a backup\r\n");

    shell::Frm_Restore dialog(m_session);
    struct Case
    {
        QString source;
        QString message;
    };
    // A file with the wrong content and a file that does not exist get the same message.
    std::vector<Case> cases = {{text, QStringLiteral("被选择的恢复文件路径不正确或则恢复文件被删除")},
                               {m_dir.filePath(QStringLiteral("gone.bak")),
                                QStringLiteral("被选择的恢复文件路径不正确或则恢复文件被删除")}};
    if (engine() == db::Engine::Sqlite)
        cases.push_back(
            {m_session.MainConnection.filePath(), QStringLiteral("不能用当前数据库文件本身进行恢复！")});
    // One dialog goes through the cases in turn, so every refusal must leave it ready for another
    // choice.
    for (const Case& c : cases) {
        m_ui.expectFile(c.source);
        trigger(&dialog, "Toolbar3_1");
        m_ui.expectMessage(Button::Yes);
        m_ui.expectMessage(Button::Yes);
        trigger(&dialog, "Toolbar4_1");
        EXPECT_EQ(m_ui.lastMessage().text, c.message);
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据库恢复"));
        EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
        EXPECT_EQ(dialog.result(), 0);
        // Ends the test if the connection is gone, since the next check queries through it.
        ASSERT_TRUE(m_session.MainConnection.isOpen());
        EXPECT_EQ(personName(), QStringLiteral("改过的名字"));
    }
}

TEST_P(MaintenanceTest, restore_dialog_gives_up_while_others_use_the_database)
{
    const QString backup = backupThenChange();
    // A judging client in the middle of a write: on a file it holds the lock, on the server the
    // session alone keeps the database from being swapped.
    auto judge = m_db->openAnother();
    // The transaction stays open during the whole restore attempt, which is what keeps the
    // database in use.
    judge->begin();
    judge->execute(QStringLiteral("UPDATE A001A001 SET A0101 = ? WHERE A0100 = ?"),
                   {QStringLiteral("评委的改动"), kPerson});
    shell::Frm_Restore dialog(m_session);
    m_ui.expectFile(backup);
    trigger(&dialog, "Toolbar3_1");
    m_ui.expectMessage(Button::Yes);
    m_ui.expectMessage(Button::Yes);
    trigger(&dialog, "Toolbar4_1");
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("数据库恢复失败！\n必须保证当前为单用户方式，数据库没有其他访问。"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据库恢复"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_TRUE(m_session.MainConnection.isOpen());
    // The judge has not committed yet, so the session still reads the name set by the helper.
    EXPECT_EQ(personName(), QStringLiteral("改过的名字"));
    // The attempt must not have thrown the other client out.
    ASSERT_TRUE(judge->isOpen());
    // The judge's work can still be finished, and the session then sees it. Both therefore kept
    // working on the same database, which was not swapped.
    judge->commit();
    EXPECT_EQ(personName(), QStringLiteral("评委的改动"));
}

// A restore cut off between the renames of its swap left no database under the live name.
TEST_P(MaintenanceTest, login_puts_back_the_database_a_cut_off_restore_renamed_away)
{
    // The state built below, a database standing under another name, can arise only on the server.
    if (engine() != db::Engine::Postgres)
        GTEST_SKIP() << "a database file is written in place, never renamed";
    // The changed name marks this very database, so a fresh demo database under the live name
    // would not pass.
    renamePerson(QStringLiteral("改过的名字"));
    // PostgreSQL refuses to rename a database while sessions are connected to it.
    m_session.MainConnection.close();
    const QString replaced = db::DatabaseBackup::replacedDatabase(m_db->dbName());
    {
        // A database cannot be renamed from within itself, so this connection goes to the postgres
        // database. The block ends its life before the login starts.
        db::Connection admin;
        admin.open(m_db->dataSource(), QStringLiteral("postgres"));
        // Names cannot be bound as parameters, so they are put into the statement, in double
        // quotes to keep their exact spelling.
        admin.execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(m_db->dbName(), replaced));
    }
    const bool opened = startup::openServerConnection(m_session, 20);
    // Cleaned up before the assertion below, which would otherwise leave the renamed database
    // behind when the login fails.
    test::dropServerDatabase(replaced);
    ASSERT_TRUE(opened) << m_ui.lastMessage().text.toStdString();
    // The repair is silent: the user sees an ordinary login.
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(personName(), QStringLiteral("改过的名字"));
}

ZCPS_ON_BOTH_ENGINES(MaintenanceTest);

// The unit-summary window works on its database file only.
class HzbDataFileTest : public MaintenanceTest
{
};

TEST_P(HzbDataFileTest, backup_and_restore_of_the_database_file)
{
    const QString original = personName();
    const QString copy = m_dir.filePath(QStringLiteral("Data.MDB"));
    shell::HzbDataFile jobs(m_session);

    // A cancelled dialog ends the job without any message.
    m_ui.expectFile(std::nullopt);
    jobs.backup();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    m_ui.expectFile(copy);
    jobs.backup();
    const auto request = m_ui.callsOf(ScriptedUi::Call::Kind::File).back().file;
    EXPECT_EQ(request.title, QStringLiteral("文件另存为"));
    EXPECT_EQ(request.filter, QStringLiteral("MDB数据文件(*.MDB)|*.MDB"));
    EXPECT_EQ(request.proposedName, QStringLiteral("Data.MDB"));
    // The job asks for a file dialog without its own question about overwriting.
    EXPECT_FALSE(request.overwritePrompt);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据备份成功！"));
    // Comes after the backup, so the copy holds the original name and the live file the changed
    // one.
    renamePerson(QStringLiteral("改过的名字"));

    // Cancel at the question changes nothing.
    m_ui.expectFile(copy);
    // The file is chosen first and the question comes second, so Cancel here stops a restore that
    // already has its source.
    m_ui.expectMessage(Button::Cancel);
    jobs.restore();
    EXPECT_EQ(personName(), QStringLiteral("改过的名字"));

    m_ui.expectFile(copy);
    m_ui.expectMessage(Button::Ok);
    jobs.restore();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据恢复成功！"));
    // The job has to hand the session back with an open connection, through which the restored
    // name is then read.
    ASSERT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_EQ(personName(), original);
}

TEST_P(HzbDataFileTest, wrong_files_are_refused_with_the_reason)
{
    // The live file is tried in both directions, as the target of a backup and as the source of a
    // restore, and each gives its own message and title.
    const QString live = m_session.MainConnection.filePath();
    const QString text = m_dir.filePath(QStringLiteral("notes.MDB"));
    test::writeFile(text, "not a database\r\n");
    shell::HzbDataFile jobs(m_session);

    m_ui.expectFile(live);
    jobs.backup();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("不能把当前数据库文件作为备份文件，请另选文件名！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据备份"));

    m_ui.expectFile(live);
    // The question is answered with Ok, so the refusal comes from the job itself.
    m_ui.expectMessage(Button::Ok);
    jobs.restore();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("不能用当前数据库文件本身进行恢复！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据恢复"));

    m_ui.expectFile(text);
    m_ui.expectMessage(Button::Ok);
    jobs.restore();
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    // Only the reason is looked for, so the text around it may change without breaking the test.
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("不是有效的数据库文件")))
        << m_ui.lastMessage().text.toStdString();
    ASSERT_TRUE(m_session.MainConnection.isOpen());
    // Nothing was renamed in this test, so any name will do: it shows that the live data can still
    // be read.
    EXPECT_FALSE(personName().isEmpty());
}

TEST_P(HzbDataFileTest, restore_while_another_program_writes_says_so)
{
    const QString copy = m_dir.filePath(QStringLiteral("Data.MDB"));
    // Taken before the other program starts to write, so the copy is sound and only the open
    // transaction stands in the way of the restore.
    db::DatabaseBackup(m_session.MainConnection).backup(copy);
    auto other = m_db->openAnother();
    other->begin();
    other->execute(QStringLiteral("UPDATE A001A001 SET A0101 = ? WHERE A0100 = ?"),
                   {QStringLiteral("另一程序的改动"), kPerson});

    m_ui.expectFile(copy);
    m_ui.expectMessage(Button::Ok);
    shell::HzbDataFile(m_session).restore();
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("数据库恢复失败！\n必须保证当前为单用户方式，数据库没有其他访问。"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据恢复"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    // The other program must be able to finish its write after the failed restore. Its change then
    // being the current name proves that the copy did not overwrite the live data.
    other->commit();
    ASSERT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_EQ(personName(), QStringLiteral("另一程序的改动"));
}

// Run for the file engine alone. The tests of the base fixture are registered under its own name
// and are not repeated here.
INSTANTIATE_TEST_SUITE_P(File, HzbDataFileTest, ::testing::Values(db::Engine::Sqlite), test::engineName);

} // namespace
