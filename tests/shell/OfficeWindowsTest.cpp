/*
 * Checks that the menu tables and the window factories agree. The first test installs the
 * factories, walks the buttons and menu items of the three main windows and creates each target
 * that has a factory, comparing the resulting window with the name the item asked for. The second
 * creates the main window of each work mode. Factories are looked up by name in a registry shared
 * by the whole process, so it is emptied before the install and again after each test.
 */
#include "shell/OfficeWindows.h"

#include "app/Session.h"
#include "ScriptedUi.h"
#include "shell/MenuCommandTable.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <memory>
#include <QWidget>

using namespace zcps;
using namespace zcps::shell;

namespace {

// Fixture for tests that fill the shared factory registry and may meet a file dialog, which the
// scripted interface answers.
class OfficeWindowsTest : public test::SessionTest
{
protected:
    // The registry outlives a single test, so factories left in it would still be found by the
    // next one.
    void TearDown() override { ui::WindowFactories::instance().clear(); }

    test::ScriptedUi m_ui;
};

// A twin pair shares one class, so a window is known by its object name when its class is not its own.
QString windowName(const QWidget& window)
{
    // className() includes the namespaces; the last section after "::" is the bare class, so
    // "zcps::shell::Frm_Backup" would give "Frm_Backup".
    const QString cls =
        QString::fromLatin1(window.metaObject()->className()).section(QStringLiteral("::"), -1);
    // The object name counts only if both names begin with "Frm_". A window whose object name was
    // not set that way is therefore still known by its class.
    return cls.startsWith(QLatin1String("Frm_")) && window.objectName().startsWith(QLatin1String("Frm_"))
               ? window.objectName()
               : cls;
}

} // namespace

// Each factory installed for the menus makes the window of its name, with the members the menus set.
TEST_P(OfficeWindowsTest, each_installed_factory_opens_the_window_of_its_name)
{
    ui::WindowFactories& factories = ui::WindowFactories::instance();
    // Starting empty makes sure that a factory found below was put there by installOfficeWindows.
    factories.clear();
    installOfficeWindows();

    // The windows that exist today; each later subsystem adds its row here.
    const QStringList expected{
        QStringLiteral("Frm_UserManage"),
        QStringLiteral("Frm_ZCPS_CodeManage"),
        QStringLiteral("Frm_Hzb_Syndic"),
        QStringLiteral("Frm_DepartmentManage"),
        QStringLiteral("Frm_QueryMain"),
        QStringLiteral("Frm_Backup"),
        QStringLiteral("Frm_Restore"),
        QStringLiteral("Frm_ZCPS_PersList"),
        QStringLiteral("Frm_Hzb_PersList"),
        QStringLiteral("Frm_ZCPY_PersList"),
        QStringLiteral("Frm_ZCPY_SetOrder"),
        QStringLiteral("Frm_ZCPS_SetSenate"),
        QStringLiteral("Frm_ZCPY_SetSenate"),
        QStringLiteral("Frm_ZCPS_ChooseSyndic"),
        QStringLiteral("Frm_ZCPY_ChooseSyndic"),
        QStringLiteral("Frm_ZCPS_AddBlackSign"),
        QStringLiteral("Frm_ZCPY_AddBlackSign"),
        QStringLiteral("Frm_ZCPS_SetSyndicPassWord"),
        QStringLiteral("Frm_ZCPY_SetSyndicPassWord"),
        QStringLiteral("Frm_ZCPS_SetSysInfo"),
        QStringLiteral("Frm_ZCPY_SetSysInfo"),
        QStringLiteral("Frm_DataIncept"),
        QStringLiteral("Frm_ZCPS_TJMain"),
        QStringLiteral("Frm_PS_Login"),
        QStringLiteral("Frm_ReceiveBS_Welcome"),
        QStringLiteral("Frm_UpdateTools"),
        QStringLiteral("Frm_DataSend"),
        QStringLiteral("Frm_DataInit"),
        QStringLiteral("Frm_ZCPS_ZCPS"),
        QStringLiteral("Frm_ZCPY_PYPS"),
        QStringLiteral("Frm_Data_RS"),
        QStringLiteral("Frm_ZCPY_TPData_RS"),
        QStringLiteral("Frm_ZCPS_EditPsResult"),
        QStringLiteral("Frm_ZCPY_EditPsResult"),
        QStringLiteral("Frm_ZCPS_PrintTicket"),
        QStringLiteral("Frm_ZCPS_PrintTickets"),
        QStringLiteral("Frm_ZCPY_PrintTicket"),
        QStringLiteral("Frm_ZCPS_Affiche"),
        QStringLiteral("Frm_ZCPY_Affiche"),
    };
    // The meeting consoles open on the current meeting only.
    for (const char* side : {"ZC", "PY"}) {
        // The loop value is the table prefix, giving ZC_Senate and PY_Senate. Both inserts use
        // senate id 1, so the system information row refers to a meeting that exists. This has to
        // be in place before the windows are created below.
        m_session.MainConnection.execute(
            QStringLiteral("INSERT INTO %1_Senate (SenateId, Ps_Year) VALUES (1, '2026')")
                .arg(QLatin1String(side)));
        m_session.MainConnection.execute(
            QStringLiteral("INSERT INTO %1_SysInformation (SenateID, StartState) VALUES (1, '0')")
                .arg(QLatin1String(side)));
    }
    // Jobs registered like windows: they run (here: their file dialog is cancelled) and make none.
    const QStringList jobs{QStringLiteral("Hzb_DataBakup"), QStringLiteral("Hzb_DataRestore")};
    for (const QString& name : expected + jobs)
        EXPECT_TRUE(factories.has(name)) << name.toStdString();

    // Counts opened menu items, not distinct windows, so a window reached from two menus counts
    // twice.
    int opened = 0;
    for (const MainWindowTable* table :
         {&MenuCommandTable::title(), &MenuCommandTable::merit(), &MenuCommandTable::units()}) {
        // A local copy of the buttons, to which the items of every menu are added, so that one
        // loop covers both and the shared table stays unchanged.
        QList<MenuItem> items = table->buttons;
        for (const Menu& menu : table->menus)
            items << menu.items;
        for (const MenuItem& item : items) {
            SCOPED_TRACE(item.name.toStdString());
            // Every visible item does something: a job, or a window that is there.
            if (item.command.target.isEmpty()) {
                // An item without a target is accepted only as a separator, a hidden item or one
                // that starts a job.
                EXPECT_TRUE(item.isSeparator() || item.hidden || item.command.job != Job::None);
                continue;
            }
            EXPECT_TRUE(item.hidden || factories.has(item.command.target))
                << item.command.target.toStdString();
            // A hidden item may name a target that has no factory, and then there is nothing to
            // create. A visible one has already been recorded as a failure above, and the walk
            // goes on to report the others.
            if (!factories.has(item.command.target))
                continue;
            if (jobs.contains(item.command.target)) {
                // The answer must be queued before create, because create itself runs the job and
                // its file dialog. No file stands for a cancelled dialog, and the job then returns
                // no window.
                m_ui.expectFile(std::nullopt);
                EXPECT_EQ(factories.create(item.command.target, m_session, item.command.members, nullptr),
                          nullptr);
                continue;
            }
            // The window is made without a parent, so the unique_ptr owns it and destroys it
            // before the next item is opened.
            std::unique_ptr<QWidget> window(
                factories.create(item.command.target, m_session, item.command.members, nullptr));
            // ASSERT stops the test here, since the next line dereferences the window.
            ASSERT_TRUE(window);
            EXPECT_EQ(windowName(*window), item.command.target);
            ++opened;
        }
    }
    // A lower bound, because of windows reached from several items. It guards against a walk that
    // passes merely because it opened little or nothing.
    EXPECT_GE(opened, int(expected.size()));
}

TEST_P(OfficeWindowsTest, each_work_mode_makes_its_main_window)
{
    const std::pair<startup::WorkMode, QString> modes[] = {
        {startup::WorkMode::Title, QStringLiteral("Frm_ZCPS_Main")},
        {startup::WorkMode::Merit, QStringLiteral("Frm_ZCPY_Main")},
        {startup::WorkMode::Units, QStringLiteral("Frm_Hzb_Main")}};
    for (const auto& [mode, name] : modes) {
        std::unique_ptr<QWidget> window(createMainWindow(m_session, mode));
        EXPECT_EQ(window->objectName(), name);
        // Not the same check as the one before: windowName returns the object name only for a
        // class that itself begins with "Frm_", so the class is tested too.
        EXPECT_EQ(windowName(*window), name);
    }
}

// Instantiates the suite; without it the TEST_P bodies above would not run.
ZCPS_ON_BOTH_ENGINES(OfficeWindowsTest);
