/*
 * Drives the statistics window with scripted dialogs: a table is chosen, a unit set, figures
 * counted, saved, reloaded and exported, while the title, cells, messages and database rows are
 * checked. Fixture tests start from their own database and freshly copied sheet templates. The
 * answer for a dialog is queued before the call that opens it, because the dialog runs inside that
 * call. The two plain tests near the end use no database: one makes the window through the
 * registry, the other checks the shipped templates against their data areas.
 */
#include "listtools/Frm_ZCPS_TJMain.h"
#include "listtools/Frm_ZCPS_TJSelectTable.h"
#include "listtools/QuerySchemes.h"
#include "report/ReportSheetView.h"
#include "report/XlsxExport.h"
#include "ScriptedUi.h"
#include "startup/Frm_CodeView.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>

using namespace zcps;
using namespace zcps::listtools;
using Call = test::ScriptedUi::Call;

namespace {

const QString kTable1 = QStringLiteral("高等学校、中专教师、中级职务评审统计表");
const QString kCounty = QStringLiteral("临朐县教育和体育局");

// Path of a template in the source resources, for tables 1 to 3. ZCPS_RESOURCES_DIR has to expand
// to a string literal, since it is joined to the next literal at compile time.
QString shipped(int table)
{
    return QStringLiteral(ZCPS_RESOURCES_DIR "/Cell/cell%1.sheet.json").arg(table);
}

class StatisticsWindowTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop as well,
        // before it builds a database.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        QDir(test::programFolder()).mkpath(QStringLiteral("Cell"));
        for (int t = 1; t <= 3; ++t) {
            const QString target = test::programFolder() + QStringLiteral("/Cell/cell%1.sheet.json").arg(t);
            // QFile::copy does not overwrite, so a file left by an earlier test has to go first.
            // Copying for each test also brings back cell2, which one test deletes.
            QFile::remove(target);
            // A failure here ends SetUp while m_window is still null; gtest then skips the test
            // body, so no test uses the null pointer.
            ASSERT_TRUE(QFile::copy(shipped(t), target));
        }
        m_window = std::make_unique<Frm_ZCPS_TJMain>(m_session);
    }

    // The chooser's answer: a double-click on table `key`, or closing it (empty key).
    void expectChooser(const QString& key = {})
    {
        // The lambda runs later, when the window opens its dialog, so it holds its own copy of
        // key. The reference cast throws std::bad_cast if a different dialog comes up.
        m_ui.expectDialog([key](QDialog& dialog) {
            auto& chooser = dynamic_cast<Frm_ZCPS_TJSelectTable&>(dialog);
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择报表"));
            EXPECT_EQ(chooser.Lvw->count(), 3);
            for (int i = 0; i < chooser.Lvw->count(); ++i) {
                // The empty key is meant to match no row: the script then selects nothing, and the
                // chooser's own result is passed on.
                if (chooser.Lvw->item(i)->data(Qt::UserRole).toString() == key)
                    chooser.Lvw->setCurrentRow(i);
            }
            chooser.Lvw_DblClick();
            return chooser.result();
        });
    }
    // Scripts the unit picker: the node with this key is clicked, or none for null, and the
    // picker's own result goes back. Only the pointer is kept until the dialog opens, so pass a
    // string literal.
    void expectUnit(const char* key)
    {
        m_ui.expectDialog([key](QDialog& dialog) {
            auto& picker = dynamic_cast<startup::Frm_CodeView&>(dialog);
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("单位"));
            if (key)
                picker.Tv1_NodeClick(picker.findNode(QString::fromLatin1(key)));
            return picker.result();
        });
    }
    // Stands in for the window system. sendEvent delivers the event at once, and processEvents
    // then runs whatever the window left queued, so the checks that follow see the settled state.
    void activate(QEvent::Type type = QEvent::WindowActivate)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(m_window.get(), &event);
        QCoreApplication::processEvents();
    }
    void toolbar(const char* key) { m_window->Toolbar1_ButtonClick(QString::fromLatin1(key)); }
    // Column first, then row, on sheet 0: cell(2, 8) is column 2 of row 8.
    QString cell(int col, int row) const { return m_window->Cell1->workbook().text(col, row, 0); }
    void expectLastMessage(const QString& text, const QString& title)
    {
        const Call last = m_ui.lastMessage();
        EXPECT_EQ(last.text, text);
        EXPECT_EQ(last.title, title);
    }

    // Members are destroyed from the last to the first, so the window goes before the scripted UI,
    // the session and the database it works with.
    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
    test::ScriptedUi m_ui;
    std::unique_ptr<Frm_ZCPS_TJMain> m_window;
};

} // namespace

TEST_P(StatisticsWindowTest, the_chooser_returns_only_when_the_user_comes_back)
{
    expectChooser();
    activate();
    EXPECT_FALSE(m_window->activated());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("报表统计"));
    EXPECT_EQ(m_ui.callsOf(Call::Kind::Dialog).size(), 1u);

    // The chooser closing activates the window again: no second chooser, so the window can close.
    activate();
    EXPECT_EQ(m_ui.callsOf(Call::Kind::Dialog).size(), 1u);

    // Back from another program: the chooser again.
    expectChooser(QStringLiteral("K1"));
    // The deactivation is what lets the chooser come back; the activation above had none before it
    // and brought no dialog.
    activate(QEvent::WindowDeactivate);
    activate();
    ASSERT_TRUE(m_window->activated());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("统计报表 — 【") + kTable1 + QStringLiteral("】"));
    EXPECT_EQ(m_window->TableID, QStringLiteral("1"));
    EXPECT_EQ(m_window->PersType, QStringLiteral("A001"));
    // First row, last row, first column, last column: rows 5 to 8 and columns 2 to 9, so 4 rows of
    // 8 figures.
    EXPECT_EQ(m_window->area(), (StatisticsArea{5, 8, 2, 9}));
}

// One long run whose steps depend on each other: Total fills the cells that Save writes, and the
// reload after Refresh reads what Save wrote.
TEST_P(StatisticsWindowTest, counts_saves_and_reloads_a_unit)
{
    expectChooser(QStringLiteral("K1"));
    m_window->Form_Activate();
    for (const char* key : {"Total", "Save"}) {
        toolbar(key);
        expectLastMessage(QStringLiteral("请先设置单位！"), QStringLiteral("统计"));
    }

    expectUnit("UN01");
    toolbar("Set");
    EXPECT_EQ(m_window->unitCode(), QStringLiteral("01"));
    EXPECT_EQ(m_window->windowTitle(),
              QStringLiteral("统计报表 — 【") + kTable1 + QStringLiteral("】— ") + kCounty);
    EXPECT_EQ(cell(2, 2), kCounty);

    toolbar("Total");
    expectLastMessage(QStringLiteral("统计完毕"), QStringLiteral("报表统计"));
    // The window is never shown here, so isVisible would be false in either case; isHidden tells
    // whether the bar itself was hidden again.
    EXPECT_TRUE(m_window->PBar->isHidden());
    EXPECT_TRUE(m_window->CoolBar1->isEnabled());
    EXPECT_EQ(cell(2, 8), QStringLiteral("3")); // 合计, 申报人数
    EXPECT_EQ(cell(9, 8), QStringLiteral("0"));
    EXPECT_EQ(cell(1, 8), QStringLiteral("合计"));

    toolbar("Save");
    expectLastMessage(QStringLiteral("保存成功！"), QStringLiteral("数据保存"));
    // Rows end in a semicolon and figures are split by commas, 8 for columns 2 to 9. The last row
    // adds up the three above: the first column gives 1+1+1=3, the second 1+0+1=2. One Save makes
    // one row, so the query needs no condition.
    EXPECT_EQ(
        m_session.MainConnection.scalar(QStringLiteral("select TableData from BB_TableData")).toString(),
        QStringLiteral("1,1,0,0,1,0,0,0;1,0,1,0,0,1,0,0;1,1,0,1,0,0,0,0;3,2,1,1,1,1,0,0;"));

    // Row labels hidden from the view menu stay hidden on a template opened again.
    QAction* rowLabels = m_window->findChild<QAction*>(QStringLiteral("mnu_Rowsign"));
    rowLabels->trigger();
    EXPECT_FALSE(rowLabels->isChecked());
    EXPECT_FALSE(m_window->Cell1->workbook().sheet(0)->showRowLabels);

    // Refresh: the bare template, no unit.
    toolbar("Refresh");
    EXPECT_FALSE(m_window->Cell1->workbook().sheet(0)->showRowLabels);
    EXPECT_TRUE(m_window->unitCode().isEmpty());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("统计报表 — 【") + kTable1 + QStringLiteral("】"));
    EXPECT_EQ(cell(2, 8), QString());
    EXPECT_EQ(cell(2, 2), QString());

    // The unit again: its saved values come back.
    expectUnit("UN01");
    toolbar("Set");
    // Refresh had emptied this cell, so the 3 can only come from the saved row.
    EXPECT_EQ(cell(2, 8), QStringLiteral("3"));

    // Zeros left blank, and shown again.
    QAction* zeros = m_window->findChild<QAction*>(QStringLiteral("mnu_ZeroShow"));
    // The toggle changes only what is shown: the 0 counted for column 9 is back after the second
    // trigger, with no new count.
    zeros->trigger();
    EXPECT_EQ(cell(9, 8), QString());
    zeros->trigger();
    EXPECT_EQ(cell(9, 8), QStringLiteral("0"));

    // Export through the file dialog; a cancelled dialog says nothing.
    const QString file = test::programFolder() + QStringLiteral("/统计表.xlsx");
    m_ui.expectFile(file);
    toolbar("Output");
    expectLastMessage(QStringLiteral("导出成功！"), QStringLiteral("提示"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_ui.callsOf(Call::Kind::File).back().file.filter, QStringLiteral("Excel文件(*.xlsx)|*.xlsx"));
    // The success message is still recorded; without clearing it, the check for no messages after
    // the cancelled dialog would fail.
    m_ui.clearCalls();
    m_ui.expectFile(std::nullopt);
    toolbar("Output");
    EXPECT_TRUE(m_ui.callsOf(Call::Kind::Message).empty());

    // No unit chosen in the picker clears the unit.
    expectUnit(nullptr);
    toolbar("Set");
    EXPECT_TRUE(m_window->unitCode().isEmpty());
    toolbar("Total");
    expectLastMessage(QStringLiteral("请先设置单位！"), QStringLiteral("统计"));
}

// Opening another table must carry the unit over and load that table's saved figures for it,
// without a new trip to the unit picker.
TEST_P(StatisticsWindowTest, a_new_table_keeps_the_unit_on_show)
{
    expectChooser(QStringLiteral("K1"));
    m_window->Form_Activate();
    expectUnit("UN01");
    toolbar("Set");
    // The row must exist before table 3 is opened. Its UnitName is 'x', yet the title and cell (2,
    // 2) still show kCounty, so the name does not come from the saved row.
    m_session.MainConnection.execute(
        QStringLiteral("insert into BB_TableData (TableID, id, UnitNo, UnitName, "
                       "TableData) values ('3', 1, '01', 'x', '4,5;7')"));

    expectChooser(QStringLiteral("K3"));
    toolbar("Open");
    EXPECT_EQ(m_window->TableID, QStringLiteral("3"));
    EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("】— ") + kCounty));
    EXPECT_EQ(cell(2, 2), kCounty);
    // The short saved text: what it has, 0 elsewhere, and a warning.
    expectLastMessage(QStringLiteral("保存的统计数据不完整，缺少的数据按0显示！"),
                      QStringLiteral("报表统计"));
    // "4,5;7" fills from row 5, column 2: 4 and 5 go to columns 2 and 3, 7 starts row 6, and
    // column 3 of row 6 has no figure left, so it shows 0.
    EXPECT_EQ(cell(3, 5), QStringLiteral("5"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("7"));
    EXPECT_EQ(cell(3, 6), QStringLiteral("0"));

    // Counting replaces the loaded figures; row 14 is the last row of table 3's area.
    toolbar("Total");
    EXPECT_EQ(cell(2, 14), QStringLiteral("3")); // 合计 of the primary and kindergarten seniors

    // The chooser closed without a choice keeps the table and the unit.
    expectChooser();
    toolbar("Open");
    EXPECT_EQ(m_window->TableID, QStringLiteral("3"));
    EXPECT_EQ(cell(2, 2), kCounty);
}

TEST_P(StatisticsWindowTest, a_missing_template_or_data_area_loads_no_table)
{
    QFile::remove(test::programFolder() + QStringLiteral("/Cell/cell2.sheet.json"));
    expectChooser(QStringLiteral("K2"));
    m_window->Form_Activate();
    EXPECT_FALSE(m_window->activated());
    const Call missing = m_ui.lastMessage();
    EXPECT_EQ(missing.text, QStringLiteral("缺少“统计报表”模板文件！"));
    EXPECT_EQ(missing.title, QStringLiteral("报表统计"));
    EXPECT_EQ(missing.icon, ui::Icon::Critical);
    // Counting or saving then names the missing template, not the table's data area.
    expectUnit("UN01");
    // The unit can be set with no table loaded, and has to be here: otherwise both buttons would
    // stop at the request for a unit.
    toolbar("Set");
    for (const char* key : {"Total", "Save"}) {
        // Cleared for each button, so that Save is not judged by the message Total left.
        m_ui.clearCalls();
        toolbar(key);
        EXPECT_EQ(m_ui.lastMessage().text,
                  QStringLiteral("-1\n缺少“统计报表”模板文件（统计表2），不能统计或保存！"))
            << key;
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示")) << key;
    }

    // This time the template is present but the table's row in BB_TableList is gone. The chooser
    // still offers three entries, which expectChooser checks.
    m_session.MainConnection.execute(QStringLiteral("delete from BB_TableList where Tableid = 1"));
    expectChooser(QStringLiteral("K1"));
    toolbar("Open");
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    expectUnit("UN01");
    toolbar("Set");
    m_ui.clearCalls();
    for (const char* key : {"Total", "Save"}) {
        toolbar(key);
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示")) << key;
    }
    // The refused saves must not have written a row.
    EXPECT_EQ(m_session.MainConnection.scalar(QStringLiteral("select count(*) from BB_TableData")).toInt(),
              0);
}

// The session's connection is never opened here, so making the window and its first title must
// work without a database. No parent is given, hence the unique_ptr owns the window.
TEST(StatisticsWindows, the_registry_makes_the_statistics_window)
{
    ui::WindowFactories factories;
    registerListToolWindows(factories);
    Session session;
    std::unique_ptr<QWidget> window(
        factories.create(QStringLiteral("Frm_ZCPS_TJMain"), session, {}, nullptr));
    ASSERT_NE(dynamic_cast<Frm_ZCPS_TJMain*>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("报表统计"));
}

// Each shipped template holds one unit placeholder and its table's data area: free cells under
// fixed headings, the data area ending on the sheet's last row.
TEST(StatisticsTemplates, hold_the_placeholder_and_the_data_area)
{
    // Entry t - 1 belongs to table t; the first one equals the area the window reports for K1.
    const StatisticsArea areas[] = {{5, 8, 2, 9}, {5, 17, 2, 10}, {5, 14, 2, 9}};
    for (int t = 1; t <= 3; ++t) {
        report::ReportWorkbook book;
        ASSERT_EQ(book.open(shipped(t)), 1) << t;
        const StatisticsArea& area = areas[t - 1];
        int placeholders = 0;
        // Row 0 and column 0 are part of the counts but hold no content checked here, so the last
        // usable row is rowCount - 1: table 1 has a count of 9 and ends on row 8.
        for (int r = 1; r < book.rowCount(0); ++r) {
            for (int c = 1; c < book.columnCount(0); ++c) {
                // The comparison adds 1 or 0, so a second placeholder anywhere on the sheet also
                // fails the check for exactly one.
                placeholders += book.annotation(c, r, 0) == QStringLiteral("[单位名称]");
                const bool inArea =
                    r >= area.rowBegin && r <= area.rowEnd && c >= area.colBegin && c <= area.colEnd;
                if (inArea) {
                    EXPECT_EQ(book.cellTest(c, r, 0), 0) << t << ":" << c << "," << r;
                }
            }
            // Column 1 needs text in each row except 2 and 4, which may be empty.
            EXPECT_FALSE(book.text(1, r, 0).isEmpty() && r != 2 && r != 4) << t << ": row " << r;
        }
        EXPECT_EQ(placeholders, 1) << t;
        EXPECT_EQ(book.rowCount(0) - 1, area.rowEnd) << t;
        EXPECT_EQ(book.columnCount(0) - 1, area.colEnd) << t;
        EXPECT_EQ(book.text(1, area.rowEnd, 0), QStringLiteral("合计")) << t;
    }
}

ZCPS_ON_BOTH_ENGINES(StatisticsWindowTest);
