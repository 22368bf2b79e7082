/*
 * Exercises the three main windows (title, merit and unit summary) through their menu items: what
 * is enabled, how the items look, which windows they open and in what mode. FakeWindows stands in
 * for the windows behind the items and keeps count of what was created, while ScriptedUi answers
 * dialogs and records messages. The plain tests need no open database and register few windows or
 * none. The engine tests register every target, so there an item is stopped by its own checks and
 * not by a missing window.
 */
#include "app/Session.h"
#include "shell/Frm_Hzb_Main.h"
#include "shell/Frm_ZCPS_Main.h"
#include "shell/Frm_ZCPY_Main.h"
#include "shell/OfficeHooks.h"
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace zcps;
using namespace zcps::shell;
using test::FakeWindow;
using test::ScriptedUi;
using ui::Icon;

namespace {

// Every window name any of the three tables opens.
QStringList allTargets()
{
    // Walks the menus and the toolbar buttons of each table, as both carry commands.
    QStringList names;
    for (const MainWindowTable* table :
         {&MenuCommandTable::title(), &MenuCommandTable::merit(), &MenuCommandTable::units()}) {
        for (const Menu& menu : table->menus) {
            for (const MenuItem& item : menu.items)
                names << item.command.target;
        }
        for (const MenuItem& item : table->buttons)
            names << item.command.target;
    }
    // Items without a window have an empty target, and several tables open the same windows, so
    // blanks and repeats are dropped.
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

// A modal answer that records nothing and closes the dialog.
int closeDialog(QDialog&)
{
    return QDialog::Rejected;
}

// Has an open session, a fake for each target and scripted answers ready, so a test can go
// straight to running items.
class MainWindowTest : public test::SessionTest
{
protected:
    void SetUp() override
    {
        test::SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Done in SetUp, before a test builds its main windows, so the items find their targets.
        m_windows.add(allTargets());
    }

    // The width is fixed so that the choice of picture does not depend on the screen the tests run
    // on.
    template <typename Window> std::unique_ptr<Window> make()
    {
        auto window = std::make_unique<Window>(m_session);
        window->setScreenWidthSource([] { return 1024; });
        return window;
    }

    // The table decides the side the unit belongs to. Its name is put in as text because SQL
    // cannot bind a table name; the values are bound.
    void addUnit(const QString& table, const QString& code)
    {
        m_session.MainConnection.execute(
            QStringLiteral("INSERT INTO %1 (CodeID, Code, Description, PPtr) VALUES ('UN', ?, ?, 'UN')")
                .arg(table),
            {code, QString(QStringLiteral("单位") + code)});
    }

    test::FakeWindows m_windows;
    ScriptedUi m_ui;
};

} // namespace

// ---- menus

TEST(MainWindowMenus, items_without_a_window_are_disabled_and_hidden_items_are_out_of_reach)
{
    // Just three windows exist here, so an item's enabled state shows whether its own target is
    // among them.
    test::FakeWindows windows;
    windows.add({QStringLiteral("Frm_UserManage"), QStringLiteral("Frm_UpdateTools"),
                 QStringLiteral("Frm_ZCPS_TJMain")});
    Session session;
    Frm_ZCPY_Main merit(session);
    EXPECT_TRUE(merit.action(QStringLiteral("mnu_SetUserPwd"))->isEnabled());
    EXPECT_FALSE(merit.action(QStringLiteral("mnu_SetSysSenateInfo"))->isEnabled());
    EXPECT_FALSE(merit.action(QStringLiteral("mnu_PersonManage"))->isEnabled());
    EXPECT_TRUE(merit.action(QStringLiteral("mnu_CreatePsNo"))->isEnabled());
    EXPECT_FALSE(merit.action(QStringLiteral("mnu_SendDiscourseData"))->isEnabled());

    // Hidden: invisible and inert even though their windows exist.
    for (const QString& name : {QStringLiteral("mnu_UpdateTools"), QStringLiteral("mnu_Total"),
                                QStringLiteral("mnu_SendDiscourseData")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(merit.action(name)->isVisible());
        EXPECT_FALSE(merit.action(name)->isEnabled());
        // Running a hidden item by name must do nothing; the check on createdNames below proves
        // that none of the three opened a window.
        merit.runItem(name);
    }
    EXPECT_FALSE(merit.menu(QStringLiteral("mnu16"))->menuAction()->isVisible());
    EXPECT_TRUE(windows.createdNames.isEmpty());

    // The same registered windows with another menu table: the statistics item, hidden for merit,
    // is visible and usable here.
    Frm_ZCPS_Main title(session);
    EXPECT_TRUE(title.menu(QStringLiteral("mnu16"))->menuAction()->isVisible());
    EXPECT_TRUE(title.action(QStringLiteral("mnu_Total"))->isEnabled());
    EXPECT_FALSE(title.action(QStringLiteral("mnu_UpdateTools"))->isVisible());
    EXPECT_TRUE(title.action(QStringLiteral("mnu_MakeTemplet"))->isEnabled());
    // The paper export comes from its own library.
    EXPECT_FALSE(title.action(QStringLiteral("mnu_SendDiscourseData"))->isEnabled());

    Frm_Hzb_Main units(session);
    EXPECT_FALSE(units.menu(QStringLiteral("mnu05"))->menuAction()->isVisible());
    EXPECT_FALSE(units.action(QStringLiteral("mnu_SyndicManage"))->isVisible());
    EXPECT_FALSE(units.action(QStringLiteral("Command1"))->isVisible());
    // Unlike Command1 this button is shown; it is disabled because its window is not registered.
    EXPECT_FALSE(units.action(QStringLiteral("Command2"))->isEnabled());
    // The file backup comes from its own library.
    EXPECT_FALSE(units.action(QStringLiteral("mnu_DataBakup"))->isEnabled());
    // The enabled state follows the registered windows: once the name is there, refreshEnabled
    // makes the item usable on a window already built.
    windows.add({QStringLiteral("Hzb_DataBakup")});
    units.refreshEnabled();
    EXPECT_TRUE(units.action(QStringLiteral("mnu_DataBakup"))->isEnabled());
}

TEST(MainWindowMenus, captions_keys_and_status_bar)
{
    Session session;
    Frm_ZCPS_Main title(session);
    Frm_ZCPY_Main merit(session);
    Frm_Hzb_Main units(session);
    EXPECT_EQ(title.windowTitle(), QStringLiteral("教师职称评审管理系统"));
    EXPECT_EQ(merit.windowTitle(), QStringLiteral("教师评优评审管理系统"));
    EXPECT_EQ(units.windowTitle(), QStringLiteral("教师职称评审系统（单位汇总版）"));
    EXPECT_EQ(title.objectName(), QStringLiteral("Frm_ZCPS_Main"));

    // The caption is compared to the blank: the exit item has 21 blanks between its characters on
    // the title side, three on merit and none on the unit summary.
    struct Case
    {
        shell::OfficeMainWindow* window;
        const char* item;
        QString caption;
        const char* key;
    };
    const Case cases[] = {
        {&title, "mnu_Exit", QStringLiteral("退") + QString(21, QLatin1Char(' ')) + QStringLiteral("出"),
         "Ctrl+E"},
        {&merit, "mnu_Exit", QStringLiteral("退   出"), "Ctrl+E"},
        {&units, "mnu_Exit", QStringLiteral("退出"), "Ctrl+E"},
        {&title, "mnu_SetUserPwd", QStringLiteral("设置用户名及口令"), "Ctrl+U"},
        {&title, "mnu_Total", QStringLiteral("报表统计"), "Ctrl+T"},
        {&merit, "mnu_Total", QStringLiteral("报表统计"), ""},
        {&title, "mnu_CreatePsNo", QStringLiteral("生成评号"), ""},
        {&merit, "mnu_CreatePsNo", QStringLiteral("生成编号"), ""},
        {&units, "mnu_SetUserPasWrd", QStringLiteral("用户名及口令设置"), "Ctrl+M"},
        {&units, "mnu_DataInit", QStringLiteral("数据初始化"), "Ctrl+N"},
        {&units, "Command2", QStringLiteral("查询"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* a = c.window->action(QString::fromLatin1(c.item));
        // Stops here when the item is unknown, since the pointer is used next.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), c.caption);
        // An empty key string gives an empty sequence, which equals the shortcut of an action that
        // has none.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.key)));
    }
    EXPECT_EQ(title.menu(QStringLiteral("mnu13"))->title(), QStringLiteral("评审管理(&N)"));
    EXPECT_EQ(merit.menu(QStringLiteral("mnu13"))->title(), QStringLiteral("评优管理(&N)"));
    EXPECT_EQ(merit.menu(QStringLiteral("mnu_Tools"))->title(), QStringLiteral("系统工具(&T)"));
    // An item that is not in the window's table gives a null action instead of an error.
    EXPECT_FALSE(merit.action(QStringLiteral("menuPrintXKGroup")));
    EXPECT_TRUE(merit.action(QStringLiteral("mnu_SetOrder")));

    // The panel repeats the window title, also as tooltip, so it can be read when the panel cuts
    // it off.
    EXPECT_EQ(units.StatusPanel1->text(), units.windowTitle());
    EXPECT_EQ(units.StatusPanel1->toolTip(), units.windowTitle());
    EXPECT_TRUE(title.StatusPanel2->text().isEmpty());
    EXPECT_EQ(title.StatusPanel3->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(MainWindowMenus, alt_n_opens_the_meeting_menu)
{
    Session session;
    Frm_ZCPS_Main title(session);
    Frm_ZCPY_Main merit(session);
    for (shell::OfficeMainWindow* window :
         {static_cast<shell::OfficeMainWindow*>(&title), static_cast<shell::OfficeMainWindow*>(&merit)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        // Keyboard shortcuts go to the active window, so the key press would be lost without
        // activation and the wait for it.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QMenu* meeting = window->menu(QStringLiteral("mnu13"));
        // Alt+N matches the &N in the caption of mnu13 on both windows.
        QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(meeting->isVisible());
        // An open popup holds the keyboard, so it is closed before the next window gets its key
        // press.
        meeting->hide();
        window->hide();
    }
}

TEST(MainWindowPicture, chosen_once_by_screen_width)
{
    Session session;
    // The two sides of the limit: a width of 800 still takes the small picture, 801 already the
    // large one.
    for (const auto& [width, picture] :
         {std::pair{800, ":/shell/background800.png"}, std::pair{801, ":/shell/background1024.png"}}) {
        Frm_ZCPS_Main window(session);
        int screen = width;
        // The source reads the variable by reference, so assigning to it later acts like a change
        // of screen.
        window.setScreenWidthSource([&screen] { return screen; });
        window.show();
        EXPECT_EQ(window.backgroundPicture(), QString::fromLatin1(picture));
        EXPECT_FALSE(window.Image1->pixmap().isNull());
        // Chosen once: a later change of the screen does not swap it.
        screen = width == 800 ? 1280 : 640;
        // Makes the window lay out its picture again while the reported width lies on the other
        // side of the limit: 1280 after 800, 640 after 801.
        window.resize(window.width() - 50, window.height() - 50);
        EXPECT_EQ(window.backgroundPicture(), QString::fromLatin1(picture));
    }

    // A client area lower than the status bar leaves the picture empty, never negative.
    Frm_Hzb_Main small(session);
    small.show();
    // Asks for a height of 1, less than the status bar needs, so a plain subtraction would go
    // below zero.
    small.resize(small.width(), 1);
    EXPECT_GE(small.Image1->height(), 0);
    // The window lives on the stack, so closing it must not delete it.
    small.setAttribute(Qt::WA_DeleteOnClose, false);
}

// ---- show modes and members

TEST_P(MainWindowTest, show_modes_fresh_kept_and_modeless)
{
    auto title = make<Frm_ZCPS_Main>();
    auto merit = make<Frm_ZCPY_Main>();

    // Modal: a fresh instance each use, released when it closes.
    m_ui.expectDialog(closeDialog);
    // Answers are queued ahead, one for each modal dialog that the following calls open.
    m_ui.expectDialog(closeDialog);
    title->runItem(QStringLiteral("mnu_SetUserPwd"));
    title->runItem(QStringLiteral("mnu_SetUserPwd"));
    // created counts the instances ever made, of lists those still alive: two were made and both
    // are gone.
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_UserManage")), 2);
    EXPECT_TRUE(m_windows.of(QStringLiteral("Frm_UserManage")).empty());

    // Modal, kept: the title window shows its receive dialog again; the merit one makes it afresh.
    for (int i = 0; i < 4; ++i)
        m_ui.expectDialog(closeDialog);
    title->runItem(QStringLiteral("mnu_ReceiveCsData"));
    title->runItem(QStringLiteral("mnu_ReceiveCsData"));
    // Two uses and one instance: the title window kept its dialog.
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_DataIncept")), 1);
    merit->runItem(QStringLiteral("mnu_ReceiveCsData"));
    merit->runItem(QStringLiteral("mnu_ReceiveCsData"));
    // The count runs on across both windows: one from title plus two fresh ones from merit.
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_DataIncept")), 3);

    // Modeless: each use a further window, without a parent.
    title->runItem(QStringLiteral("mnu_PrintTicket"));
    title->runItem(QStringLiteral("mnu_PrintTicket"));
    const auto printers = m_windows.of(QStringLiteral("Frm_ZCPS_PrintTicket"));
    ASSERT_EQ(printers.size(), 2u);
    // Without a parent they are not deleted along with the main window, which the end of this test
    // relies on.
    EXPECT_FALSE(printers[0]->parent());
    EXPECT_TRUE(printers[0]->isVisible() && printers[1]->isVisible());

    // The judges' login: one window, in a session of its own.
    title->runItem(QStringLiteral("mnuWebBallot"));
    title->runItem(QStringLiteral("mnuWebBallot"));
    const auto logins = m_windows.of(QStringLiteral("Frm_PS_Login"));
    // Two uses must not give two logins, in contrast to the ticket windows above.
    ASSERT_EQ(logins.size(), 1u);
    // The login gets a session of its own whose connection is not open yet; the main session must
    // stay connected beside it.
    EXPECT_NE(logins[0]->session, &m_session);
    EXPECT_FALSE(logins[0]->session->MainConnection.isOpen());
    EXPECT_TRUE(m_session.MainConnection.isOpen());

    // Exit closes the title window at once, without a question; the modeless windows stay.
    title->show();
    title->setAttribute(Qt::WA_DeleteOnClose);
    // Ownership leaves the unique_ptr because the window now deletes itself on close; both
    // deleting it would be a double delete. The QPointer turns null when that happens.
    QPointer<Frm_ZCPS_Main> gone = title.release();
    gone->runItem(QStringLiteral("mnu_Exit"));
    // deleteLater takes effect in an event loop, and none is running here, so the deletion is
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(printers[0] && printers[0]->isVisible());
    EXPECT_TRUE(logins[0] && logins[0]->isVisible());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(MainWindowTest, members_set_before_the_show)
{
    auto title = make<Frm_ZCPS_Main>();
    auto merit = make<Frm_ZCPY_Main>();
    auto units = make<Frm_Hzb_Main>();
    QVariantMap seen;
    // The members are copied while the dialog is open, because a fresh modal instance is released
    // once it closes. The cast holds because the opened windows are the registered fakes.
    const auto record = [&seen](QDialog& dialog) {
        seen = static_cast<FakeWindow&>(dialog).members;
        return int(QDialog::Accepted);
    };
    struct Case
    {
        shell::OfficeMainWindow* window;
        const char* item;
        QVariantMap members;
    };
    // The department window is shared by all three programs and learns from UWhoUseFrom which one
    // opened it. The last case sets nothing and expects an empty map.
    const Case cases[] = {
        {title.get(), "mnu_DepartmentManage", {{QStringLiteral("UWhoUseFrom"), QStringLiteral("ZCPS")}}},
        {merit.get(), "mnu_DepartmentManage", {{QStringLiteral("UWhoUseFrom"), QStringLiteral("PYJL")}}},
        {units.get(), "mnu_DepartmentManage", {{QStringLiteral("UWhoUseFrom"), QStringLiteral("HZB")}}},
        {units.get(), "Command2", {{QStringLiteral("UTypeid"), QStringLiteral("A001")}}},
        {units.get(),
         "Command1",
         {{QStringLiteral("A0100"), QStringLiteral("DBCCC25F-802E-4B27-9F4E-3E85C059FAEF")},
          {QStringLiteral("DwNo"), QStringLiteral("2")}}},
        {title.get(), "mnu_CodeManage", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Drops the members of the case before, so a dialog that never opens cannot pass with old
        // values.
        seen.clear();
        m_ui.expectDialog(record);
        // Command1 is hidden on the window; its command still carries the fixed person.
        if (QLatin1String(c.item) == QLatin1String("Command1"))
            c.window->opener().open(c.window->table().item(QStringLiteral("Command1"))->command);
        else
            c.window->runItem(QString::fromLatin1(c.item));
        EXPECT_EQ(seen, c.members);
    }
}

// ---- person list and meeting console checks

TEST_P(MainWindowTest, person_list_opens_only_with_units)
{
    auto title = make<Frm_ZCPS_Main>();
    auto merit = make<Frm_ZCPY_Main>();
    auto units = make<Frm_Hzb_Main>();
    // Expected word for word from all three windows as long as neither department table has a row.
    const QString refusal = QStringLiteral("没有单位信息，请进入单位管理建立单位！");

    for (shell::OfficeMainWindow* w : {static_cast<shell::OfficeMainWindow*>(title.get()),
                                       static_cast<shell::OfficeMainWindow*>(merit.get()),
                                       static_cast<shell::OfficeMainWindow*>(units.get())}) {
        w->runItem(QStringLiteral("mnu_PersonManage"));
        EXPECT_EQ(m_ui.lastMessage().text, refusal);
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
        EXPECT_EQ(m_ui.lastMessage().icon, Icon::Information);
    }
    // The check comes before the window is made: a refusal leaves nothing created.
    EXPECT_TRUE(m_windows.createdNames.isEmpty());

    // Merit units only: the title list stays shut, the merit and summary lists open.
    addUnit(QStringLiteral("sr_Py_Department"), QStringLiteral("01"));
    // Forgets the earlier refusals, so the message read next must come from this call.
    m_ui.clearCalls();
    title->runItem(QStringLiteral("mnu_PersonManage"));
    EXPECT_EQ(m_ui.lastMessage().text, refusal);
    QVariantMap seen;
    const auto record = [&seen](QDialog& dialog) {
        seen = static_cast<FakeWindow&>(dialog).members;
        return int(QDialog::Accepted);
    };
    m_ui.expectDialog(closeDialog);
    merit->runItem(QStringLiteral("mnu_PersonManage"));
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_ZCPY_PersList")), 1);
    m_ui.expectDialog(record);
    units->runItem(QStringLiteral("mnu_PersonManage"));
    // With merit units alone the summary list is opened in state 2; once title units exist as
    // well, the same item passes 3.
    EXPECT_EQ(seen.value(QStringLiteral("UFormShowStatue")), QVariant(2));

    // The first title unit, which also opens the list that the title window refused before.
    addUnit(QStringLiteral("sr_PS_Department"), QStringLiteral("02"));
    m_ui.expectDialog(record);
    units->runItem(QStringLiteral("mnu_PersonManage"));
    EXPECT_EQ(seen.value(QStringLiteral("UFormShowStatue")), QVariant(3));
    m_ui.expectDialog(closeDialog);
    title->runItem(QStringLiteral("mnu_PersonManage"));
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_ZCPS_PersList")), 1);

    // A failing count is reported, and the window goes on.
    m_session.MainConnection.execute(QStringLiteral("DROP TABLE sr_PS_Department"));
    m_ui.clearCalls();
    title->runItem(QStringLiteral("mnu_PersonManage"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
}

TEST_P(MainWindowTest, meeting_console_needs_a_current_meeting_with_judges)
{
    auto title = make<Frm_ZCPS_Main>();
    auto merit = make<Frm_ZCPY_Main>();
    db::Connection& c = m_session.MainConnection;

    // The meeting table is still empty, so the first of the two checks refuses.
    title->runItem(QStringLiteral("mnu_ZCPS"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有设置当前评审议题，请进行设置后，再开始评审！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Information);

    // Two current rows: only the first one's panel counts.
    c.execute(QStringLiteral("INSERT INTO ZC_SysInformation (SenateID, StartState) VALUES (3, '0')"));
    c.execute(QStringLiteral("INSERT INTO ZC_SysInformation (SenateID, StartState) VALUES (4, '1')"));
    // The judge belongs to meeting 4, the second row. Meeting 3 is the one looked at and has none,
    // so the console stays shut with the other message.
    c.execute(
        QStringLiteral("INSERT INTO ZC_SyndicPersonList (SenateId, A0100, B0110) VALUES (4, 'J1', '01')"));
    m_ui.clearCalls();
    title->runItem(QStringLiteral("mnu_ZCPS"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("对当前评审议题没有分配评委！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));

    // Now meeting 3 has a judge as well, and both checks pass.
    c.execute(
        QStringLiteral("INSERT INTO ZC_SyndicPersonList (SenateId, A0100, B0110) VALUES (3, 'J2', '01')"));
    m_ui.clearCalls();
    title->runItem(QStringLiteral("mnu_ZCPS"));
    // Run twice to show that the console is modeless: each use gives a further window without a
    // parent.
    title->runItem(QStringLiteral("mnu_ZCPS"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    const auto consoles = m_windows.of(QStringLiteral("Frm_ZCPS_ZCPS"));
    ASSERT_EQ(consoles.size(), 2u);
    EXPECT_FALSE(consoles[0]->parent());

    // The merit side looks at its own tables.
    merit->runItem(QStringLiteral("mnu_PYPS"));
    // The title side's meeting and judges are in place by now, yet merit still refuses because its
    // own tables are empty.
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有设置当前评审议题，请进行设置后，再开始评审！"));
    c.execute(QStringLiteral("INSERT INTO PY_SysInformation (SenateID, StartState) VALUES (1, '0')"));
    c.execute(
        QStringLiteral("INSERT INTO PY_SyndicPersonList (SenateId, A0100, B0110) VALUES (1, 'J3', '01')"));
    merit->runItem(QStringLiteral("mnu_PYPS"));
    EXPECT_EQ(m_windows.created(QStringLiteral("Frm_ZCPY_PYPS")), 1);
}

TEST_P(MainWindowTest, unit_summary_asks_before_it_ends_the_program)
{
    auto units = make<Frm_Hzb_Main>();
    units->show();
    // Cancel must leave the window open. The default exit of the title window asks nothing, so the
    // question is particular to the unit summary.
    m_ui.expectMessage(ui::Button::Cancel);
    units->runItem(QStringLiteral("mnu_Exit"));
    EXPECT_TRUE(units->isVisible());
    const auto question = m_ui.lastMessage();
    EXPECT_EQ(question.text, QStringLiteral("真得要退出系统吗？"));
    EXPECT_EQ(question.title, QStringLiteral("退出"));
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, ui::Buttons::OkCancel);

    m_ui.expectMessage(ui::Button::Ok);
    // Closed through the window itself this time, not the menu: the same question guards this way
    // out, and Ok lets it close.
    units->close();
    EXPECT_FALSE(units->isVisible());
}

ZCPS_ON_BOTH_ENGINES(MainWindowTest);
