/*
 * Opens the list tools the way their callers do, through a window factory asked by name and
 * through the object lists::listTools() returns, and checks what each dialog received. A callback
 * is queued on the scripted UI before each opening; it inspects the dialog while it is up and
 * returns the result that ends it. The tools, the query handler and the session are process-wide,
 * so the fixture opens the session's connection before each test and puts all of them back
 * afterwards.
 */
#include "listtools/PersonListTools.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_Hzb_PersList.h"
#include "listtools/Frm_Hmc.h"
#include "listtools/Frm_Hzb_UpdateBatch.h"
#include "listtools/Frm_Hzb_ZBTz.h"
#include "listtools/Frm_QueryMain.h"
#include "listtools/QuerySchemes.h"
#include "report/ReportSheetView.h"
#include "report/ReportWorkbook.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zcps;

namespace {

// The unit-summary main window opens the scheme list by name, on the program's own session; a
// scheme it runs comes up in a new unit-summary person list.
class PersonListToolsTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be asked
        // for here before a database is created.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        // The code under test reads the session's own connection, which is pointed at the database
        // just created, so rows inserted through it are the ones the tools see.
        Session::instance().MainConnection.open(m_db->dataSource(), m_db->dbName());
    }
    void TearDown() override
    {
        // The connection closes while the database object still exists, as m_db is destroyed only
        // with the fixture. GoogleTest also calls TearDown after a skipped SetUp, so this runs
        // even when nothing was opened.
        Session::instance().MainConnection.close();
        Session::instance().MeritOrderClause.clear();
        // Installed tools and the query handler would otherwise stay in place for the next test in
        // the same process.
        lists::setListTools(nullptr);
        listtools::setUnitSummaryQueryHandler({});
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

// The main window's scheme list may hold the schemes of any person type: a run opens the list of
// the scheme's own type.
TEST_P(PersonListToolsTest, a_scheme_run_from_the_main_window_opens_the_list_of_the_schemes_type)
{
    test::ScriptedUi ui;
    ui::WindowFactories factories;
    listtools::registerListToolWindows(factories);
    // Registering the windows also installs the list tools; no separate install call is made in
    // this test.
    EXPECT_NE(dynamic_cast<listtools::PersonListTools*>(&lists::listTools()), nullptr);

    // A judges' scheme beside the demo's title and merit ones.
    db::Connection& db = Session::instance().MainConnection;
    test::insertRow(db, QStringLiteral("Cx_Main"),
                    {{"MainId", QStringLiteral("0003")},
                     {"Name", QStringLiteral("女评委")},
                     {"TypeID", QStringLiteral("A003")},
                     {"QuerySql", QStringLiteral("Select Distinct(A001A003.A0100) from A001A003 Where "
                                                 "A001A003.A0107 = '2'")},
                     {"LogicExpress", QStringLiteral("1")}});
    // The item belongs to the scheme through MainId, and its id 1 is the number that LogicExpress
    // "1" refers to. It holds both the text shown, 女, and the code compared, 2.
    test::insertRow(db, QStringLiteral("Cx_Item"),
                    {{"MainId", QStringLiteral("0003")},
                     {"id", 1},
                     {"TableName", QStringLiteral("A001A003")},
                     {"FieldName", QStringLiteral("A0107")},
                     {"fieldDes", QStringLiteral("性别")},
                     {"Operation", QStringLiteral("=")},
                     {"ViewValue", QStringLiteral("女")},
                     {"FieldValue", QStringLiteral("2")},
                     {"FieldCode", QStringLiteral("AX")},
                     {"FieldType", QStringLiteral("VARCHAR")},
                     {"personType", QStringLiteral("A003")},
                     {"SQLCondition", QStringLiteral("A001A003.A0107 = '2'")}});

    // One case for each person type. The names are compared as a list, so their order counts as
    // well as their presence.
    const struct
    {
        const char* type;
        const char* scheme;
        const char* window;
        QString condition;
        QStringList names;
    } cases[] = {
        {"A001",
         "0001",
         "Frm_ZCPS_PersList",
         QStringLiteral("女教师年度考核优秀"),
         {QStringLiteral("刘晓燕")}},
        {"A002",
         "0002",
         "Frm_Hzb_PersList",
         QStringLiteral("周姓或郑姓女教师"),
         {QStringLiteral("周海燕"), QStringLiteral("郑丽娟")}},
        {"A003",
         "0003",
         "Frm_Hzb_PersList",
         QStringLiteral("女评委"),
         {QStringLiteral("黄玉梅"), QStringLiteral("朱红霞"), QStringLiteral("李秀英"),
          QStringLiteral("刘春梅"), QStringLiteral("赵淑芬")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QStringList shown;
        QString condition;
        // The callback is queued before the scheme runs because the dialog comes up as a
        // consequence of the run. It writes into shown and condition by reference, and both are
        // fresh in each round of the loop.
        ui.expectDialog([&](QDialog& dialog) {
            // A cast to a reference throws on a wrong dialog type, so the lines below never work
            // on a null pointer.
            auto& list = dynamic_cast<lists::Frm_PersList&>(dialog);
            QApplication::processEvents(); // the result follows the list's load
            EXPECT_EQ(list.objectName(), QLatin1String(c.window));
            EXPECT_EQ(list.CurrentTypeID(), QLatin1String(c.type));
            // The pointer form of the cast lets a list of another class pass without this check,
            // as the field is read only from the unit-summary class.
            if (auto* unitSummary = dynamic_cast<lists::Frm_Hzb_PersList*>(&list)) {
                EXPECT_EQ(unitSummary->UFormShowStatue, 3);
            }
            // Tabs count from 0, so this is the second one; the rows of the grid read next count
            // from 1.
            EXPECT_EQ(list.SSTab->currentIndex(), 1);
            for (int row = 1; row <= list.FpSpQuery->maxRows(); ++row)
                shown << list.FpSpQuery->text(2, row);
            condition = list.txtCondition->text();
            return int(QDialog::Rejected);
        });
        QWidget* window = factories.create(QStringLiteral("Frm_QueryMain"), Session::instance(),
                                           {{QStringLiteral("UTypeid"), QLatin1String(c.type)}}, nullptr);
        auto* schemes = dynamic_cast<listtools::Frm_QueryMain*>(window);
        ASSERT_NE(schemes, nullptr);
        schemes->show();
        QTreeWidgetItem* item = schemes->findScheme(QLatin1String(c.scheme));
        ASSERT_NE(item, nullptr);
        schemes->LvwQuery->setCurrentItem(item);
        item->setSelected(true);
        schemes->runCommand(QStringLiteral("Run"));
        // The list may open only once events are processed, so the loop waits in steps of 10 ms,
        // 200 ms at most, and stops as soon as names arrive. A run that finds nobody uses the full
        // wait and then fails on the comparison of names.
        for (int i = 0; i < 20 && shown.isEmpty(); ++i)
            QTest::qWait(10);
        EXPECT_EQ(shown, c.names);
        EXPECT_EQ(condition, c.condition);
        EXPECT_FALSE(ui.messageTexts().contains(QStringLiteral("没有符合条件的记录！")));
    }
}

// Each tool opens with what the list handed it: the roster filled from its template, the batch
// update on its unit, the column chooser on the list's type.
TEST_P(PersonListToolsTest, the_tools_open_with_the_members_the_list_sets)
{
    test::ScriptedUi ui;
    listtools::installPersonListTools();
    lists::ListTools& tools = lists::listTools();
    Session& session = Session::instance();

    // Declared outside the callback so that the row count can be checked after the dialog has
    // gone.
    int rows = 0;
    ui.expectDialog([&](QDialog& dialog) {
        auto& roster = dynamic_cast<listtools::Frm_Hmc&>(dialog);
        EXPECT_EQ(roster.windowTitle(), QStringLiteral("花名册"));
        rows = roster.Cell1->workbook().rowCount(0);
        return int(QDialog::Rejected);
    });
    lists::RosterRequest roster;
    roster.DwNo = QStringLiteral("0101");
    roster.DwDescription = QStringLiteral("临朐县第一中学");
    roster.TypeID = QStringLiteral("A003");
    roster.CellFileName = QStringLiteral(ZCPS_RESOURCES_DIR "/Cell/评委推荐一览表.sheet.json");
    tools.openRoster(session, roster, nullptr);
    EXPECT_GT(rows, 4); // heading rows and the unit's judges
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    // Each expectation is queued just before the call that opens its dialog, so the casts also
    // check that the right tool came up.
    ui.expectDialog([&](QDialog& dialog) {
        auto& update = dynamic_cast<listtools::Frm_Hzb_UpdateBatch&>(dialog);
        EXPECT_EQ(update.pDepCode, QStringLiteral("0101"));
        // The unit name in the text comes from pDepName, 一中, while pDepCode carries the code 0101.
        EXPECT_EQ(update.CmbBound->currentText(), QStringLiteral("当前范围【一中】单位"));
        EXPECT_EQ(update.UnitTableName, QStringLiteral("sr_Py_Department"));
        return int(QDialog::Rejected);
    });
    lists::UpdateBatchRequest update;
    update.pTypeID = QStringLiteral("A002");
    update.pDepCode = QStringLiteral("0101");
    update.pDepName = QStringLiteral("一中");
    update.UnitTableName = QStringLiteral("sr_Py_Department");
    tools.openUpdateBatch(session, update, nullptr);

    ui.expectDialog([&](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<listtools::Frm_Hzb_ZBTz&>(dialog).UTypeid, QStringLiteral("A001"));
        return int(QDialog::Rejected);
    });
    // The type differs from A003 and A002 used above, so a type left over from an earlier request
    // would show.
    tools.openFieldAdjustment(session, QStringLiteral("A001"), nullptr);
    // The checks inside a callback run only if its dialog opens. Counting three dialogs keeps a
    // tool that opened nothing from passing unnoticed.
    EXPECT_EQ(ui.callsOf(test::ScriptedUi::Call::Kind::Dialog).size(), 3u);
}

ZCPS_ON_BOTH_ENGINES(PersonListToolsTest);

} // namespace
