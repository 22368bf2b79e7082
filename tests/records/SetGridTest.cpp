/*
 * Exercises the editor's set grids against a real database: loading, adding, deleting, saving,
 * typing into cells, picking codes and moving the focus between sets. Tests put rows in with
 * row(), load the editor through person(), then act by clicking buttons or emitting the grid's
 * signals, and compare the grid texts with what stored() reads from the tables. Rows have to be
 * inserted before person(), because the grids are filled while the editor loads. Two ways of
 * writing run side by side: a whole-grid save that replaces the stored rows, and a cell-by-cell
 * write into the row behind the cell.
 */
#include "EditorFixture.h"
#include "grid/SpreadGrid.h"
#include "records/GridCodeDescriptions.h"
#include "records/GridRowCommands.h"
#include "records/SetGridColumns.h"
#include "records/SetGridLoader.h"
#include "startup/Frm_CodeView.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");
// Status of a row that is not the latest of its set; a freshly added row starts with it too.
const QString kOlder = QStringLiteral("0000000000");
// Status of the latest row of a set. A whole-grid save gives it to the last row, and moving the
// focus to another set gives it to the row with the largest id.
const QString kCurrent = QStringLiteral("1000000000");

class SetGridTest : public EditorTest
{
protected:
    // A person of the type with the basic row, in unit 0101.
    std::unique_ptr<ApplicantEditor> person(const QString& type = QStringLiteral("A001"))
    {
        // The person type is the second half of the table name: type A002 puts the basic row in
        // A001A002.
        insert(QStringLiteral("A001") + type, {{QStringLiteral("A0100"), kPerson},
                                               {QStringLiteral("B0110"), QStringLiteral("0101")},
                                               {QStringLiteral("id"), 100},
                                               {QStringLiteral("OrderID"), 1}});
        return load(type, 1, kPerson, QStringLiteral("0101"));
    }

    void row(const QString& table, int id, QVariantMap fields)
    {
        // Both keys are set last, so they replace any A0100 or id passed in fields. The map is
        // taken by value, which leaves the caller's copy alone.
        fields.insert(QStringLiteral("A0100"), kPerson);
        fields.insert(QStringLiteral("id"), id);
        insert(table, fields);
    }

    static void click(ApplicantEditor& editor, const QString& button)
    {
        QPushButton* b = editor.button(button);
        // A failed ASSERT returns from click() only, so it guards the pointer below but does not
        // end the calling test.
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    }

    // The user types into a cell and moves on: cellChanged, then leaveCell; true when the move was kept back.
    static bool type(grid::SpreadGrid* grid, int col, int row, const QString& text)
    {
        grid->setText(col, row, text);
        // The signals are emitted by hand, in the order a user's edit raises them; the check of
        // the text and the write hang on cellChanged, the refusal to move on leaveCell.
        Q_EMIT grid->cellChanged(col, row);
        // The handler answers through this reference, so it has to start as false: untouched means
        // the move is allowed.
        bool cancel = false;
        Q_EMIT grid->leaveCell(col, row, col + 1, row, cancel);
        return cancel;
    }

    // The stored rows of the person in a set table, by id: one "field|field|..." text per row.
    QStringList stored(const QString& table, const QStringList& fields)
    {
        // RID breaks ties between equal ids, which keeps the order of the result fixed. Table and
        // field names are spliced in, the person key is bound.
        db::Recordset rows(connection(),
                           QStringLiteral("select %1 from %2 where A0100=? order by id, RID")
                               .arg(fields.join(QLatin1Char(',')), table),
                           db::Recordset::Lock::ReadOnly, {kPerson});
        QStringList out;
        for (; !rows.eof(); rows.moveNext()) {
            QStringList values;
            // Null is spelled out because text() alone would not tell it from an empty string, and
            // several tests depend on the difference.
            for (const QString& f : fields)
                values << (rows.value(f).isNull() ? QStringLiteral("<null>") : rows.text(f));
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    static QStringList texts(grid::SpreadGrid* grid, int col)
    {
        QStringList out;
        // Grid rows count from 1, so an empty grid gives an empty list.
        for (int r = 1; r <= grid->maxRows(); ++r)
            out << grid->text(col, r);
        return out;
    }
};
// The tests run per database engine, so the expected texts, dates and nulls included, have to come
// out alike on each.
ZCPS_ON_BOTH_ENGINES(SetGridTest);

TEST_P(SetGridTest, load_shows_rows_by_id_with_their_keys_and_codes_of_the_columns_own_set)
{
    // Written out of order: the grid follows id.
    row(QStringLiteral("A004A002"), 200,
        {{QStringLiteral("C0401"), QStringLiteral("2001-09-01")}, {QStringLiteral("C0404"), 45}});
    row(QStringLiteral("A004A002"), 100, {{QStringLiteral("C0401"), QStringLiteral("1998-09-01")}});
    row(QStringLiteral("A025A002"), 100,
        {{QStringLiteral("A2510"), QStringLiteral("2001")}, {QStringLiteral("A2520"), QStringLiteral("01")}});
    // "01" is 优秀 in the appraisal codes and 特级教师 in the honour titles.
    row(QStringLiteral("A013A002"), 100, {{QStringLiteral("A1301"), QStringLiteral("01")}});
    auto editor = person(QStringLiteral("A002"));

    grid::SpreadGrid* teaching = editor->fpSpread.value(1);
    ASSERT_EQ(teaching->maxRows(), 2);
    // A stored day is cut to its month: 2001-09-01 shows as 2001-09. The row with id 100 comes
    // first although it was inserted second.
    EXPECT_EQ(texts(teaching, 1), (QStringList{QStringLiteral("1998-09"), QStringLiteral("2001-09")}));
    EXPECT_EQ(texts(teaching, 4), (QStringList{QString(), QStringLiteral("45")}));
    // The row key is the RID of the stored row; later deletes and cell writes find their row by
    // key and not by grid position.
    EXPECT_EQ(teaching->rowKey(1), scalar(QStringLiteral("select RID from A004A002 where id=100")));
    EXPECT_EQ(teaching->rowKey(2), scalar(QStringLiteral("select RID from A004A002 where id=200")));
    EXPECT_EQ(editor->fpSpread.value(5)->text(2, 1), QStringLiteral("优秀"));
    // A coded cell is locked against typing, since its text is a description and the code behind
    // it comes from the picker.
    EXPECT_TRUE(editor->fpSpread.value(5)->isLocked(2, 1));
    EXPECT_EQ(editor->fpSpread.value(6)->text(1, 1), QStringLiteral("特级教师"));
    EXPECT_EQ(editor->fpSpread.value(0)->maxRows(), 0);
}

TEST_P(SetGridTest, add_numbers_rows_above_the_largest_id_and_keeps_the_row_limits)
{
    auto editor = person();
    grid::SpreadGrid* appraisal = editor->fpSpread.value(5);
    // One click more than the limit of five, to show that the last one adds nothing to either the
    // grid or the table.
    for (int i = 0; i < 6; ++i)
        click(*editor, QStringLiteral("CommandA025_0"));
    EXPECT_EQ(appraisal->maxRows(), 5); // the sixth was refused without a word
    // Ids go up in steps of 100, and a new row takes the editor's unit and the older Status.
    EXPECT_EQ(stored(QStringLiteral("A025A001"),
                     {QStringLiteral("id"), QStringLiteral("Status"), QStringLiteral("B0110")}),
              (QStringList{QStringLiteral("100|0000000000|0101"), QStringLiteral("200|0000000000|0101"),
                           QStringLiteral("300|0000000000|0101"), QStringLiteral("400|0000000000|0101"),
                           QStringLiteral("500|0000000000|0101")}));
    EXPECT_EQ(appraisal->activeRow(), 5);
    EXPECT_TRUE(m_ui.calls().empty());

    // A delete and an add never repeat an id.
    appraisal->setActiveCell(1, 1);
    click(*editor, QStringLiteral("CommandA025_2"));
    EXPECT_EQ(appraisal->maxRows(), 4);
    click(*editor, QStringLiteral("CommandA025_0"));
    // The new id is the largest plus 100, here 500 + 100 = 600. Counting rows instead would give
    // (4 + 1) * 100 = 500, which is already taken.
    EXPECT_EQ(stored(QStringLiteral("A025A001"), {QStringLiteral("id")}),
              (QStringList{QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"),
                           QStringLiteral("500"), QStringLiteral("600")}));

    // Three rows fill the title editor's awards grid.
    for (int i = 0; i < 4; ++i)
        click(*editor, QStringLiteral("CommandA005_0"));
    EXPECT_EQ(editor->fpSpread.value(2)->maxRows(), 3);
    EXPECT_EQ(count(QStringLiteral("A005A001")), 3);

    // The merit editor's open-class grid takes two; its work grid has no limit.
    auto merit = load(QStringLiteral("A002"), 1, {}, QStringLiteral("0101"));
    // The two adds alternate, so a refusal in the open-class grid is shown not to hold up the work
    // grid: three clicks each end in two rows and three.
    for (int i = 0; i < 3; ++i) {
        click(*merit, QStringLiteral("CommandA006_0"));
        click(*merit, QStringLiteral("CommandA002_0"));
    }
    EXPECT_EQ(merit->fpSpread.value(3)->maxRows(), 2);
    EXPECT_EQ(merit->fpSpread.value(0)->maxRows(), 3);
}

TEST_P(SetGridTest, add_for_a_person_without_basic_row_creates_it_and_a_refused_add_takes_it_back)
{
    {
        auto editor = load(QStringLiteral("A001"), 2);
        click(*editor, QStringLiteral("CommandA002_0"));
        // No basic row was inserted beforehand, so this one was made by the click, ahead of the
        // set row that needs its key.
        ASSERT_EQ(count(QStringLiteral("A001A001")), 1);
        EXPECT_EQ(scalar(QStringLiteral("select A0100 from A002A001")).toString(), editor->A0100);
        // No unit was passed to load() here, and the row takes 666.
        EXPECT_EQ(scalar(QStringLiteral("select B0110 from A002A001")).toString(), QStringLiteral("666"));
        EXPECT_EQ(editor->fpSpread.value(0)->activeCol(), 1);
        EXPECT_EQ(editor->fpSpread.value(0)->activeRow(), 1);
    }
    // Both tables are emptied so that the second half starts again from a person without a basic
    // row.
    connection().execute(QStringLiteral("delete from A001A001"));
    connection().execute(QStringLiteral("delete from A002A001"));
    // Only the set table refuses inserts. The basic row can therefore be written first, and its
    // absence afterwards shows that it was rolled back with the failed add.
    refuse(QStringLiteral("A002A001"), QStringLiteral("INSERT"));
    auto editor = load(QStringLiteral("A001"), 2);
    click(*editor, QStringLiteral("CommandA002_0"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("A001A001")), 0);
    // The editor has to drop the new key as well, or it would point at a person who has no basic
    // row.
    EXPECT_TRUE(editor->A0100.isEmpty());
    EXPECT_EQ(editor->fpSpread.value(0)->maxRows(), 0); // reloaded: the row was not written
}

TEST_P(SetGridTest, save_rewrites_the_rows_in_grid_order_after_its_checks)
{
    row(QStringLiteral("A004A001"), 700, {{QStringLiteral("C0403"), QStringLiteral("旧")}});
    auto editor = person();
    grid::SpreadGrid* teaching = editor->fpSpread.value(1);

    // Empty grid: reported as saved, nothing touched.
    teaching->setMaxRows(0);
    click(*editor, QStringLiteral("CommandA004_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    EXPECT_EQ(count(QStringLiteral("A004A001")), 1);

    // The table now holds four rows, the old one and three added, while the grid shows three.
    for (int i = 0; i < 3; ++i)
        click(*editor, QStringLiteral("CommandA004_0"));
    // The last cell is a single space, which passes the check for empty cells and is stored as
    // null. A truly empty cell, as in row 2 below, is refused.
    const QStringList row1{QStringLiteral("1998-09"), QStringLiteral("1999-07"), QStringLiteral("语文"),
                           QStringLiteral("45"),      QStringLiteral("12"),      QStringLiteral(" ")};
    teaching->setRowTexts(1, row1);
    teaching->setRowTexts(2, {QStringLiteral("1999-09"), QStringLiteral("2000-07"), QStringLiteral("数学"),
                              QStringLiteral("40"), QString(), QStringLiteral("300")});
    teaching->setRowTexts(3, {QStringLiteral("2000-09"), QStringLiteral(" "), QStringLiteral("英语"),
                              QStringLiteral("38"), QStringLiteral("10"), QStringLiteral("280")});
    m_ui.clearCalls();
    click(*editor, QStringLiteral("CommandA004_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("在第【2】行中存在空信息项，请输入完整！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::None);
    // All four rows are still there: the check goes through the grid before the first stored row
    // is touched.
    EXPECT_EQ(count(QStringLiteral("A004A001")), 4);

    teaching->setText(5, 2, QStringLiteral("14"));
    // The save copies this number into OrderID of the rows it writes.
    editor->NewOrderID = 9;
    click(*editor, QStringLiteral("CommandA004_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
    const QStringList fields{QStringLiteral("id"),    QStringLiteral("Status"), QStringLiteral("OrderID"),
                             QStringLiteral("C0401"), QStringLiteral("C0402"),  QStringLiteral("C0403"),
                             QStringLiteral("C0406")};
    // Ids are dealt out anew by grid position, 100, 200 and 300, and the old row 700 is gone
    // because it had no place in the grid. Months become the first day, 1998-09 to 1998-09-01,
    // blanks become null, and only the last row gets the current Status.
    EXPECT_EQ(stored(QStringLiteral("A004A001"), fields),
              (QStringList{QStringLiteral("100|0000000000|9|1998-09-01|1999-07-01|语文|<null>"),
                           QStringLiteral("200|0000000000|9|1999-09-01|2000-07-01|数学|300"),
                           QStringLiteral("300|1000000000|9|2000-09-01|<null>|英语|280")}));
    // The grid rows now carry the new rows' keys: a delete removes the right one.
    teaching->setActiveCell(3, 2);
    click(*editor, QStringLiteral("CommandA004_2"));
    EXPECT_EQ(stored(QStringLiteral("A004A001"), {QStringLiteral("C0403")}),
              (QStringList{QStringLiteral("语文"), QStringLiteral("英语")}));
    EXPECT_EQ(texts(teaching, 3), (QStringList{QStringLiteral("语文"), QStringLiteral("英语")}));

    // The appraisal grid is written cell by cell: its save checks, then writes nothing.
    click(*editor, QStringLiteral("CommandA025_0"));
    grid::SpreadGrid* appraisal = editor->fpSpread.value(5);
    // setText() without cellChanged leaves the year on screen only, so a write by the save button
    // would be noticed in the table.
    appraisal->setText(1, 1, QStringLiteral("2003"));
    click(*editor, QStringLiteral("CommandA025_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("在第【1】行中存在空信息项，请输入完整！"));
    appraisal->setText(2, 1, QStringLiteral("优秀"));
    click(*editor, QStringLiteral("CommandA025_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    EXPECT_EQ(stored(QStringLiteral("A025A001"), {QStringLiteral("A2510"), QStringLiteral("A2520")}),
              (QStringList{QStringLiteral("<null>|<null>")}));
}

TEST_P(SetGridTest, a_save_failing_midway_keeps_the_stored_rows_and_the_typed_texts)
{
    row(QStringLiteral("A004A001"), 100,
        {{QStringLiteral("C0403"), QStringLiteral("语文")}, {QStringLiteral("C0404"), 45}});
    row(QStringLiteral("A004A001"), 200,
        {{QStringLiteral("C0403"), QStringLiteral("数学")}, {QStringLiteral("C0404"), 40}});
    auto editor = person();
    grid::SpreadGrid* teaching = editor->fpSpread.value(1);
    // Both rows get new texts that differ from the stored ones, so a partly kept save could not
    // pass for the old state.
    for (int r = 1; r <= 2; ++r)
        teaching->setRowTexts(r, {QStringLiteral("1998-09"), QStringLiteral("1999-07"), QStringLiteral("改"),
                                  QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("2")});
    // The second row cannot be stored: the rows before it were already written when it fails.
    teaching->setText(4, 2, QStringLiteral("五十"));
    click(*editor, QStringLiteral("CommandA004_1"));

    const auto message = m_ui.lastMessage();
    EXPECT_EQ(message.title, QStringLiteral("系统提示"));
    EXPECT_EQ(message.icon, ui::Icon::Critical);
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("13\n"))) << message.text.toStdString();
    // The old rows are back with their ids and values: removing them and writing the first new row
    // were undone together.
    EXPECT_EQ(stored(QStringLiteral("A004A001"),
                     {QStringLiteral("id"), QStringLiteral("C0403"), QStringLiteral("C0404")}),
              (QStringList{QStringLiteral("100|语文|45"), QStringLiteral("200|数学|40")}));
    // The user's typing stays on screen, to be mended and saved again.
    EXPECT_EQ(texts(teaching, 3), (QStringList{QStringLiteral("改"), QStringLiteral("改")}));
    EXPECT_EQ(texts(teaching, 4), (QStringList{QStringLiteral("50"), QStringLiteral("五十")}));

    // The database refusing a write is rolled back the same way.
    refuse(QStringLiteral("A004A001"), QStringLiteral("INSERT"));
    // The text is a valid number again, so this time the failure comes from the trigger and not
    // from the cell.
    teaching->setText(4, 2, QStringLiteral("55"));
    click(*editor, QStringLiteral("CommandA004_1"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("A004A001")), 2);
    EXPECT_EQ(texts(teaching, 4), (QStringList{QStringLiteral("50"), QStringLiteral("55")}));

    // Once the database takes writes again, the same texts are saved over the old rows.
    connection().execute(engine() == db::Engine::Sqlite
                             ? QStringLiteral("drop trigger refuse_a004a001_insert")
                             : QStringLiteral("drop trigger refuse_a004a001_insert on A004A001"));
    click(*editor, QStringLiteral("CommandA004_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    EXPECT_EQ(stored(QStringLiteral("A004A001"),
                     {QStringLiteral("id"), QStringLiteral("C0403"), QStringLiteral("C0404")}),
              (QStringList{QStringLiteral("100|改|50"), QStringLiteral("200|改|55")}));
}

TEST_P(SetGridTest, a_long_grid_saves_its_ids_past_the_old_sixteen_bit_limit)
{
    auto editor = person();
    grid::SpreadGrid* work = editor->fpSpread.value(0);
    click(*editor, QStringLiteral("CommandA002_0"));
    // The rows are added to the grid directly, without the add button, so rows 2 to 330 have no
    // stored row until the save.
    work->setMaxRows(330);
    // The row number goes into the fourth column, which lets the last check tell which row was
    // marked as the latest.
    for (int r = 1; r <= 330; ++r)
        work->setRowTexts(r, {QStringLiteral("1998-09"), QStringLiteral("1999-07"), QStringLiteral("某地"),
                              QString::number(r)});
    click(*editor, QStringLiteral("CommandA002_1"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    // The row stored by the add click is replaced as well, so the count is 330 and not 331.
    EXPECT_EQ(count(QStringLiteral("A002A001")), 330);
    // 330 * 100 = 33000. A signed 16-bit number ends at 32767, which row 328 with id 32800 would
    // already pass.
    EXPECT_EQ(scalar(QStringLiteral("select max(id) from A002A001")).toInt(), 33000);
    EXPECT_EQ(scalar(QStringLiteral("select C0204 from A002A001 where Status='1000000000'")).toString(),
              QStringLiteral("330"));
}

TEST_P(SetGridTest, an_edited_cell_is_checked_and_written_into_its_own_row)
{
    // Inserted against the id order, so the second grid row is the first one inserted; a write by
    // insertion order would hit the wrong row.
    row(QStringLiteral("A025A001"), 200, {{QStringLiteral("A2510"), QStringLiteral("2002")}});
    row(QStringLiteral("A025A001"), 100, {{QStringLiteral("A2510"), QStringLiteral("2001")}});
    row(QStringLiteral("A004A001"), 100, {{QStringLiteral("C0404"), 45}});
    auto editor = person();
    grid::SpreadGrid* appraisal = editor->fpSpread.value(5);
    // Focus makes the appraisal set the current one before its cells are edited.
    Q_EMIT appraisal->gotFocus();

    EXPECT_FALSE(type(appraisal, 1, 2, QStringLiteral("1998")));
    EXPECT_EQ(stored(QStringLiteral("A025A001"), {QStringLiteral("id"), QStringLiteral("A2510")}),
              (QStringList{QStringLiteral("100|2001"), QStringLiteral("200|1998")}));

    // A refused year empties the cell and keeps the cursor there once.
    EXPECT_TRUE(type(appraisal, 1, 1, QStringLiteral("1899")));
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("请正确输入日期年份，年度在“1900 至 2050”年之间，如“1998”"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
    EXPECT_TRUE(appraisal->text(1, 1).isEmpty());
    // The first leave used up the refusal, so a second one from the same cell goes through and the
    // user is not trapped there.
    bool cancel = false;
    Q_EMIT appraisal->leaveCell(1, 1, 2, 1, cancel);
    EXPECT_FALSE(cancel);
    // The refused year was cleared on screen only; the table keeps its last accepted value.
    EXPECT_EQ(scalar(QStringLiteral("select A2510 from A025A001 where id=100")).toString(),
              QStringLiteral("2001"));

    // A memo saved in between leaves EditRecordset on its own set: the next cell still reaches its grid's
    // row.
    editor->Text17->setPlainText(QStringLiteral("工作总结"));
    click(*editor, QStringLiteral("CommandA003_0"));
    EXPECT_FALSE(type(appraisal, 1, 1, QStringLiteral("2000")));
    EXPECT_EQ(scalar(QStringLiteral("select A2510 from A025A001 where id=100")).toString(),
              QStringLiteral("2000"));
    EXPECT_EQ(scalar(QStringLiteral("select C0301 from A003A001")).toString(), QStringLiteral("工作总结"));

    // Numbers: an emptied cell keeps the stored number; a refused one is kept back whatever grid goes next.
    grid::SpreadGrid* teaching = editor->fpSpread.value(1);
    Q_EMIT teaching->gotFocus();
    // An empty text is not treated as a wrong number: the move is allowed and 45 stays in the
    // table.
    EXPECT_FALSE(type(teaching, 4, 1, QString()));
    EXPECT_EQ(scalar(QStringLiteral("select C0404 from A004A001")).toInt(), 45);
    teaching->setText(4, 1, QStringLiteral("12a"));
    // No leaveCell follows here, so the refusal stays pending for the next leave, whichever grid
    // raises it.
    Q_EMIT teaching->cellChanged(4, 1);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请正确输入数值信息！"));
    cancel = false;
    // The refusal is kept for the editor as a whole and not per grid: leaving a cell of the
    // appraisal grid is held back for the number refused in the teaching grid.
    Q_EMIT appraisal->leaveCell(1, 1, 1, 2, cancel);
    EXPECT_TRUE(cancel);
    // That leave has spent the refusal, so this move is free, and the month 1996-06 is stored as
    // its first day.
    EXPECT_FALSE(type(teaching, 1, 1, QStringLiteral("1996-06")));
    EXPECT_EQ(scalar(QStringLiteral("select C0401 from A004A001")).toString(), QStringLiteral("1996-06-01"));
}

TEST_P(SetGridTest, a_coded_cell_takes_its_code_from_the_picker_and_loses_it_with_delete)
{
    row(QStringLiteral("A025A001"), 100, {{QStringLiteral("A2510"), QStringLiteral("2001")}});
    row(QStringLiteral("A002A001"), 100, {{QStringLiteral("C0203"), QStringLiteral("北京")}});
    auto editor = person();
    grid::SpreadGrid* appraisal = editor->fpSpread.value(5);
    // The key signal used further down carries no cell, so Delete works on the active one, which
    // is this coded cell.
    appraisal->setActiveCell(2, 1);

    // A picker closed without a choice has to leave the cell as it was.
    pickerAnswers(std::nullopt);
    Q_EMIT appraisal->cellDoubleClicked(2, 1);
    EXPECT_TRUE(appraisal->text(2, 1).isEmpty());

    pickerAnswers(std::make_pair(QStringLiteral("02"), QStringLiteral("合格")));
    Q_EMIT appraisal->cellDoubleClicked(2, 1);
    // The cell shows the description while the table gets the code: 合格 on screen, 02 in A2520.
    EXPECT_EQ(appraisal->text(2, 1), QStringLiteral("合格"));
    EXPECT_EQ(scalar(QStringLiteral("select A2520 from A025A001")).toString(), QStringLiteral("02"));

    // The codes stay codes when the grid is rewritten from its cells.
    {
        // The grid's own save button writes nothing for this set, so the rewriting is driven
        // directly, with the columns and code descriptions built for A025 and type A001.
        db::Connection& c = connection();
        QList<ClsViewColumn> columns;
        SetGridColumns::SetShowColCollect(c, QStringLiteral("A025"), QStringLiteral("A001"), columns);
        GridCodeDescriptions codes(c);
        SetGridLoader loader(codes);
        GridRowCommands commands(SetGridStore(c, QStringLiteral("A025A001")), *appraisal, columns);
        commands.save(editor->EditRecordset, editor->DwNo, editor->A0100, editor->NewOrderID);
        // The save has to turn 合格 back into 02; writing the cell text as it stands would put the
        // description in the code column.
        EXPECT_EQ(stored(QStringLiteral("A025A001"), {QStringLiteral("A2510"), QStringLiteral("A2520")}),
                  (QStringList{QStringLiteral("2001|02")}));
        // Reloading goes the other way, from 02 in the table to 合格 in the cell, which closes the
        // round trip.
        commands.reload(editor->EditRecordset, editor->A0100, loader);
        EXPECT_EQ(appraisal->text(2, 1), QStringLiteral("合格"));
    }

    bool handled = false;
    Q_EMIT appraisal->keyDown(Qt::Key_Delete, Qt::NoModifier, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(appraisal->text(2, 1).isEmpty());
    // Clearing a coded cell reaches the table at once, unlike an emptied number cell, which keeps
    // its stored value.
    EXPECT_EQ(scalar(QStringLiteral("select A2520 from A025A001")), QVariant(QStringLiteral("")));

    // Delete in a plain cell is the grid's own; a double click in the work grid picks nothing.
    appraisal->setActiveCell(1, 1);
    handled = false;
    Q_EMIT appraisal->keyDown(Qt::Key_Delete, Qt::NoModifier, handled);
    // Left as false, the flag lets the grid carry on with its normal handling of the key.
    EXPECT_FALSE(handled);
    Q_EMIT editor->fpSpread.value(0)->cellDoubleClicked(3, 1);
    // The two dialogs are those of the cancelled and the answered pick above; the double click in
    // the work grid added none.
    EXPECT_EQ(m_ui.callsOf(ScriptedUi::Call::Kind::Dialog).size(), 2u);
}

TEST_P(SetGridTest, ctrl_enter_opens_a_cell_on_a_new_line)
{
    row(QStringLiteral("A002A001"), 100, {{QStringLiteral("C0203"), QStringLiteral("abc")}});
    auto editor = person();
    grid::SpreadGrid* work = editor->fpSpread.value(0);
    work->setActiveCell(3, 1);
    bool handled = false;
    Q_EMIT work->keyDown(Qt::Key_Return, Qt::ControlModifier, handled);
    // Marking the key as handled keeps the grid from also acting on Return by itself.
    EXPECT_TRUE(handled);
    // The line break is appended as a carriage return and line feed, after the text already in the
    // cell.
    EXPECT_EQ(work->text(3, 1), QStringLiteral("abc\r\n"));
    EXPECT_TRUE(work->isEditing());
}

TEST_P(SetGridTest, focus_on_another_set_marks_the_latest_row_of_the_one_before)
{
    row(QStringLiteral("A004A001"), 100, {{QStringLiteral("Status"), kOlder}});
    row(QStringLiteral("A004A001"), 200, {{QStringLiteral("Status"), kOlder}});
    auto editor = person();
    Q_EMIT editor->fpSpread.value(1)->gotFocus();
    EXPECT_EQ(editor->CurrentSetID, QStringLiteral("A004"));
    EXPECT_EQ(editor->EditRecordset.recordCount(), 2);
    // A second focus on the same set is no change of set, so no row may be marked yet.
    Q_EMIT editor->fpSpread.value(1)->gotFocus();
    EXPECT_EQ(count(QStringLiteral("A004A001 where Status='1000000000'")), 0);

    Q_EMIT editor->fpSpread.value(5)->gotFocus();
    EXPECT_EQ(editor->CurrentSetID, QStringLiteral("A025"));
    // Only the row with the largest id, 200, becomes current; the marking happens when the focus
    // goes to another set.
    EXPECT_EQ(stored(QStringLiteral("A004A001"), {QStringLiteral("Status")}),
              (QStringList{kOlder, kCurrent}));
    // The column definitions now belong to A025, whose columns are the year and the coded result.
    EXPECT_EQ(editor->ColumnDefs.size(), 2);
}

} // namespace
} // namespace zcps::records::test
