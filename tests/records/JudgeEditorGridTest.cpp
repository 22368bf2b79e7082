/*
 * Runs the judge editor's work-row grid against a database and compares what the grid shows with
 * what A011A003 holds. A test either inserts a judge with three rows or opens the editor with an
 * empty id, so that the load creates the judge. It then calls the editor's handlers or emits the
 * grid's signals directly and reads the table back. The thread through the tests is the row key:
 * the RID kept for each grid row decides which stored row an edit, a save or a delete reaches.
 * Messages do not open a window but are recorded in m_ui, where their text, title and icon are
 * compared.
 */
#include "EditorFixture.h"
#include "grid/SpreadGrid.h"
#include "records/Frm_Hzb_Syndic.h"
#include "records/JudgeEditorFactory.h"

#include <QLineEdit>

namespace zcps::records::test {
namespace {

const QString kJudge = QStringLiteral("3DC172DA-A831-5EA9-BD2D-03941F73C18E");
const QString kRows = QStringLiteral("A011A003");

class JudgeEditorGridTest : public EditorTest
{
protected:
    // A0100 and DwNo must be set before Form_Load, which works from them: an empty a0100 makes it
    // create a judge, a filled one loads that judge. The caller owns the editor, so a grid pointer
    // taken from it is good only while the returned pointer lives.
    std::unique_ptr<Frm_Hzb_Syndic> open(const QString& a0100)
    {
        auto editor = createJudgeEditor(m_session);
        editor->A0100 = a0100;
        editor->DwNo = QStringLiteral("0101");
        editor->Form_Load();
        return editor;
    }

    // The judge with three work rows, written in another order than their ids.
    void insertJudgeWithRows()
    {
        insert(QStringLiteral("A001A003"), {{QStringLiteral("A0100"), kJudge}, {QStringLiteral("id"), 100}});
        // Each year belongs to its id (100 is 2021, 300 is 2023) while the insert order is 300,
        // 100, 200. A load in id order therefore shows 2021 first; one in storage order would show
        // 2023.
        for (const auto& [id, year] :
             {std::pair{300, "2023"}, std::pair{100, "2021"}, std::pair{200, "2022"}})
            insert(kRows, {{QStringLiteral("A0100"), kJudge},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("C1101"), QString::fromLatin1(year)},
                           {QStringLiteral("C1102"), QStringLiteral("评审")},
                           {QStringLiteral("C1103"), QStringLiteral("无")}});
    }

    QVariant ridOf(int id)
    {
        return scalar(QStringLiteral("select RID from A011A003 where A0100=? and id=?"), {kJudge, id});
    }

    // Rows of the judge as "id Status OrderID C1101", in id order.
    QStringList storedRows(const QString& person)
    {
        QStringList rows;
        // RID settles the order of rows that share an id, so the list compares the same way on
        // each run.
        db::Recordset r(connection(), QStringLiteral("select * from A011A003 where A0100=? order by id, RID"),
                        db::Recordset::Lock::ReadOnly, {person});
        // A row without C1101 leaves the last place empty, so its text ends in a blank: "100
        // 0000000000 1 ".
        for (; !r.eof(); r.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(r.text(QStringLiteral("id")), r.text(QStringLiteral("Status")),
                             r.text(QStringLiteral("OrderID")), r.text(QStringLiteral("C1101")));
        return rows;
    }

    // Emits cellChanged itself after setting the text, because the editor checks and writes a cell
    // in answer to that signal. Tests that want a text to wait in the grid for a save use setText
    // alone.
    static void type(grid::SpreadGrid* grid, int col, int row, const QString& text)
    {
        grid->setText(col, row, text);
        Q_EMIT grid->cellChanged(col, row);
    }

    // The answer comes back through the cancel reference while the signal is being emitted. It
    // starts as false, so a leave that nobody objects to counts as allowed.
    static bool leaveRefused(grid::SpreadGrid* grid)
    {
        bool cancel = false;
        Q_EMIT grid->leaveCell(1, 1, 2, 1, cancel);
        return cancel;
    }
};
ZCPS_ON_BOTH_ENGINES(JudgeEditorGridTest);

TEST_P(JudgeEditorGridTest, rows_load_with_their_keys_and_an_edited_cell_is_written_into_its_own_row)
{
    insertJudgeWithRows();
    auto editor = open(kJudge);
    grid::SpreadGrid* grid = editor->fpSpread.value(0);

    ASSERT_EQ(grid->maxRows(), 3);
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("2021"));
    // Cells are addressed column first, then row: this is column 1 of row 3.
    EXPECT_EQ(grid->text(1, 3), QStringLiteral("2023"));
    EXPECT_NEAR(grid->rowHeight(2), 20, 0.5);
    // Row 1 must hold the key of id 100 although that row was inserted second.
    EXPECT_EQ(grid->rowKey(1), ridOf(100));
    EXPECT_EQ(grid->rowKey(3), ridOf(300));

    // No grid command has run: the edit is still checked and written, into the row it shows.
    type(grid, 2, 1, QStringLiteral("组长"));
    EXPECT_EQ(scalar(QStringLiteral("select C1102 from A011A003 where id=100")).toString(),
              QStringLiteral("组长"));
    // Id 300 was inserted first and is shown last, so a write that went by storage order instead
    // of the key would land here.
    EXPECT_EQ(scalar(QStringLiteral("select C1102 from A011A003 where id=300")).toString(),
              QStringLiteral("评审"));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_P(JudgeEditorGridTest, an_edit_of_a_row_another_copy_deleted_is_reported)
{
    insertJudgeWithRows();
    auto editor = open(kJudge);
    grid::SpreadGrid* grid = editor->fpSpread.value(0);
    // Another copy deletes the row stored last and adds one: the new row must not take its key.
    ASSERT_EQ(grid->rowKey(2), ridOf(200));
    // Deleting through a second connection leaves the open editor unaware: its grid still shows
    // the row and holds its old key.
    m_db->openAnother()->execute(QStringLiteral("delete from A011A003 where id=200"));
    insert(kRows, {{QStringLiteral("A0100"), kJudge},
                   {QStringLiteral("id"), 400},
                   {QStringLiteral("C1102"), QStringLiteral("评审")}});

    type(grid, 2, 2, QStringLiteral("组长"));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    // Only the number and the break after it are compared; the wording that follows is left open.
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("-2147217864\n")));
    // Counting over the whole table proves that neither the new row 400 nor a neighbour took the
    // edit meant for 200.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from A011A003 where C1102='组长'")).toInt(), 0);
}

TEST_P(JudgeEditorGridTest, a_cell_is_checked_by_its_column_type_before_it_is_written)
{
    insertJudgeWithRows();
    // The type is changed before the editor opens, so that the load already finds C1101 as a date
    // column.
    connection().execute(QStringLiteral(
        "update sr_SourceItem set FieldType='DATETIME6' where SetID='A011' and FieldName='C1101'"));
    auto editor = open(kJudge);
    grid::SpreadGrid* grid = editor->fpSpread.value(0);

    // "1996-6" lacks the leading zero of the month. The refusal empties the cell on screen but
    // leaves the stored 2021 alone.
    type(grid, 1, 1, QStringLiteral("1996-6"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请正确输入6位日期格式，如“1996-06”"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
    EXPECT_TRUE(grid->text(1, 1).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select C1101 from A011A003 where id=100")).toString(),
              QStringLiteral("2021"));
    // A refused edit holds back one attempt to leave the cell. The second attempt passes, so
    // nobody is locked into the cell.
    EXPECT_TRUE(leaveRefused(grid));
    EXPECT_FALSE(leaveRefused(grid));

    type(grid, 1, 1, QStringLiteral("1996-06"));
    EXPECT_EQ(scalar(QStringLiteral("select C1101 from A011A003 where id=100")).toString(),
              QStringLiteral("1996-06-01"));
    // A blank text is accepted and stored as Null, not as an empty string, and it does not hold
    // back the leave.
    type(grid, 1, 1, QStringLiteral(" "));
    EXPECT_TRUE(scalar(QStringLiteral("select C1101 from A011A003 where id=100")).isNull());
    EXPECT_FALSE(leaveRefused(grid));
}

TEST_P(JudgeEditorGridTest, add_save_and_delete_work_on_the_rows_by_their_keys)
{
    auto editor = open({});
    const QString judge = editor->A0100;
    grid::SpreadGrid* grid = editor->fpSpread.value(0);

    // The index picks the command: 0 adds a row, 1 saves the grid, 2 deletes the active row.
    editor->CommandA011_Click(0);
    EXPECT_EQ(grid->activeCol(), 1);
    EXPECT_EQ(grid->activeRow(), 1);
    EXPECT_NEAR(grid->rowHeight(1), 20, 0.5);
    editor->CommandA011_Click(0);
    ASSERT_EQ(grid->maxRows(), 2);
    // Ids go up in steps of 100. Both rows carry OrderID 1, so that number does not count the rows
    // of the grid.
    EXPECT_EQ(storedRows(judge),
              (QStringList{QStringLiteral("100 0000000000 1 "), QStringLiteral("200 0000000000 1 ")}));
    EXPECT_EQ(grid->rowKey(2), scalar(QStringLiteral("select RID from A011A003 where id=200")));

    grid->setRowTexts(1, {QStringLiteral("2021"), QStringLiteral("评审"), QStringLiteral("无")});
    grid->setRowTexts(2, {QStringLiteral("2022"), QString(), QStringLiteral("无")});
    // Row 2 has an empty second cell. The check covers the whole grid before anything is written,
    // so the complete row 1 is not stored either.
    editor->CommandA011_Click(1);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("在第【2】行中存在空信息项，请输入完整！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(storedRows(judge),
              (QStringList{QStringLiteral("100 0000000000 1 "), QStringLiteral("200 0000000000 1 ")}));

    grid->setText(2, 2, QStringLiteral("组长"));
    editor->CommandA011_Click(1);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    // After the save only the last row has the Status that starts with 1; the row before it keeps
    // zeros.
    EXPECT_EQ(storedRows(judge), (QStringList{QStringLiteral("100 0000000000 1 2021"),
                                              QStringLiteral("200 1000000000 1 2022")}));
    // A save inserts rows, as the refused INSERT in the last test shows, so the grid has to hold
    // the key the row has afterwards.
    EXPECT_EQ(grid->rowKey(2), scalar(QStringLiteral("select RID from A011A003 where id=200")));

    // After a box edit the working row set is on the basic row; delete still takes the grid's row.
    editor->Text1.value(0)->setText(QStringLiteral("张明"));
    ASSERT_TRUE(editor->Text1_Validate(0));
    grid->setActiveCell(1, 1);
    editor->CommandA011_Click(2);
    EXPECT_EQ(grid->maxRows(), 1);
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("2022"));
    // The remaining row moves up to grid row 1 but keeps its id 200 and its Status: a delete does
    // not renumber.
    EXPECT_EQ(storedRows(judge), QStringList{QStringLiteral("200 1000000000 1 2022")});
    EXPECT_EQ(count(QStringLiteral("A001A003")), 1);

    editor->CommandA011_Click(2);
    editor->CommandA011_Click(2); // an empty grid: nothing happens
    EXPECT_EQ(grid->maxRows(), 0);
    EXPECT_EQ(count(kRows), 0);
}

TEST_P(JudgeEditorGridTest, add_writes_the_row_with_its_order_number_in_one_statement)
{
    auto editor = open({});
    // A row is never changed after it was added: the order number goes in with it.
    refuse(kRows, QStringLiteral("UPDATE"));
    editor->CommandA011_Click(0);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.lastMessage().text.toStdString();
    EXPECT_EQ(storedRows(editor->A0100), QStringList{QStringLiteral("100 0000000000 1 ")});
}

TEST_P(JudgeEditorGridTest, a_failed_save_leaves_the_earlier_rows_and_the_typed_texts)
{
    insertJudgeWithRows();
    auto editor = open(kJudge);
    grid::SpreadGrid* grid = editor->fpSpread.value(0);
    const QStringList before = storedRows(kJudge);
    // Set after the load and after the earlier rows were noted, so that the save is what runs into
    // the refusal.
    refuse(kRows, QStringLiteral("INSERT"));

    grid->setText(2, 1, QStringLiteral("组长"));
    editor->CommandA011_Click(1);

    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("\n")));
    EXPECT_EQ(storedRows(kJudge), before);
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("组长"));
    EXPECT_EQ(grid->rowKey(1), ridOf(100));

    // The old keys still find their rows.
    type(grid, 3, 1, QStringLiteral("回避"));
    EXPECT_EQ(scalar(QStringLiteral("select C1103 from A011A003 where id=100")).toString(),
              QStringLiteral("回避"));
}

} // namespace
} // namespace zcps::records::test
