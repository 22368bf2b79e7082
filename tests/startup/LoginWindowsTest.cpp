/*
 * Drives the applicant login and the management login from the texts in their boxes to the editor
 * or main window they open. A login window reads the login file when it is built, so that file has
 * to be written, or left out to get the defaults, beforehand. The functions that open editors and
 * main windows are replaced by recorders, and a ScriptedUi catches the messages. Recorder, last
 * message, main connection and login file together tell an accepted login from a refused one. The
 * last tests cover window position, the work mode argument and the table of sort orders.
 */
#include "app/Session.h"
#include "db/Recordset.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "startup/Frm_Grb_Login.h"
#include "startup/Frm_Login.h"
#include "startup/LoginFile.h"
#include "startup/Openers.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace zcps;
using test::ScriptedUi;
using ui::Icon;

namespace {

// One call of the replaced editor opener; the number recorded tells whether, and how often, a
// login went through.
struct EditorCall
{
    QString personType;
    int formWorkState = 0;
};

// An applicant database in the program folder, the login file pointing at it, and a recorder in
// place of the record editors.
class ApplicantLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = test::TestDatabase::withSchema(db::Engine::Sqlite);
        // Written before any window exists, because the login fills its boxes from this file when
        // it is built. Data source and database name are the same here.
        ASSERT_EQ(
            startup::LoginFile::write({m_db->dataSource(), QStringLiteral("Admin"), m_db->dataSource()}),
            startup::LoginFile::WriteResult::Ok);
        setAccount(QStringLiteral("ADMIN"), QStringLiteral("Secret"));
        // The opener outlives a single test while this lambda holds the fixture's this, so
        // TearDown must put an empty one in its place before the fixture goes.
        startup::setApplicantEditorOpener([this](Session&, const QString& type, int state) {
            m_editors.push_back({type, state});
        });
    }
    void TearDown() override { startup::setApplicantEditorOpener({}); }

    // Takes QVariant so that a test can store Null as well as an empty text. It updates the row
    // with OperationID '1' and adds none, so the schema must bring that row.
    void setAccount(const QVariant& user, const QVariant& password)
    {
        m_db->connection().execute(
            QStringLiteral("UPDATE SysUserID SET userid=?, password=? WHERE OperationID='1'"),
            {user, password});
    }

    std::unique_ptr<startup::Frm_Grb_Login> makeLogin()
    {
        auto login = std::make_unique<startup::Frm_Grb_Login>(m_session);
        // The unique_ptr owns the window; with this attribute on, closing the window would make Qt
        // delete it as well.
        login->setAttribute(Qt::WA_DeleteOnClose, false);
        return login;
    }

    // Members are destroyed in reverse order, so the session and its open connection go before the
    // database they use.
    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
    std::vector<EditorCall> m_editors;
};

} // namespace

TEST_F(ApplicantLoginTest, compares_user_name_in_capitals_and_password_exactly)
{
    struct Case
    {
        const char* user;
        const char* password;
        QVariant storedPassword;
        bool accepted;
    };
    // The stored name is "ADMIN" for each row, so "admin" passes only because names are compared
    // in capitals. Passwords are compared as they are: "secret" and " Secret" both fail against
    // "Secret". A Null password counts as empty, so "" passes and "x" does not.
    const Case cases[] = {
        {"admin", "Secret", QStringLiteral("Secret"), true},
        {"ADMIN", "Secret", QStringLiteral("Secret"), true},
        {"admin", "secret", QStringLiteral("Secret"), false},  // password case counts
        {"admin", " Secret", QStringLiteral("Secret"), false}, // nothing is trimmed
        {" admin", "Secret", QStringLiteral("Secret"), false},
        {"admin", "", QVariant(QMetaType(QMetaType::QString)), true}, // Null password = empty
        {"admin", "", QStringLiteral(""), true},
        {"admin", "x", QVariant(QMetaType(QMetaType::QString)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        setAccount(QStringLiteral("ADMIN"), c.storedPassword);
        // The recorder belongs to the whole test, so without this a login accepted in an earlier
        // row would be counted again.
        m_editors.clear();
        ScriptedUi ui;
        auto login = makeLogin();
        login->Text2->setText(QString::fromUtf8(c.user));
        login->Text3->setText(QString::fromUtf8(c.password));
        login->DoLogin();
        EXPECT_EQ(m_editors.size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_EQ(ui.lastMessage().text, QStringLiteral("用户名或密码输入错误，请重新输入！"));
            EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示"));
            EXPECT_EQ(ui.lastMessage().icon, Icon::Critical);
            EXPECT_EQ(login->Text3->text(), QString::fromUtf8(c.password)); // boxes keep their texts
        }
    }
}

TEST_F(ApplicantLoginTest, success_opens_merit_editor_by_default_in_personal_mode_and_writes_login_file)
{
    ScriptedUi ui;
    auto login = makeLogin();
    // The path comes from the login file SetUp wrote, not from the defaults.
    EXPECT_EQ(login->Text1->text(), m_db->dataSource());
    EXPECT_TRUE(login->Option2->isChecked());
    login->Text2->setText(QStringLiteral("aDmIn"));
    login->Text3->setText(QStringLiteral("Secret"));
    login->DoLogin();
    // Has to stop the test on failure, as the next lines index the first entry.
    ASSERT_EQ(m_editors.size(), 1u);
    // A002 goes with Option2, which is checked when the window opens; the next test checks Option1
    // and gets A001.
    EXPECT_EQ(m_editors[0].personType, QStringLiteral("A002"));
    EXPECT_EQ(m_editors[0].formWorkState, 2);
    EXPECT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_TRUE(ui.calls().empty());

    QFile f(startup::LoginFile::defaultPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The name is saved as typed, not in the capitals used to compare it, and %1 puts the data
    // source in both the first and the third field.
    EXPECT_EQ(text, QStringLiteral("\"%1\",\"aDmIn\",\"%1\"\r\n").arg(m_db->dataSource()));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
}

TEST_F(ApplicantLoginTest, title_option_opens_title_editor)
{
    ScriptedUi ui;
    auto login = makeLogin();
    login->Option1->setChecked(true);
    // The user box is left alone: it already holds "Admin" from the login file.
    login->Text3->setText(QStringLiteral("Secret"));
    login->DoLogin();
    ASSERT_EQ(m_editors.size(), 1u);
    EXPECT_EQ(m_editors[0].personType, QStringLiteral("A001"));
}

TEST_F(ApplicantLoginTest, blank_user_name_opens_no_connection)
{
    ScriptedUi ui;
    auto login = makeLogin();
    // Blanks alone count as no name here, although the comparison itself trims nothing and refuses
    // " admin".
    login->Text2->setText(QStringLiteral("   "));
    login->DoLogin();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请输入用户名！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
    EXPECT_FALSE(m_session.MainConnection.isOpen());
}

TEST_F(ApplicantLoginTest, missing_database_file_shows_connection_message_and_leaves_connection_closed)
{
    ScriptedUi ui;
    auto login = makeLogin();
    login->Text3->setText(QStringLiteral("Secret"));
    login->DoLogin();
    // Without a first connection that is really open, the closed state at the end would prove
    // nothing.
    ASSERT_TRUE(m_session.MainConnection.isOpen());

    // A second attempt reconnects from scratch: the first connection is closed, the new one fails.
    login->Text1->setText(QDir(test::programFolder()).filePath(QStringLiteral("gone.mdb")));
    login->DoLogin();
    const auto msg = ui.lastMessage();
    // Only the fixed parts are compared, because the error number and description depend on the
    // database engine.
    EXPECT_TRUE(msg.text.startsWith(QStringLiteral("Access数据库连接失败！\n错误号：")));
    EXPECT_TRUE(msg.text.contains(QStringLiteral("\n错误描述：")));
    EXPECT_EQ(msg.title, QStringLiteral("系统提示"));
    EXPECT_EQ(msg.icon, Icon::Critical);
    EXPECT_FALSE(m_session.MainConnection.isOpen());
    // Still the one editor of the first attempt.
    EXPECT_EQ(m_editors.size(), 1u);
}

TEST_F(ApplicantLoginTest, an_empty_database_file_is_refused_with_the_connection_message)
{
    const QString empty = QDir(test::programFolder()).filePath(QStringLiteral("Empty.mdb"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Leaves a file of zero bytes, which SQLite itself opens as an empty database without
    // complaint. The login has to refuse it as a failed connection; otherwise the first sign of
    // trouble would be the missing SysUserID table, whose name may not appear in the message.
    file.close();
    ScriptedUi ui;
    auto login = makeLogin();
    login->Text1->setText(empty);
    login->Text3->setText(QStringLiteral("Secret"));
    login->DoLogin();
    const auto msg = ui.lastMessage();
    EXPECT_TRUE(msg.text.startsWith(QStringLiteral("Access数据库连接失败！\n错误号：26\n错误描述：")));
    EXPECT_FALSE(msg.text.contains(QLatin1String("SysUserID")));
    EXPECT_FALSE(m_session.MainConnection.isOpen());
    EXPECT_TRUE(m_editors.empty());
    // The refused file must stay as it was found, with nothing written into it.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(ApplicantLoginTest, missing_account_row_is_reported)
{
    m_db->connection().execute(QStringLiteral("DELETE FROM SysUserID"));
    ScriptedUi ui;
    auto login = makeLogin();
    login->DoLogin();
    // The query itself succeeds and merely finds no row, so number and description stay empty
    // after their labels.
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("在【SysUserID】表中缺少登录信息！\n错误号：\n错误描述：\n"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("登录提示"));
    EXPECT_TRUE(m_editors.empty());
}

TEST_F(ApplicantLoginTest, enter_moves_on_in_user_box_and_logs_in_from_password_box)
{
    ScriptedUi ui;
    auto login = makeLogin();
    login->show();
    // hasFocus is true only inside the active window, so without this the check on Text2 below
    // would hold even if Enter moved nothing.
    QApplication::setActiveWindow(login.get());
    login->Text3->setText(QStringLiteral("Secret"));
    login->Text2->setFocus();
    QTest::keyClick(login->Text2, Qt::Key_Return);
    EXPECT_TRUE(m_editors.empty());
    EXPECT_FALSE(login->Text2->hasFocus());
    // keyClick sends the key straight to Text3, so this works wherever the first Enter moved the
    // focus.
    QTest::keyClick(login->Text3, Qt::Key_Return);
    EXPECT_EQ(m_editors.size(), 1u);
}

TEST_F(ApplicantLoginTest, missing_login_file_gives_the_defaults)
{
    QFile::remove(startup::LoginFile::defaultPath());
    auto login = makeLogin();
    EXPECT_EQ(login->Text2->text(), QStringLiteral("Admin"));
    EXPECT_EQ(login->Text1->text(), programPath(QStringLiteral("Data.mdb")));
    // Set while the window is built; no login has run yet.
    EXPECT_EQ(m_session.DbName, programPath(QStringLiteral("Data.mdb")));
}

TEST_F(ApplicantLoginTest, a_login_file_no_program_can_read_whole_gives_the_defaults_and_says_why)
{
    for (const auto kind : {test::EndlessInput::Device, test::EndlessInput::Huge}) {
        test::makeEndlessInput(startup::LoginFile::defaultPath(), kind);
        // Has to exist before makeLogin, since the message is shown while the window is being
        // built.
        ScriptedUi ui;
        auto login = makeLogin();
        EXPECT_EQ(login->Text2->text(), QStringLiteral("Admin"));
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().at(0).contains(QStringLiteral("Login.txt")))
            << ui.messageTexts().at(0).toStdString();
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
    }
}

// ---- management login

namespace {

// Writes no login file, unlike the applicant fixture, so the boxes start from the management
// defaults.
class ManagementLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startup::setMainWindowOpener([this](Session&, startup::WorkMode mode) { m_opened.push_back(mode); });
    }
    void TearDown() override { startup::setMainWindowOpener({}); }

    std::unique_ptr<startup::Frm_Login> makeLogin(std::optional<startup::WorkMode> mode)
    {
        auto login = std::make_unique<startup::Frm_Login>(m_session, mode);
        login->setAttribute(Qt::WA_DeleteOnClose, false);
        return login;
    }

    Session m_session;
    std::vector<startup::WorkMode> m_opened;
};

} // namespace

TEST_F(ManagementLoginTest, without_work_mode_checks_boxes_then_reports_wrong_mode)
{
    ScriptedUi ui;
    auto login = makeLogin(std::nullopt);
    EXPECT_EQ(login->Text1->text(), QStringLiteral("(Local)"));
    EXPECT_EQ(login->Text2->text(), QStringLiteral("Sa"));
    EXPECT_EQ(m_session.DbName, QStringLiteral("Norvex"));

    // Both boxes are filled, so the missing mode is what is left to refuse. The next two attempts
    // lack a mode as well but are told of the server and then of the user name: the boxes are
    // checked first.
    login->DoLogin();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("WorkMod参数不正确！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::Critical);
    EXPECT_FALSE(QFile::exists(startup::LoginFile::defaultPath()));

    login->Text1->setText(QStringLiteral("   "));
    login->DoLogin();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请输入服务器名称！"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::Information);

    login->Text1->setText(QStringLiteral("(Local)"));
    login->Text2->setText(QString());
    login->DoLogin();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请输入用户名！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_session.MainConnection.isOpen());
}

TEST_F(ManagementLoginTest, units_mode_opens_the_program_folders_database_and_its_main_window)
{
    // The unit-summary side works on Data.mdb beside the program, whatever the server box says.
    const QString path = programPath(QStringLiteral("Data.mdb"));
    // The temporary database lives until the end of this statement, long enough to be copied.
    // QFile::copy does not overwrite, so Data.mdb must not exist yet.
    QFile::copy(test::TestDatabase::withSchema(db::Engine::Sqlite)->dataSource(), path);
    ScriptedUi ui;
    auto login = makeLogin(startup::WorkMode::Units);
    // The test sets up no account; the one used here comes with the schema.
    login->Text2->setText(QStringLiteral("admin"));
    login->Text3->setText(QStringLiteral("123456"));
    login->DoLogin();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], startup::WorkMode::Units);
    EXPECT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_EQ(m_session.MainConnection.filePath(), path);
    const auto written = startup::LoginFile::read();
    ASSERT_TRUE(written);
    // What is saved is the text of the server box, although the database opened was Data.mdb.
    EXPECT_EQ(written->dataSource, QStringLiteral("(Local)"));
    EXPECT_EQ(written->userName, QStringLiteral("admin"));
}

TEST_F(ManagementLoginTest, unreachable_server_shows_server_message)
{
    ScriptedUi ui;
    auto login = makeLogin(startup::WorkMode::Title);
    // A port on this machine where no server is expected, so the failure does not depend on a
    // network.
    login->Text1->setText(QStringLiteral("127.0.0.1:1"));
    login->DoLogin();
    const auto msg = ui.lastMessage();
    EXPECT_TRUE(msg.text.startsWith(QStringLiteral("SqlServer 数据库连接失败！\n错误号：")));
    EXPECT_EQ(msg.icon, Icon::Critical);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_session.MainConnection.isOpen());
}

// With a work mode the management login checks the account as the applicant login does, on the
// database of that mode: a file named in the server box, or the server.
class ManagementAccountTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine());
        m_db->connection().execute(
            QStringLiteral("UPDATE SysUserID SET userid='ADMIN', password='Secret' WHERE OperationID='1'"));
        // "Sa" is not the stored account name, so the user name in the file tells later whether a
        // login rewrote it.
        ASSERT_EQ(startup::LoginFile::write({m_db->dataSource(), QStringLiteral("Sa"), m_db->dbName()}),
                  startup::LoginFile::WriteResult::Ok);
        startup::setMainWindowOpener([this](Session&, startup::WorkMode mode) { m_opened.push_back(mode); });
    }
    // Runs after a skipped SetUp too, when m_db is still null, so it uses only the opener and the
    // session. The connection is closed here, before the database object is destroyed.
    void TearDown() override
    {
        startup::setMainWindowOpener({});
        m_session.MainConnection.close();
    }

    // Leaves the server box as the login file filled it, so the file SetUp wrote decides which
    // database is reached.
    void login(const QString& user, const QString& password)
    {
        startup::Frm_Login window(m_session, startup::WorkMode::Merit);
        // The window is on the stack, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.Text2->setText(user);
        window.Text3->setText(password);
        window.DoLogin();
    }

    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
    std::vector<startup::WorkMode> m_opened;
};

TEST_P(ManagementAccountTest, a_work_mode_opens_its_main_window_only_for_the_stored_account)
{
    struct Case
    {
        const char* user;
        const char* password;
    };
    // One difference per row: the login file's name instead of the account's, a password in the
    // wrong case, none at all, and one with a trailing blank.
    for (const Case refused :
         {Case{"Sa", "Secret"}, Case{"admin", "secret"}, Case{"admin", ""}, Case{"admin", "Secret "}}) {
        SCOPED_TRACE(std::string(refused.user) + "/" + refused.password);
        ScriptedUi ui;
        login(QString::fromUtf8(refused.user), QString::fromUtf8(refused.password));
        EXPECT_TRUE(m_opened.empty());
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("用户名或密码输入错误，请重新输入！"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示"));
        EXPECT_EQ(ui.lastMessage().icon, Icon::Critical);
        EXPECT_EQ(startup::LoginFile::read()->userName, QStringLiteral("Sa")); // not written
    }

    ScriptedUi ui;
    login(QStringLiteral("admin"), QStringLiteral("Secret"));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    ASSERT_EQ(m_opened, std::vector<startup::WorkMode>{startup::WorkMode::Merit});
    // The same mode has to work on either engine; the data source from the login file makes the
    // difference.
    EXPECT_EQ(m_session.MainConnection.engine(), engine());
    EXPECT_EQ(startup::LoginFile::read()->userName, QStringLiteral("admin"));
}

TEST_P(ManagementAccountTest, a_missing_account_row_is_reported_and_opens_nothing)
{
    // Name and password typed below would match the account, so the missing row alone stops this
    // login.
    m_db->connection().execute(QStringLiteral("DELETE FROM SysUserID"));
    ScriptedUi ui;
    login(QStringLiteral("ADMIN"), QStringLiteral("Secret"));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("在【SysUserID】表中缺少登录信息！\n错误号：\n错误描述：\n"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("登录提示"));
}

ZCPS_ON_BOTH_ENGINES(ManagementAccountTest);

// Both logins are the first window of their program: without a window manager they would sit in
// the screen's corner.
TEST(LoginWindows, open_centred_on_the_screen)
{
    ScriptedUi ui;
    Session session;
    startup::Frm_Grb_Login applicant(session);
    startup::Frm_Login management(session, startup::WorkMode::Title);
    // Taken from the available area, which leaves out panels and task bars, not from the full
    // screen.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (QWidget* login : std::initializer_list<QWidget*>{&applicant, &management}) {
        SCOPED_TRACE(login->metaObject()->className());
        login->setAttribute(Qt::WA_DeleteOnClose, false);
        login->show();
        // The frame's final position is known only once the window system has put the window up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
        // manhattanLength adds the horizontal and vertical distances, so 2 allows one pixel each
        // way for whole-number rounding.
        EXPECT_LE((login->frameGeometry().center() - centre).manhattanLength(), 2);
    }
}

TEST(ManagementLogin, work_mode_argument)
{
    EXPECT_EQ(startup::Frm_Login::parseWorkMode(QStringLiteral("title")), startup::WorkMode::Title);
    EXPECT_EQ(startup::Frm_Login::parseWorkMode(QStringLiteral("merit")), startup::WorkMode::Merit);
    EXPECT_EQ(startup::Frm_Login::parseWorkMode(QStringLiteral("units")), startup::WorkMode::Units);
    // An empty or unknown word gives nullopt here without a message; the window reports it when
    // DoLogin runs.
    EXPECT_FALSE(startup::Frm_Login::parseWorkMode(QString()));
    EXPECT_FALSE(startup::Frm_Login::parseWorkMode(QStringLiteral("judge")));
}

class SortOrderTableTest : public test::EngineTest
{
};

TEST_P(SortOrderTableTest, createTable_makes_two_orders_and_TableExists_finds_it)
{
    auto db = test::TestDatabase::empty(engine());
    Session session;
    // Opened by hand because no DoLogin runs, and the window works on the session's main
    // connection.
    session.MainConnection.open(db->dataSource(), db->dbName());
    startup::Frm_Login login(session, std::nullopt);
    login.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(login.TableExists(QStringLiteral("PY_SetOrder")));
    login.createTable();
    EXPECT_TRUE(login.TableExists(QStringLiteral("py_setorder")));
    // One letter short: the whole name has to match, though its case, as the line above shows,
    // does not count.
    EXPECT_FALSE(login.TableExists(QStringLiteral("PY_SetOrde")));
    // Without the order by, either row could come first and the checks by position would not hold.
    db::Recordset rs(session.MainConnection, QStringLiteral("select * from PY_SetOrder order by IDNum"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("IDNum")).toInt(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("state")), QStringLiteral("1"));
    EXPECT_EQ(rs.text(QStringLiteral("orderItem")),
              QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110"));
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("IDNum")).toInt(), 2);
    // Of the two orders only the first starts with state 1.
    EXPECT_EQ(rs.text(QStringLiteral("state")), QStringLiteral("0"));
    // An existing table makes it fail on its first statement.
    EXPECT_THROW(login.createTable(), db::DbError);
}

ZCPS_ON_BOTH_ENGINES(SortOrderTableTest);
