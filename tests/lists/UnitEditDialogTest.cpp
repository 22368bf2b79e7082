/*
 * Drives the unit dialog through key presses and button clicks and reads the outcome from its
 * widgets and from the UnitEditResults it was built with. State, code width and preset texts are
 * set first, because loading, through Form_Load() or show(), fills the boxes from them. OK then
 * writes the entries at once for an edit; for a new unit it checks the code's length and emits
 * ValidateDepartmentCode, leaving the confirmation in blnOk to the owner's side.
 */
#include "lists/Frm_EditUnit.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace zcps::lists {
namespace {

using zcps::test::ScriptedUi;

TEST(UnitEditDialog, code_box_takes_three_typed_digits_or_stops_yet_shows_a_longer_code_whole)
{
    UnitEditResults owner;
    Frm_EditUnit dialog(owner);
    dialog.CurrentState = QStringLiteral("ADDXJ");
    dialog.Form_Load();
    // The letters and the space are dropped while digits and the point stay, so six keystrokes
    // leave 1.2, which already fills the three places.
    QTest::keyClicks(dialog.Text1, QStringLiteral("a1 .x2"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1.2"));
    QTest::keyClicks(dialog.Text1, QStringLiteral("3"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1.2")) << "no fourth character";
    // Deleting a character frees a place: the limit is on the length of the text, not on the
    // number of keys pressed.
    QTest::keyClick(dialog.Text1, Qt::Key_Backspace);
    QTest::keyClicks(dialog.Text1, QStringLiteral("9"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1.9"));

    // A proposal past the limit is shown whole, can be shortened, and takes no more.
    Frm_EditUnit wide(owner);
    wide.CurrentState = QStringLiteral("ADDTJ");
    wide.CodeBc = 2;
    // UnitCodeRules proposes 100 beside 99 at width 2, so a preset may be longer than CodeBc.
    wide.setCodeVal(QStringLiteral("100"));
    wide.Form_Load();
    // End drops any selection; otherwise the 5 could replace the text and Backspace could clear
    // all of it.
    QTest::keyClick(wide.Text1, Qt::Key_End);
    QTest::keyClicks(wide.Text1, QStringLiteral("5"));
    EXPECT_EQ(wide.Text1->text(), QStringLiteral("100"));
    QTest::keyClick(wide.Text1, Qt::Key_Backspace);
    EXPECT_EQ(wide.Text1->text(), QStringLiteral("10"));
}

TEST(UnitEditDialog, edit_locks_the_whole_code_and_ok_writes_trimmed_entries_without_a_check)
{
    ScriptedUi ui;
    UnitEditResults owner;
    // A marker that must survive OK, to show that EDIT leaves the owner's code alone.
    owner.DwCode = QStringLiteral("untouched");
    Frm_EditUnit dialog(owner);
    dialog.CurrentState = QStringLiteral("EDIT");
    dialog.CodeBc = 6;
    dialog.setCodeVal(QStringLiteral("010101"));
    dialog.Description = QStringLiteral("高中部");
    dialog.LinkTel = QStringLiteral("0536-1");
    QSignalSpy validate(&dialog, &Frm_EditUnit::ValidateDepartmentCode);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建单位"));
    EXPECT_TRUE(dialog.Text1->isReadOnly());
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("010101"));
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("高中部"));
    EXPECT_EQ(dialog.Text4->text(), QStringLiteral("0536-1"));
    dialog.Text2->setText(QStringLiteral("  高中部（新）  "));
    dialog.SuperBtn1->click();

    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(validate.count(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(owner.blnOk);
    EXPECT_EQ(owner.DwDes, QStringLiteral("高中部（新）"));
    EXPECT_EQ(owner.LinkTel, QStringLiteral("0536-1"));
    EXPECT_EQ(owner.DwCode, QStringLiteral("untouched"));
}

TEST(UnitEditDialog,
     new_unit_ok_checks_the_length_then_hands_the_code_to_the_owner_and_cancel_confirms_nothing)
{
    ScriptedUi ui;
    UnitEditResults owner;
    Frm_EditUnit dialog(owner);
    dialog.CurrentState = QStringLiteral("ADDXJ");
    dialog.CodeBc = 2;
    dialog.CodeLen = 4;
    dialog.ParentKey = QStringLiteral("01");
    dialog.setCodeVal(QStringLiteral("6"));
    // Nothing but the spy listens to the signal, so no handler sets blnOk and the dialog stays
    // open even after a valid code.
    QSignalSpy validate(&dialog, &Frm_EditUnit::ValidateDepartmentCode);
    dialog.show();
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("06"));
    EXPECT_TRUE(dialog.Text2->text().isEmpty());

    // Only the preset value was padded to 06. A code entered as 6 is checked as it stands, one
    // digit where CodeBc asks for two.
    dialog.Text1->setText(QStringLiteral("6"));
    dialog.SuperBtn1->click();
    const auto refused = ui.lastMessage();
    EXPECT_EQ(refused.text, QStringLiteral("代码长度不符，代码长度应为2位"));
    EXPECT_EQ(refused.title, QStringLiteral("代码长度不符"));
    EXPECT_EQ(refused.icon, ui::Icon::Critical);
    EXPECT_EQ(validate.count(), 0);
    EXPECT_TRUE(owner.DwCode.isEmpty());
    EXPECT_TRUE(dialog.isVisible());

    dialog.Text1->setText(QStringLiteral("06"));
    dialog.Text2->setText(QStringLiteral(" 初中部 "));
    dialog.SuperBtn1->click();
    EXPECT_EQ(validate.count(), 1);
    // ParentKey 01 and segment 06 join to the full code, four digits as in CodeLen.
    EXPECT_EQ(owner.DwCode, QStringLiteral("0106"));
    EXPECT_EQ(owner.DwDes, QStringLiteral("初中部"));
    EXPECT_FALSE(owner.blnOk) << "only the owner's check confirms a new unit";
    EXPECT_TRUE(dialog.isVisible());

    // Set by hand, so that the false below can only come from Cancel resetting it.
    owner.blnOk = true;
    dialog.SuperBtn2->click();
    EXPECT_FALSE(owner.blnOk);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace zcps::lists
