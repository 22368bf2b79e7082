/*
 * Tests setting one field to one value for many persons, first in BatchUpdater and then through
 * its dialog. checkValue turns typed text or a picked code into the value to store or a refusal,
 * and needs no database. The updater then writes that value to the rows chosen by a range, which
 * is either one unit or a query that yields A0100 values. The database tests share three persons
 * and two A025 rows set up by the fixture, and read the columns back to see which rows changed and
 * which did not.
 */
#include "db/DbError.h"
#include "listtools/BatchUpdater.h"
#include "listtools/FieldCatalogLoader.h"
#include "listtools/Frm_Hzb_UpdateBatch.h"
#include "listtools/query/QueryLanguage.h"
#include "LockedBoxKeysCheck.h"
#include "Refuse.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zcps;
using namespace zcps::listtools;

namespace {

// checkValue is tested by type and code table alone, so one fixed name does here; named() replaces
// it where a real column is written.
ClsViewColumn field(const char* type, const char* codeId = "")
{
    ClsViewColumn column;
    column.FieldName = QStringLiteral("X");
    column.FieldType = QString::fromLatin1(type);
    column.CodeID = QString::fromLatin1(codeId);
    return column;
}

TEST(BatchUpdater, checks_the_typed_value_by_field_type)
{
    const QString date = QStringLiteral("请输入有效的日期格式，如1996-06-05！");
    const QString month = QStringLiteral("请输入有效的日期格式，如1996-06！");
    const QString number = QStringLiteral("请输入有效的数值！");
    // text is what the box shows and picked the code chosen for it. An empty refusal means the
    // input is accepted, and only then is value compared.
    struct Case
    {
        ClsViewColumn field;
        const char* text;
        const char* picked;
        const char* value;
        QString refusal;
    };
    // With a code table the picked code is stored and the text is ignored, so 数学 with 0502 gives
    // 0502. Dates are padded, 1996-6-5 to 1996-06-05, and a bare month gets day 01. Numbers lose
    // outer blanks but otherwise stay as typed, such as -.5; nan, inf and 1e3 are refused although
    // common number parsers accept them. Plain text keeps its blanks. An empty date or integer is
    // accepted and stays empty, while an empty unit is refused.
    const Case cases[] = {
        {field("VARCHAR"), " a'b ", "", " a'b ", {}},
        {field("VARCHAR", "AC"), "数学", "0502", "0502", {}},
        {field("VARCHAR", "AC"), "数学", "", "", {}}, // a cancelled pick writes Null
        {field("VARCHAR", "UN"), "", "", "", QStringLiteral("请设置单位信息！")},
        {field("DATETIME"), "1996-6-5", "", "1996-06-05", {}},
        {field("DATETIME"), "1996-13-05", "", "", date},
        {field("DATETIME"), "昨天", "", "", date},
        {field("DATETIME"), "", "", "", {}},
        {field("DATETIME6"), "1996-6", "", "1996-06-01", {}},
        {field("DATETIME6"), "1996-13", "", "", month},
        {field("FLOAT"), " 3.5 ", "", "3.5", {}},
        {field("FLOAT"), "3,5", "", "", number},
        {field("FLOAT"), "nan", "", "", number},
        {field("FLOAT"), " inf ", "", "", number},
        {field("FLOAT"), "1e3", "", "", number},
        {field("FLOAT"), "-.5", "", "-.5", {}},
        {field("INT"), "12", "", "12", {}},
        {field("INT"), "12.0", "", "", number},
        {field("INT"), "1e3", "", "", number},
        {field("INT"), "nan", "", "", number},
        {field("INT"), "", "", "", {}},
        {field("TEXT"), " long text ", "", " long text ", {}},
    };
    for (const Case& c : cases) {
        // The literals hold Chinese text in UTF-8, so they are converted explicitly.
        const BatchValue checked =
            BatchUpdater::checkValue(c.field, QString::fromUtf8(c.text), QString::fromUtf8(c.picked));
        EXPECT_EQ(checked.refusal, c.refusal) << c.text;
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(checked.value, QString::fromUtf8(c.value)) << c.text;
        }
    }
}

class BatchUpdateTest : public test::SessionTest
{
protected:
    void SetUp() override
    {
        test::SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped())
            return;
        auto& c = m_db->connection();
        // P1 and P2 in unit 01, P3 in its child unit 0101; P1 has an older and a current A025 row.
        const std::pair<const char*, const char*> persons[] = {{"P1", "01"}, {"P2", "01"}, {"P3", "0101"}};
        int id = 0;
        for (const auto& [person, unit] : persons) {
            // Elements of a braced list are evaluated from left to right, so id is raised first
            // and OrderID gets the same number: 1, 2 and 3 for the three persons.
            test::insertRow(c, QStringLiteral("A001A001"),
                            {{"B0110", QString::fromLatin1(unit)},
                             {"A0100", QString::fromLatin1(person)},
                             {"id", ++id},
                             {"OrderID", id},
                             {"Status", QStringLiteral("1000000000")},
                             {"A0101", QStringLiteral("某人")}});
        }
        // The older row: its Status begins with 0, that of the current row below with 1. An update
        // limited to current rows must pass this one by.
        test::insertRow(c, QStringLiteral("A025A001"),
                        {{"B0110", QStringLiteral("01")},
                         {"A0100", QStringLiteral("P1")},
                         {"id", 1},
                         {"OrderID", 1},
                         {"Status", QStringLiteral("0000000000")},
                         {"A2510", QStringLiteral("2019")}});
        test::insertRow(c, QStringLiteral("A025A001"),
                        {{"B0110", QStringLiteral("01")},
                         {"A0100", QStringLiteral("P1")},
                         {"id", 2},
                         {"OrderID", 2},
                         {"Status", QStringLiteral("1000000000")},
                         {"A2510", QStringLiteral("2020")}});
    }
    // Null is shown as <null>, because toString would turn it into the same empty text as a stored
    // empty string, and the tests must tell the two apart.
    QStringList column(const char* sql)
    {
        QStringList values;
        for (const QVariantList& row : test::allRows(m_db->connection(), QString::fromLatin1(sql)))
            values << (row.value(0).isNull() ? QStringLiteral("<null>") : row.value(0).toString());
        return values;
    }
    static BatchSet set(const char* id) { return {QString::fromLatin1(id), QStringLiteral("A001"), {}}; }
    // A plain text column without a code table, under the name of a real column.
    static ClsViewColumn named(const char* name)
    {
        ClsViewColumn column = field("VARCHAR");
        column.FieldName = QString::fromLatin1(name);
        return column;
    }
};

// The unit field is put in front for the main set only; A025 starts with a field of its own,
// A2510.
TEST_P(BatchUpdateTest, offers_the_unit_field_first_and_never_E0122)
{
    const auto sets = BatchUpdater::offeredSets(m_db->connection(), QStringLiteral("A001"));
    ASSERT_GE(sets.size(), 2u);
    EXPECT_EQ(sets.front().SetID, QStringLiteral("A001"));
    const auto fields = BatchUpdater::offeredFields(m_db->connection(), sets.front());
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(fields.front().Description, QStringLiteral("单位名称"));
    for (const ClsViewColumn& f : fields)
        EXPECT_NE(f.FieldName, QStringLiteral("E0122"));
    EXPECT_EQ(BatchUpdater::offeredFields(m_db->connection(), set("A025")).front().FieldName,
              QStringLiteral("A2510"));
}

TEST_P(BatchUpdateTest, the_unit_range_leaves_child_units_alone_and_stores_quotes_verbatim)
{
    // Range 1 is a unit, given by its code. P1 and P2 are filed under 01 itself; P3 in 0101 must
    // keep its name although its code begins with 01.
    BatchUpdater unit(m_db->connection(), 1, QStringLiteral("A001"), QStringLiteral("01"), {});
    unit.update(set("A001"), named("A0101"), QStringLiteral("O'Brien"), false);
    EXPECT_EQ(column("select A0101 from A001A001 order by A0100"),
              (QStringList{QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), QStringLiteral("某人")}));
    // A null string as the value clears the field to a database null.
    unit.update(set("A001"), named("A0101"), QString(), false);
    EXPECT_EQ(column("select A0101 from A001A001 order by A0100").first(), QStringLiteral("<null>"));
}

TEST_P(BatchUpdateTest, current_rows_or_all_rows_of_a_multi_row_set)
{
    // Range 2 is a query that returns the A0100 of the persons to change. Its parameter travels
    // with it and has to be bound again inside the update.
    const db::BoundQuery p1{QStringLiteral("select A0100 from A001A001 where A0100=?"),
                            {QStringLiteral("P1")}};
    BatchUpdater query(m_db->connection(), 2, QStringLiteral("A001"), {}, p1);
    // The last argument limits the change to current rows: only id 2 gets 2024 and the older row
    // keeps 2019.
    query.update(set("A025"), named("A2510"), QStringLiteral("2024"), true);
    EXPECT_EQ(column("select A2510 from A025A001 order by id"), (QStringList{"2019", "2024"}));
    // With false, both of the person's rows are written.
    query.update(set("A025"), named("A2510"), QStringLiteral("2025"), false);
    EXPECT_EQ(column("select A2510 from A025A001 order by id"), (QStringList{"2025", "2025"}));
}

TEST_P(BatchUpdateTest, a_unit_move_moves_every_set_or_nothing)
{
    BatchUpdater unit(m_db->connection(), 1, QStringLiteral("A001"), QStringLiteral("01"), {});
    // The main set could be updated but A025A001 cannot. The move must then throw and leave
    // A001A001 as it was, or a person's rows would be split between two units.
    test::refuse(m_db->connection(), QStringLiteral("A025A001"), QStringLiteral("update"));
    EXPECT_THROW(unit.update(set("A001"), BatchUpdater::unitField(), QStringLiteral("UN02"), false),
                 db::DbError);
    EXPECT_EQ(column("select B0110 from A001A001 order by A0100"), (QStringList{"01", "01", "0101"}));

    // The trigger is named after the table and the statement in lower case. SQLite drops it by
    // name alone; the other engine also wants the table.
    m_db->connection().execute(
        QStringLiteral("drop trigger refuse_a025a001_update%1")
            .arg(engine() == db::Engine::Sqlite ? QString() : QStringLiteral(" on A025A001")));
    // The same move now succeeds. The picked value carries the prefix UN, which is cut off before
    // storing, so UN02 is written as 02.
    unit.update(set("A001"), BatchUpdater::unitField(), QStringLiteral("UN02"), false);
    EXPECT_EQ(column("select B0110 from A001A001 order by A0100"), (QStringList{"02", "02", "0101"}));
    // Only the main set was passed in, yet both A025 rows of P1 moved too: one distinct unit is
    // left.
    EXPECT_EQ(column("select distinct B0110 from A025A001"), (QStringList{"02"}));
}

TEST_P(BatchUpdateTest, the_dialog_refuses_a_missing_range_and_reports_a_change)
{
    test::ScriptedUi ui;
    Frm_Hzb_UpdateBatch dialog(m_session);
    // The range and the type must be set before show, which fills the boxes from them. The combo
    // counts from zero, so range 2 is index 1.
    dialog.pBound = 2;
    dialog.pTypeID = QStringLiteral("A001");
    dialog.show();
    EXPECT_EQ(dialog.CmbBound->currentIndex(), 1);
    EXPECT_EQ(dialog.CmbItem->currentText(), QStringLiteral("单位名称"));
    // The first field is the unit, which has a code table: its value is picked and not typed. A
    // move concerns all rows, so the choice of current rows is disabled.
    EXPECT_TRUE(dialog.Text1->isReadOnly());
    EXPECT_FALSE(dialog.OptCurRecord->isEnabled());
    EXPECT_TRUE(dialog.OptAllRecord->isChecked());
    // A coded box takes no typing; Backspace empties it.
    dialog.Text1->setText(QStringLiteral("第一中学"));
    QTest::keyClick(dialog.Text1, Qt::Key_A);
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("第一中学"));
    QTest::keyClick(dialog.Text1, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.Text1->text().isEmpty());

    // Setting the index in code is not a user's choice, which is what Qt's activated signal stands
    // for, so the test calls the click handler itself.
    dialog.CmbItem->setCurrentIndex(dialog.CmbItem->findText(QStringLiteral("姓名")));
    dialog.CmbItem_Click();
    EXPECT_FALSE(dialog.Text1->isReadOnly());
    EXPECT_TRUE(dialog.OptCurRecord->isChecked());
    dialog.Text1->setText(QStringLiteral("新名"));
    // The range is a query but none is set yet. No answer is queued, because the refusal has to
    // come before the confirming question.
    dialog.SupBtnUpdate_Click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("缺少查询条件！"));

    dialog.pQuerySql = {QStringLiteral("select A0100 from A001A001 where B0110=?"), {QStringLiteral("0101")}};
    ui.expectMessage(ui::Button::Yes);
    dialog.SupBtnUpdate_Click();
    // The earlier refusal is still in the list of messages, so only the last two are compared.
    EXPECT_EQ(ui.messageTexts().mid(ui.messageTexts().size() - 2),
              (QStringList{QStringLiteral("您要将【姓名】指标设置为【新名】吗？"),
                           QStringLiteral("数据修改完毕！")}));
    // The query names unit 0101, where P3 is the only person.
    EXPECT_EQ(column("select A0101 from A001A001 order by A0100"),
              (QStringList{QStringLiteral("某人"), QStringLiteral("某人"), QStringLiteral("新名")}));
    EXPECT_TRUE(dialog.isVisible());

    // A type that offers no set leaves nothing to change.
    Frm_Hzb_UpdateBatch empty(m_session);
    empty.pTypeID = QStringLiteral("A009");
    empty.pDepCode = QStringLiteral("01");
    empty.show();
    EXPECT_EQ(empty.CmbCollect->count(), 0);
    EXPECT_FALSE(empty.SupBtnUpdate->isEnabled());
}

TEST_P(BatchUpdateTest, a_scheme_query_at_the_size_limits_runs_inside_the_update_on_both_engines)
{
    // Both conditions look at the very column that the update writes, so the query has to be
    // evaluated on the old values.
    auto row = [](const char* op, const char* value) {
        ConditionRow r;
        r.TableName = QStringLiteral("A001A001");
        r.FieldName = QStringLiteral("A0101");
        r.FieldType = QStringLiteral("VARCHAR");
        r.Operation = QString::fromLatin1(op);
        r.ViewValue = QString::fromUtf8(value);
        return r;
    };
    // Ten parentheses inside each other, and 300 row references in all.
    const QString expression = QStringLiteral("1+!(").repeated(10) + QLatin1Char('2') +
                               QStringLiteral(")").repeated(10) + QStringLiteral("+1").repeated(300 - 11);
    // Of the 300 references 11 stand in the nested part, ten times 1 and the innermost 2; the tail
    // adds the other 289.
    const CompiledScheme compiled =
        compileScheme({row("=", "某人"), row("Is Null", "")}, expression,
                      loadFieldCatalog(m_db->connection(), QStringLiteral("A001")));
    ASSERT_TRUE(compiled.ok()) << compiled.failure->message.toStdString();

    BatchUpdater query(m_db->connection(), 2, QStringLiteral("A001"), {}, compiled.composed.query);
    // The compiled query and its bound values become the range, so they run as part of the UPDATE
    // statement.
    query.update(set("A001"), named("A0101"), QStringLiteral("新名"), true);
    // The + joins alternatives: condition 1 holds for each 某人, so the outermost 1 alone makes all
    // three persons match.
    EXPECT_EQ(column("select A0101 from A001A001 order by A0100"), (QStringList{"新名", "新名", "新名"}));
    // One level of wrapping more, as a list's query page may add, still runs.
    const QString twice = QStringLiteral("select count(*) from A001A001 where A0100 in (select A0100 from "
                                         "A001A001 where A0100 in (%1))")
                              .arg(compiled.composed.query.sql);
    // The names are now 新名, so conditions 1 and 2 both fail. The innermost !(2) is true, each
    // further level negates the one inside it, and after ten levels the result is false: 0
    // persons.
    EXPECT_EQ(m_db->connection().scalar(twice, compiled.composed.query.values).toInt(), 0);

    // One more reference makes 301, just past the limit. The scheme must be refused when compiled,
    // with both numbers in the message, before any SQL reaches an engine.
    const CompiledScheme longer =
        compileScheme({row("=", "某人"), row("Is Null", "")}, expression + QStringLiteral("+2"),
                      loadFieldCatalog(m_db->connection(), QStringLiteral("A001")));
    ASSERT_FALSE(longer.ok());
    EXPECT_EQ(longer.failure->message,
              QStringLiteral("表达式过长：最多可以引用300个条件，现有301个，请简化表达式！"));
}

TEST_P(BatchUpdateTest, the_dialogs_emptied_box_writes_null_not_empty_text)
{
    test::ScriptedUi ui;
    Frm_Hzb_UpdateBatch dialog(m_session);
    // pBound is left at its default here and the unit code is given, so the range is unit 01 with
    // P1 and P2.
    dialog.pTypeID = QStringLiteral("A001");
    dialog.pDepCode = QStringLiteral("01");
    dialog.pDepName = QStringLiteral("第一中学");
    dialog.show();
    dialog.CmbItem->setCurrentIndex(dialog.CmbItem->findText(QStringLiteral("姓名")));
    dialog.CmbItem_Click();
    // Typed and rubbed out: the box holds an empty text, not a null one.
    QTest::keyClicks(dialog.Text1, QStringLiteral("x"));
    QTest::keyClick(dialog.Text1, Qt::Key_Backspace);
    ASSERT_TRUE(dialog.Text1->text().isEmpty());
    // Guards the test's own premise: if the box held a null string, the null read back below would
    // prove nothing about an empty one.
    ASSERT_FALSE(dialog.Text1->text().isNull());

    ui.expectMessage(ui::Button::Yes);
    dialog.SupBtnUpdate->click();
    // The whole list is compared, so no further message may appear. The question names the null,
    // so the user sees that the field will be cleared.
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("您要将【姓名】指标设置为【Null(空值)】吗？"),
                                              QStringLiteral("数据修改完毕！")}));
    EXPECT_EQ(column("select A0101 from A001A001 order by A0100"),
              (QStringList{QStringLiteral("<null>"), QStringLiteral("<null>"), QStringLiteral("某人")}));
}

TEST_P(BatchUpdateTest, a_locked_value_box_discards_typing_but_lets_tab_and_esc_through)
{
    test::ScriptedUi ui;
    Frm_Hzb_UpdateBatch dialog(m_session);
    dialog.pTypeID = QStringLiteral("A001");
    dialog.pDepCode = QStringLiteral("01");
    dialog.show();
    ASSERT_TRUE(dialog.Text1->isReadOnly()); // the unit field is coded
    // Gives the box a text to lose, as after a pick, so that a key which wrongly gets through can
    // be noticed.
    dialog.Text1->setText(QStringLiteral("第一中学"));
    test::expectLockedBoxKeys(dialog, dialog.Text1);
}

// Runs the database tests once per engine; the checkValue test above is a plain TEST and does not
// depend on it.
ZCPS_ON_BOTH_ENGINES(BatchUpdateTest);

} // namespace
