/*
 * Checks how coded fields get from the window into the database, through the picker behind the
 * Text2 boxes and through the Combo1 lists. Each test loads an editor, calls its event handlers
 * directly and compares the control's text with the stored column. A picker answer must be queued
 * before the double click that opens the dialog. The database holds the code while the box shows
 * its description, so both sides are checked.
 */
#include "EditorFixture.h"
#include "startup/Frm_CodeView.h"

#include <QComboBox>
#include <QLineEdit>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

class CodeFieldsTest : public EditorTest
{
protected:
    // Reads without a where clause, so the result is tied to a particular person only while the
    // table holds a single row.
    QVariant stored(const QString& field, const QString& table = QStringLiteral("A001A001"))
    {
        return scalar(QStringLiteral("select %1 from %2").arg(field, table));
    }
};
ZCPS_ON_BOTH_ENGINES(CodeFieldsTest);

TEST_P(CodeFieldsTest, a_pick_stores_the_code_and_delete_clears_it)
{
    // No person number is passed, and no row exists until the first successful pick writes one.
    auto editor = load(QStringLiteral("A001"), 2);
    QLineEdit* region = editor->Text2.value(7);

    // Closing the picker without a choice must not create the person: the table stays empty and so
    // does the box.
    pickerAnswers(std::nullopt);
    editor->Text2_DblClick(7);
    EXPECT_EQ(count(QStringLiteral("A001A001")), 0);
    EXPECT_TRUE(region->text().isEmpty());

    pickerAnswers(std::make_pair(QStringLiteral("0102"), QStringLiteral("市中区")));
    editor->Text2_DblClick(7);
    EXPECT_EQ(region->text(), QStringLiteral("市中区"));
    ASSERT_EQ(count(QStringLiteral("A001A001")), 1);
    EXPECT_EQ(stored(QStringLiteral("C0101")).toString(), QStringLiteral("0102"));

    // A code without a description clears the field.
    pickerAnswers(std::make_pair(QStringLiteral("0103"), QStringLiteral(" ")));
    // The picker does return code 0103, but its description is a single blank, so null is stored
    // in place of the code.
    editor->Text2_DblClick(7);
    EXPECT_TRUE(stored(QStringLiteral("C0101")).isNull());

    // Picks again so that the Delete key below has a stored code to remove.
    pickerAnswers(std::make_pair(QStringLiteral("0102"), QStringLiteral("市中区")));
    editor->Text2_DblClick(7);
    editor->Text2_KeyDown(7, Qt::Key_Delete);
    EXPECT_TRUE(region->text().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("C0101")).isNull());

    // The exam set's row is made for the same person, with the window's order number.
    pickerAnswers(std::make_pair(QStringLiteral("01"), QStringLiteral("优秀")));
    // Box 13 belongs to another set, so its code goes to A012A001. The row there carries the
    // editor's own A0100, and the person table still has one row.
    editor->Text2_DblClick(13);
    EXPECT_EQ(stored(QStringLiteral("C1201"), QStringLiteral("A012A001")).toString(), QStringLiteral("01"));
    EXPECT_EQ(stored(QStringLiteral("A0100"), QStringLiteral("A012A001")).toString(), editor->A0100);
    EXPECT_EQ(count(QStringLiteral("A001A001")), 1);
}

TEST_P(CodeFieldsTest, delete_in_an_empty_box_of_a_new_person_creates_the_person)
{
    auto editor = load(QStringLiteral("A002"), 2);
    // Backspace acts like Delete. There is nothing to clear, yet the write still creates the
    // person's row, with C0130 null.
    editor->Text2_KeyDown(20, Qt::Key_Backspace);
    ASSERT_EQ(count(QStringLiteral("A001A002")), 1);
    EXPECT_EQ(stored(QStringLiteral("A0100"), QStringLiteral("A001A002")).toString(), editor->A0100);
    EXPECT_TRUE(stored(QStringLiteral("C0130"), QStringLiteral("A001A002")).isNull());
}

TEST_P(CodeFieldsTest, a_refused_write_is_reported_and_the_box_shows_what_the_database_holds)
{
    insert(QStringLiteral("A001A001"),
           {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("C0101"), QStringLiteral("0101")}});
    // Blocks updates alone. The row inserted above already exists, so the editor's write is an
    // update and fails.
    refuse(QStringLiteral("A001A001"), QStringLiteral("UPDATE"));
    auto editor = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));
    QLineEdit* region = editor->Text2.value(7);
    ASSERT_EQ(region->text(), QStringLiteral("历下区"));

    // The box must not keep the refused choice: it goes back to 历下区, the description of the stored
    // code 0101.
    pickerAnswers(std::make_pair(QStringLiteral("0102"), QStringLiteral("市中区")));
    editor->Text2_DblClick(7);
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(region->text(), QStringLiteral("历下区"));

    editor->Text2_KeyDown(7, Qt::Key_Delete);
    EXPECT_EQ(region->text(), QStringLiteral("历下区"));
    EXPECT_EQ(stored(QStringLiteral("C0101")).toString(), QStringLiteral("0101"));
}

TEST_P(CodeFieldsTest, the_combo_box_takes_only_lowest_level_codes)
{
    // The new code 0101 names 01 as its parent, so 01 is no longer a lowest-level code. It is
    // inserted before the editor loads so that the list can offer it.
    insert(QStringLiteral("sr_CodeItem"), {{QStringLiteral("CodeID"), QStringLiteral("AG")},
                                           {QStringLiteral("Code"), QStringLiteral("0101")},
                                           {QStringLiteral("Description"), QStringLiteral("优秀一等")},
                                           {QStringLiteral("PPtr"), QStringLiteral("01")}});
    auto editor = load(QStringLiteral("A001"), 2);
    QComboBox* grade = editor->Combo1.value(10);
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) then leaves
    // nothing selected. A misspelt entry would therefore act like the empty choice.
    const auto choose = [grade](const QString& text) { grade->setCurrentIndex(grade->findText(text)); };

    choose(QStringLiteral("01:优秀"));
    EXPECT_FALSE(editor->Combo1_Validate(10));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请输入最底层代码信息！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(count(QStringLiteral("A001A001")), 0);

    choose(QStringLiteral("0101:优秀一等"));
    EXPECT_TRUE(editor->Combo1_Validate(10));
    EXPECT_EQ(stored(QStringLiteral("C0127")).toString(), QStringLiteral("0101"));

    // An empty choice is valid and stores null over the earlier 0101.
    choose(QString());
    EXPECT_TRUE(editor->Combo1_Validate(10));
    EXPECT_TRUE(stored(QStringLiteral("C0127")).isNull());
    // Counts the messages of the whole test: the refusal of 01 is the single one, so the two
    // accepted choices were silent.
    EXPECT_EQ(m_ui.messageTexts().size(), 1);
}

} // namespace
} // namespace zcps::records::test
