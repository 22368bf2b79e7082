/*
 * Drives the scheme list, Frm_QueryMain, and the scheme editor, Frm_QueryItem, the way a user
 * would and checks the windows, the messages and the database afterwards. ScriptedUi stands in for
 * the user: handlers and answers are queued before the action that opens a dialog or asks a
 * question, and the calls are recorded for later checks. openQuerySchemes shows the list and
 * passes the name and bound query of a scheme that is run to a callback. The demo data holds
 * scheme 0001 for type A001 and 0002 for A002.
 */
#include "grid/SpreadGrid.h"
#include "listtools/Frm_QueryItem.h"
#include "listtools/Frm_QueryMain.h"
#include "listtools/QuerySchemes.h"
#include "listtools/QuerySchemeStore.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zcps;
using namespace zcps::listtools;
using test::ScriptedUi;
using Kind = ScriptedUi::Call::Kind;

namespace {

// The A0100 value of a person in the demo data whom scheme 0001 must find.
const QString kLiuXiaoyan = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

class QuerySchemeWindowsTest : public test::EngineTest
{
protected:
    // The session gets its own connection to the test database. Its login name ends up as the
    // creator of schemes saved here, which tells them from the demo schemes of ADMIN.
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        m_session.LoginUserName = QStringLiteral("OFFICE");
    }

    // Runs the query with its values and returns the first column, the person ids, sorted so that
    // the engine's row order does not matter.
    QStringList ids(const db::BoundQuery& query)
    {
        QStringList list;
        for (const QVariantList& row : test::allRows(m_session.MainConnection, query.sql, query.values))
            list.append(row.at(0).toString());
        list.sort();
        return list;
    }
    int count(const QString& sql) { return m_session.MainConnection.scalar(sql).toInt(); }

    // A failed ASSERT only leaves this helper, not the calling test. The item is made both current
    // and selected, so it does not matter which of the two a command looks at.
    static void select(Frm_QueryMain& list, const char* mainId)
    {
        QTreeWidgetItem* item = list.findScheme(QString::fromLatin1(mainId));
        ASSERT_NE(item, nullptr) << mainId;
        list.LvwQuery->setCurrentItem(item);
        item->setSelected(true);
    }
    static QStringList names(Frm_QueryMain& list)
    {
        QStringList texts;
        for (int i = 0; i < list.LvwQuery->topLevelItemCount(); ++i)
            texts.append(list.LvwQuery->topLevelItem(i)->text(0));
        return texts;
    }
    // Works like a click on the row's field button and a double click in the tree. The button must
    // come first: the double click passes only the node, so the editor knows the row from the
    // button. Keys are table and field, as in A001A001:A0101.
    static void pickField(Frm_QueryItem& editor, int row, const char* key)
    {
        editor.fieldButton(row);
        QTreeWidgetItem* node = editor.findNode(editor.FieldTv, QString::fromLatin1(key));
        ASSERT_NE(node, nullptr) << key;
        editor.FieldTv_DblClick(node);
    }
    // The same two steps for a coded value; nodes in this tree have the code with a K in front as
    // their key, K01 for code 01.
    static void pickValue(Frm_QueryItem& editor, int row, const char* code)
    {
        editor.valueButton(row);
        QTreeWidgetItem* node =
            editor.findNode(editor.ValueTv, QStringLiteral("K") + QString::fromLatin1(code));
        ASSERT_NE(node, nullptr) << code;
        editor.ValueTv_DblClick(node);
    }

    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
};

} // namespace

TEST_P(QuerySchemeWindowsTest, run_lists_the_types_schemes_and_hands_on_their_persons)
{
    ScriptedUi ui;
    // Queued before openQuerySchemes, which does not return until the dialog is done. The handler
    // plays the user while the list is open, and its return value is the dialog's result.
    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("综合查询"));
        EXPECT_EQ(names(list), QStringList{QStringLiteral("女教师年度考核优秀")});
        EXPECT_EQ(list.LvwQuery->topLevelItem(0)->text(1), QStringLiteral("2026年09月01日"));
        EXPECT_EQ(list.LvwQuery->topLevelItem(0)->text(2), QStringLiteral("ADMIN"));
        list.runCommand(QStringLiteral("Run")); // nothing selected: nothing happens
        EXPECT_TRUE(list.isVisible());
        select(list, "0001");
        list.runCommand(QStringLiteral("Run"));
        // A successful run closes the list by itself; no Exit is needed.
        EXPECT_FALSE(list.isVisible());
        return QDialog::Accepted;
    });
    int calls = 0;
    // The callback comes once, with the scheme's name and a query that can be run as it stands.
    openQuerySchemes(m_session, QStringLiteral("A001"),
                     [&](const QString& name, const db::BoundQuery& query) {
                         ++calls;
                         EXPECT_EQ(name, QStringLiteral("女教师年度考核优秀"));
                         EXPECT_TRUE(ids(query).contains(kLiuXiaoyan));
                     });
    EXPECT_EQ(calls, 1);

    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        EXPECT_EQ(names(list), QStringList{QStringLiteral("周姓或郑姓女教师")});
        select(list, "0002");
        list.runCommand(QStringLiteral("Run"));
        return QDialog::Accepted;
    });
    // Type A002 lists and runs only its own scheme, so the person type passed in decides what is
    // offered.
    openQuerySchemes(m_session, QStringLiteral("A002"), [&](const QString&, const db::BoundQuery& query) {
        EXPECT_EQ(ids(query).size(), 2);
        ++calls;
    });
    EXPECT_EQ(calls, 2);
}

// Two separate refusals. Scheme 0001 loses its stored text but its rows remain valid; scheme 0002
// keeps its text, but its second row names a field the catalog does not have. The second case
// shows that running compiles the rows again instead of relying on the stored text.
TEST_P(QuerySchemeWindowsTest, run_refuses_a_scheme_without_query_text_or_with_rows_that_no_longer_compile)
{
    m_session.MainConnection.execute(QStringLiteral("UPDATE Cx_Main SET QuerySql='' WHERE MainId='0001'"));
    m_session.MainConnection.execute(
        QStringLiteral("UPDATE Cx_Item SET FieldName='X9999' WHERE MainId='0002' AND id=2"));
    ScriptedUi ui;
    for (const char* type : {"A001", "A002"}) {
        ui.expectDialog([&](QDialog& d) {
            auto& list = dynamic_cast<Frm_QueryMain&>(d);
            select(list, list.UTypeid == QLatin1String("A001") ? "0001" : "0002");
            list.runCommand(QStringLiteral("Run"));
            // After a refusal the list stays open, so the handler has to leave it through Exit.
            EXPECT_TRUE(list.isVisible());
            list.runCommand(QStringLiteral("Exit"));
            return QDialog::Rejected;
        });
        openQuerySchemes(m_session, QString::fromLatin1(type),
                         [&](const QString&, const db::BoundQuery&) { ADD_FAILURE() << "nothing runs"; });
    }
    const auto messages = ui.callsOf(Kind::Message);
    // ASSERT, because the lines below read both entries by index.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.at(0).text, QStringLiteral("数据错误：未发现查询条件，请与系统管理员联系！"));
    EXPECT_EQ(messages.at(0).title, QStringLiteral("执行查询"));
    EXPECT_EQ(messages.at(0).icon, ui::Icon::Critical);
    EXPECT_EQ(messages.at(1).text, QStringLiteral("第2行出现语法错误！"));
    EXPECT_EQ(messages.at(1).title, QStringLiteral("行条件校验"));
}

TEST_P(QuerySchemeWindowsTest, create_builds_rows_saves_once_and_the_list_comes_back_with_it)
{
    ScriptedUi ui;
    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        // Nested inside the list's handler, and queued before the Create command further down,
        // which opens the editor and returns only when it is closed.
        ui.expectDialog([&](QDialog& e) {
            auto& editor = dynamic_cast<Frm_QueryItem&>(e);
            EXPECT_FALSE(list.isVisible()); // the list steps aside while the editor is open
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("查询方案"));
            EXPECT_TRUE(editor.TDBGrid->isColumnHidden(Frm_QueryItem::ColTableName));
            pickField(editor, 1, "A001A001:A0101");
            // A newly picked field starts with the equals operator.
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColOperation, 1), QStringLiteral("等于"));
            editor.chooseOperator(1, QStringLiteral("LLike"));
            // The answer must be waiting before typeValue, which asks during the call. Yes turns
            // the quote into ‘ and No drops it; the blanks around the typed text are removed as
            // well.
            ui.expectMessage(ui::Button::Yes);
            editor.typeValue(1, QStringLiteral(" 刘'晓 "));
            EXPECT_EQ(ui.lastMessage().text,
                      QStringLiteral("在输入的值中不允许存在字符'，是否替换成‘符号(Y/N)?"));
            EXPECT_EQ(ui.lastMessage().title, QStringLiteral("复合查询"));
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 1), QStringLiteral("刘‘晓"));
            ui.expectMessage(ui::Button::No);
            editor.typeValue(1, QStringLiteral("刘'晓"));
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 1), QStringLiteral("刘晓"));

            pickField(editor, 2, "A025A001:A2520");
            // A coded field cannot be typed into, only picked from the tree. The pick fills two
            // columns: the text 优秀 for the user and the code 01 for the query.
            EXPECT_TRUE(editor.valueColumnLocked());
            EXPECT_TRUE(editor.valueColumnHasButton());
            pickValue(editor, 2, "01");
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 2), QStringLiteral("优秀"));
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColFieldValue, 2), QStringLiteral("01"));

            pickField(editor, 3, "A001A001:A0111");
            // Each added row is joined to the expression with *, hence 1*2*3 after the third
            // field.
            EXPECT_EQ(editor.txtExpression->text(), QStringLiteral("1*2*3"));
            editor.deleteRow(3);
            // Typed with blanks on purpose; the saved expression is checked further down to be
            // 1*2.
            editor.txtExpression->setText(QStringLiteral("1 * 2"));

            editor.cmdExpression->click();
            EXPECT_EQ(ui.lastMessage().text, QStringLiteral("表达式检测正确！"));

            // A name of blanks only ends the save without writing, so the two demo schemes are
            // still all there is.
            ui.expectInput(QStringLiteral("  "));
            editor.SupBtnSave->click();
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Main")), 2);
            // The first round creates scheme 0003 and the second must replace it, because the
            // editor keeps the id it was given. The final count of three schemes would be four
            // otherwise.
            for (int i = 0; i < 2; ++i) {
                ui.expectInput(QStringLiteral("  刘姓优秀  "));
                editor.SupBtnSave->click();
                EXPECT_EQ(ui.lastMessage().text, QStringLiteral("保存完毕！"));
                EXPECT_EQ(ui.lastMessage().title, QStringLiteral("保存方案"));
            }
            // The second prompt offers the name as it was saved, without the blanks typed around
            // it.
            EXPECT_EQ(ui.callsOf(Kind::Input).back().defaultText, QStringLiteral("刘姓优秀"));
            editor.SupBtnReturn->click();
            return QDialog::Rejected;
        });
        list.runCommand(QStringLiteral("Create"));
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(list.UCurState, QStringLiteral("Create"));
        // The list was read again after the editor closed, so it shows the new scheme.
        EXPECT_EQ(names(list),
                  (QStringList{QStringLiteral("女教师年度考核优秀"), QStringLiteral("刘姓优秀")}));
        list.runCommand(QStringLiteral("Exit"));
        return QDialog::Rejected;
    });
    // No callback is given, because the list is left through Exit and nothing runs.
    openQuerySchemes(m_session, QStringLiteral("A001"), {});

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Main")), 3);
    const auto rows = test::allRows(
        m_session.MainConnection,
        QStringLiteral("SELECT Name, LogicExpress, Cr_User, QuerySql FROM Cx_Main WHERE MainId='0003'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("刘姓优秀"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("1*2"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("OFFICE"));
    // The pattern comes from the last value typed, 刘晓, and LLike puts the percent sign after it
    // only. A025A001 is joined for row 2.
    EXPECT_EQ(rows[0][3].toString(),
              QStringLiteral("Select Distinct(A001A001.A0100) from ( A001A001 Inner Join A025A001 on "
                             "A001A001.A0100=A025A001.A0100)   Where  A001A001.A0101 Like  '刘晓%'  And "
                             "A025A001.A2520 = '01'"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Item WHERE MainId='0003'")), 2);
}

TEST_P(QuerySchemeWindowsTest, edit_keeps_the_id_and_its_query_runs_under_the_schemes_name)
{
    ScriptedUi ui;
    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        select(list, "0001");
        ui.expectDialog([&](QDialog& e) {
            auto& editor = dynamic_cast<Frm_QueryItem&>(e);
            EXPECT_FALSE(list.isVisible());
            EXPECT_EQ(editor.txtExpression->text(), QStringLiteral("1*2"));
            EXPECT_EQ(editor.rowCount(), 2);
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 2), QStringLiteral("优秀"));
            // Picking the same field keeps the value; the operator goes back to "=".
            editor.chooseOperator(2, QStringLiteral("<>"));
            // Changing the operator empties the value of this coded row, which is why code 02 is
            // picked anew.
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 2), QString());
            pickValue(editor, 2, "02");
            pickField(editor, 2, "A025A001:A2520");
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColOperation, 2), QStringLiteral("等于"));
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColFieldValue, 2), QStringLiteral("02"));
            // "Is Null" empties the value and locks the column.
            editor.chooseOperator(1, QStringLiteral("Is Null"));
            EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 1), QString());
            EXPECT_TRUE(editor.valueColumnLocked());
            editor.chooseOperator(1, QStringLiteral("="));
            // Switching away from Is Null does not bring the old value back, so it is picked
            // again; 2 and 02 are the values the callback expects.
            pickValue(editor, 1, "2");

            ui.expectInput(QStringLiteral("女教师年度考核合格"));
            editor.SupBtnSave->click();
            // The prompt for an existing scheme starts with its current name.
            EXPECT_EQ(ui.callsOf(Kind::Input).back().defaultText, QStringLiteral("女教师年度考核优秀"));
            // Runs the edited scheme: the editor closes, the list goes to state Exec, and the
            // callback gets the query under the new name.
            editor.SupBtnExc->click();
            return QDialog::Accepted;
        });
        list.runCommand(QStringLiteral("Edit"));
        EXPECT_EQ(list.UCurState, QStringLiteral("Exec"));
        return QDialog::Accepted;
    });
    int calls = 0;
    openQuerySchemes(m_session, QStringLiteral("A001"),
                     [&](const QString& name, const db::BoundQuery& query) {
                         ++calls;
                         EXPECT_EQ(name, QStringLiteral("女教师年度考核合格"));
                         EXPECT_EQ(query.values, (QVariantList{QStringLiteral("2"), QStringLiteral("02")}));
                     });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT count(*) FROM Cx_Main WHERE MainId='0001' AND Name='女教师年度考核合格'")),
              1);
    // Still two schemes, so the edit replaced 0001 and added none.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Main")), 2);
}

// Differs from Create, after which the list comes back: leaving an edit without running it closes
// the list too, and the callback must stay silent.
TEST_P(QuerySchemeWindowsTest, an_edit_returning_without_running_closes_the_list)
{
    ScriptedUi ui;
    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        select(list, "0001");
        ui.expectDialog([&](QDialog& e) {
            e.findChild<QPushButton*>(QStringLiteral("SupBtnReturn"))->click();
            return QDialog::Rejected;
        });
        list.runCommand(QStringLiteral("Edit"));
        EXPECT_FALSE(list.isVisible());
        return QDialog::Rejected;
    });
    openQuerySchemes(m_session, QStringLiteral("A001"),
                     [](const QString&, const db::BoundQuery&) { ADD_FAILURE(); });
}

// Uses the editor without showing it. State 2 opens the scheme named by UMainID, and these members
// have to be set before Form_Load, which reads them.
TEST_P(QuerySchemeWindowsTest, a_save_over_another_offices_change_is_refused_and_shows_theirs)
{
    Frm_QueryItem editor(m_session);
    editor.UState = QStringLiteral("2");
    editor.UMainID = QStringLiteral("0001");
    editor.UTypeid = QStringLiteral("A001");
    editor.Form_Load();
    ASSERT_EQ(editor.rowCount(), 2);

    // Meanwhile another office keeps only the first row of the scheme.
    auto other = m_db->openAnother();
    QuerySchemeStore there(*other);
    SchemeHead theirs = *there.head(QStringLiteral("0001"));
    theirs.LogicExpress = QStringLiteral("1");
    // Saved without a state, so it is not compared with anything and goes through. Expression and
    // rows are cut down together, since 1*2 would point at a row that is gone.
    there.save(theirs, there.rows(QStringLiteral("0001")).mid(0, 1));

    ScriptedUi ui;
    editor.txtExpression->setText(QStringLiteral("1+2"));
    ui.expectInput(QStringLiteral("我的方案"));
    editor.SupBtnSave->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("查询方案已被其他用户修改，本次修改未保存！"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(there.head(QStringLiteral("0001"))->Name, QStringLiteral("女教师年度考核优秀"));
    EXPECT_EQ(there.rows(QStringLiteral("0001")).size(), 1);
    // The editor now shows their scheme, and saving that goes through.
    EXPECT_EQ(editor.txtExpression->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.rowCount(), 1);
    ui.expectInput(QStringLiteral("我的方案"));
    editor.SupBtnSave->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("保存完毕！"));
    EXPECT_EQ(there.head(QStringLiteral("0001"))->Name, QStringLiteral("我的方案"));
}

// State 1 starts a new, empty scheme. Typing a bad date brings a warning but the value stays in
// its row, so the check has to be made again when the query is composed.
TEST_P(QuerySchemeWindowsTest, dates_are_checked_when_stored_and_again_when_composed)
{
    Frm_QueryItem editor(m_session);
    editor.UState = QStringLiteral("1");
    editor.UTypeid = QStringLiteral("A001");
    editor.Form_Load();
    ScriptedUi ui;
    pickField(editor, 1, "A001A001:A0111");
    editor.typeValue(1, QStringLiteral("1992.01.05"));
    EXPECT_TRUE(ui.callsOf(Kind::Message).empty());
    EXPECT_EQ(editor.TDBGrid->text(Frm_QueryItem::ColViewValue, 1), QStringLiteral("1992.01.05"));
    editor.typeValue(1, QStringLiteral("1992-13-05"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("日期格式不正确，请正确输入日期信息，如“1992-01-05”"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("日期格式错误"));
    pickField(editor, 2, "A001A001:A0141");
    // A DATETIME6 field takes a year and a month, and the warning gives a month as its example; a
    // one-digit month is not accepted here.
    editor.typeValue(2, QStringLiteral("1992-1"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("日期格式不正确，请正确输入日期信息，如“1992-01”"));

    editor.SupBtnExc->click();
    // Row 2 holds a bad date as well, but the first faulty row is the one reported, and nothing is
    // left to run.
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("第1行日期值格式不正确，如“1996-06-05”。"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("条件错误"));
    EXPECT_FALSE(editor.executedQuery().has_value());
    editor.txtExpression->setText(QStringLiteral("(1+2"));
    editor.cmdExpression->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("在第1个字符处出现语法错误！"));

    // The value column locked by "Is Null" on one row opens again on a row that takes a value.
    editor.TDBGrid->setActiveCell(Frm_QueryItem::ColOperation, 1);
    editor.chooseOperator(1, QStringLiteral("Is Null"));
    EXPECT_TRUE(editor.valueColumnLocked());
    editor.TDBGrid->setActiveCell(Frm_QueryItem::ColViewValue, 2);
    EXPECT_FALSE(editor.valueColumnLocked());
}

// The question names the scheme. No leaves it in the list; Yes removes it and its rows.
TEST_P(QuerySchemeWindowsTest, delete_asks_and_removes_the_scheme_with_its_rows)
{
    ScriptedUi ui;
    ui.expectDialog([&](QDialog& d) {
        auto& list = dynamic_cast<Frm_QueryMain&>(d);
        select(list, "0001");
        ui.expectMessage(ui::Button::No);
        list.runCommand(QStringLiteral("Del"));
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("真得要删除【女教师年度考核优秀】查询方案吗？"));
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Question);
        EXPECT_EQ(names(list).size(), 1);
        ui.expectMessage(ui::Button::Yes);
        list.runCommand(QStringLiteral("Del"));
        EXPECT_TRUE(names(list).isEmpty());
        list.runCommand(QStringLiteral("Edit")); // nothing selected: nothing happens
        list.runCommand(QStringLiteral("Exit"));
        return QDialog::Rejected;
    });
    openQuerySchemes(m_session, QStringLiteral("A001"), {});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Item WHERE MainId='0001'")), 0);
    // The three rows left belong to the other scheme, so the delete was limited to its own id.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cx_Item")), 3);
}

// Opened by its name, without a person type given, the list falls back to A001.
TEST_P(QuerySchemeWindowsTest, the_registered_window_opens_the_title_sides_schemes)
{
    ui::WindowFactories factories;
    registerListToolWindows(factories);
    ASSERT_TRUE(factories.has(QStringLiteral("Frm_QueryMain")));
    QWidget* window = factories.create(QStringLiteral("Frm_QueryMain"), m_session, {}, nullptr);
    auto* list = dynamic_cast<Frm_QueryMain*>(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->UTypeid, QStringLiteral("A001"));
    // Created without a parent, so nothing else deletes the window.
    delete window;
}

ZCPS_ON_BOTH_ENGINES(QuerySchemeWindowsTest);
