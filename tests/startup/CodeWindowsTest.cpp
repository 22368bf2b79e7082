/*
 * Drives the code picker, the code manager window and its edit dialogs without a user. A test
 * seeds its rows, builds the window, which loads its tree at that point, and queues a script for
 * each dialog it expects; the command that opens the dialog then runs the script, which reads and
 * fills the boxes, presses buttons by name and returns the dialog's result. Afterwards the tree
 * and the tables are compared, because a change has to reach both and a refused one neither.
 */
#include "CodeFixture.h"
#include "ScriptedUi.h"
#include "startup/Frm_CodeView.h"
#include "startup/Frm_ZCPS_CodeManage.h"
#include "startup/Frm_ZCPS_CodeManage_Edit1.h"
#include "startup/Frm_ZCPS_CodeManage_Edit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace zcps;
using startup::Frm_CodeView;
using startup::Frm_ZCPS_CodeManage;
using startup::Frm_ZCPS_CodeManage_Edit1;
using startup::Frm_ZCPS_CodeManage_Edit2;
using test::ScriptedUi;
using Kind = ScriptedUi::Call::Kind;

namespace {

// ASSERT_NE needs a function returning void and leaves only this function, so after a missing
// button the calling script runs on and still returns its result.
void press(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// The keys of every node in a tree, in tree order.
QStringList treeKeys(QTreeWidget* tree, int role)
{
    QStringList keys;
    // The iterator takes parents before their children and includes collapsed branches, so a key
    // counts whether or not it is on screen.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        keys.append((*it)->data(0, role).toString());
    return keys;
}

QStringList column(QTreeWidget* list, int col)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(col));
    return texts;
}

} // namespace

class CodePickerTest : public test::CodeFixture
{
};

TEST_P(CodePickerTest, only_codes_without_codes_below_them_are_picked)
{
    addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 4);
    addCode(QStringLiteral("ZA"), QStringLiteral("01"), QStringLiteral("一"), QStringLiteral("ZA"));
    addCode(QStringLiteral("ZA"), QStringLiteral("0101"), QStringLiteral("一一"), QStringLiteral("01"));
    addCode(QStringLiteral("ZA"), QStringLiteral("02"), QStringLiteral("二"), QStringLiteral("ZA"));
    addCode(QStringLiteral("ZA"), QStringLiteral("020"), QStringLiteral("二〇"), QStringLiteral("ZA"));
    // Its parent "03" is not added. The roots are then "01", "02", "020" and "0301", four in all,
    // with "0101" below "01".
    addCode(QStringLiteral("ZA"), QStringLiteral("0301"), QStringLiteral("无父"), QStringLiteral("03"));

    ScriptedUi ui;
    // Queued before pick is called, because pick opens the dialog and returns only once this
    // script has ended.
    ui.expectDialog([&](QDialog& d) {
        auto& view = dynamic_cast<Frm_CodeView&>(d);
        EXPECT_EQ(view.windowTitle(), QStringLiteral("选择"));
        // The code whose parent row is missing still shows, at the top level.
        EXPECT_EQ(view.Tv1->topLevelItemCount(), 4);
        EXPECT_NE(view.findNode(QStringLiteral("ZA:0301")), nullptr);
        EXPECT_EQ(view.findNode(QStringLiteral("ZA:0301"))->parent(), nullptr);

        // "02" has no child node, but "020" begins with it.
        for (const char* parent : {"ZA:01", "ZA:02"}) {
            view.Tv1_NodeClick(view.findNode(QString::fromLatin1(parent)));
            EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请录入到最底层！"));
            EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
            EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Information);
            // Neither click may leave a choice behind, so the Enter below is what sets the result.
            EXPECT_FALSE(view.UIsOk);
        }
        // Enter on the selected leaf accepts it.
        QTreeWidgetItem* leaf = view.findNode(QStringLiteral("ZA:0101"));
        // Enter takes the current item, so the leaf must be made current first.
        view.Tv1->setCurrentItem(leaf);
        QTest::keyClick(view.Tv1, Qt::Key_Return);
        return view.result();
    });
    const Frm_CodeView::Choice choice =
        Frm_CodeView::pick(session, QStringLiteral("ZA"), {}, QStringLiteral("选择"));
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.code, QStringLiteral("0101"));
    // A code of an ordinary set carries no prefix, so both forms are equal; for a unit they
    // differ, as the next test shows.
    EXPECT_EQ(choice.plainCode, QStringLiteral("0101"));
    EXPECT_EQ(choice.description, QStringLiteral("一一"));
}

TEST_P(CodePickerTest, a_unit_comes_back_with_its_prefix_and_an_empty_set_picks_nothing)
{
    // The fixture empties the code tables only, so units the schema may bring are removed here.
    db().execute(QStringLiteral("Delete from sr_Py_Department"));
    const QString insertUnit = QStringLiteral(
        "Insert into sr_Py_Department (CodeID, Code, Description, PPtr, CPtr) values ('UN', ?, ?, ?, 0)");
    db().execute(insertUnit, {QStringLiteral("01"), QStringLiteral("教育局"), QStringLiteral("UN")});
    db().execute(insertUnit, {QStringLiteral("0101"), QStringLiteral("一中"), QStringLiteral("01")});

    ScriptedUi ui;
    ui.expectDialog([](QDialog& d) {
        auto& view = dynamic_cast<Frm_CodeView&>(d);
        EXPECT_EQ(view.windowTitle(), QStringLiteral("代码显示"));
        // Unit keys join prefix and code without a colon, "UN01", where the keys of codes read
        // "ZA:01". The choice then holds "UN01" as code and "01" as plainCode.
        view.Tv1_NodeClick(view.findNode(QStringLiteral("UN01"))); // a parent unit is accepted
        return view.result();
    });
    const Frm_CodeView::Choice unit =
        Frm_CodeView::pick(session, QStringLiteral("UN"), QStringLiteral("sr_Py_Department"));
    EXPECT_TRUE(unit.ok);
    EXPECT_EQ(unit.code, QStringLiteral("UN01"));
    EXPECT_EQ(unit.plainCode, QStringLiteral("01"));
    EXPECT_EQ(unit.description, QStringLiteral("教育局"));

    ui.expectDialog([](QDialog& d) {
        auto& view = dynamic_cast<Frm_CodeView&>(d);
        EXPECT_EQ(view.Tv1->topLevelItemCount(), 0);
        // With no node to take, Enter must neither accept the dialog nor show a message.
        QTest::keyClick(view.Tv1, Qt::Key_Return);
        return QDialog::Rejected;
    });
    EXPECT_FALSE(Frm_CodeView::pick(session, QStringLiteral("QQ")).ok);
    EXPECT_TRUE(ui.callsOf(Kind::Message).empty());
}

ZCPS_ON_BOTH_ENGINES(CodePickerTest);

class CodeManagerTest : public test::CodeFixture
{
protected:
    void SetUp() override
    {
        CodeFixture::SetUp();
        // A skip raised in the base SetUp returns only from there, so each level has to check
        // before it touches the database.
        if (IsSkipped())
            return;
        addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 6);
        // The 1 marks "01" as having codes below it; the fixture's addCode writes a row as given
        // and does not mark the parent itself.
        addCode(QStringLiteral("ZA"), QStringLiteral("01"), QStringLiteral("一"), QStringLiteral("ZA"), 1);
        addCode(QStringLiteral("ZA"), QStringLiteral("0101"), QStringLiteral("一一"), QStringLiteral("01"));
        addCode(QStringLiteral("ZA"), QStringLiteral("0102"), QStringLiteral("一二"), QStringLiteral("01"));
    }

    // Clicks a tree node and runs a toolbar command on it.
    static void command(Frm_ZCPS_CodeManage& w, const QString& nodeKey, const QString& key)
    {
        QTreeWidgetItem* node = w.findNode(nodeKey);
        ASSERT_NE(node, nullptr) << nodeKey.toStdString();
        w.Tv->setCurrentItem(node);
        // Selecting an item from code sends no click, so the click handler is called by hand
        // before the command.
        w.Tv_NodeClick(node);
        w.Toolbar1_ButtonClick(key);
    }
    // The code keys the tree shows for a set, sorted.
    static QStringList treeCodes(Frm_ZCPS_CodeManage& w, const QString& set)
    {
        // The set's own key "ZA" has no colon and drops out here; "ZA:0101" stays, and mid(3)
        // below cuts it to "0101".
        QStringList keys = treeKeys(w.Tv, Frm_ZCPS_CodeManage::KeyRole).filter(set + QLatin1Char(':'));
        for (QString& key : keys)
            key = key.mid(set.size() + 1);
        keys.sort();
        return keys;
    }
};

TEST_P(CodeManagerTest, adds_codes_with_the_proposed_segment_and_changes_them)
{
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);
    EXPECT_EQ(w.StatusPanel1->text(), QStringLiteral("ZA:测试"));
    EXPECT_EQ(column(w.Lvw, 2), QStringList{QStringLiteral("01")});
    EXPECT_EQ(w.Lvw->topLevelItem(0)->data(0, Frm_ZCPS_CodeManage::ImageRole).toInt(), 2);

    // Below the set: the last first-level code "01" gives "2" in a box of 2 characters.
    ui.expectDialog([](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        EXPECT_EQ(edit.txtCode->text(), QStringLiteral("2"));
        EXPECT_EQ(edit.txtCode->maxLength(), 2);
        EXPECT_EQ(edit.txtUpCode->text(), QStringLiteral("ZA:测试"));
        EXPECT_EQ(edit.txtCodeDes->text(), QStringLiteral("【新建指标项】"));
        // Replaces the unpadded proposal; setText obeys maxLength, and two characters just fit.
        edit.txtCode->setText(QStringLiteral("02"));
        edit.txtCodeDes->setText(QStringLiteral("二"));
        edit.txtCodeSpell->setText(QStringLiteral("er"));
        press(d, "Save");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    command(w, QStringLiteral("ZA"), QStringLiteral("Add"));
    ASSERT_NE(w.findNode(QStringLiteral("ZA:02")), nullptr);
    // The command itself has to place the new node in the open tree; the test does not build the
    // window again.
    EXPECT_EQ(w.findNode(QStringLiteral("ZA:02"))->parent(), w.findNode(QStringLiteral("ZA")));

    // Below "01" whose last child is "0102": segment "03", full code "0103".
    ui.expectDialog([](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        EXPECT_EQ(edit.txtCode->text(), QStringLiteral("03"));
        EXPECT_EQ(edit.txtUpCode->text(), QStringLiteral("01:一"));
        edit.txtCodeDes->setText(QStringLiteral("一三"));
        press(d, "Save");
        return d.result();
    });
    command(w, QStringLiteral("ZA:01"), QStringLiteral("Add"));
    EXPECT_EQ(w.findNode(QStringLiteral("ZA:0103"))->parent(), w.findNode(QStringLiteral("ZA:01")));
    EXPECT_EQ(codesOf(QStringLiteral("ZA")),
              (QStringList{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102"),
                           QStringLiteral("0103"), QStringLiteral("02")}));
    // The spell "er" typed while adding is not stored; the change further down is what writes one.
    EXPECT_EQ(db().scalar(QStringLiteral("Select Spell from sr_CodeItem where Code='02'")).toString(),
              QString());

    // A change touches only the description and the spell.
    ui.expectDialog([](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        EXPECT_FALSE(edit.txtCode->isEnabled());
        EXPECT_EQ(edit.txtCode->text(), QStringLiteral("02"));
        EXPECT_EQ(edit.txtUpCode->text(), QStringLiteral("ZA:ZA:测试")); // the set key, then the set's text
        // A disabled box still takes setText, so this shows that saving ignores its text: the row
        // stays "02" and no sixth code appears.
        edit.txtCode->setText(QStringLiteral("09"));
        edit.txtCodeDes->setText(QStringLiteral("贰"));
        edit.txtCodeSpell->setText(QStringLiteral("e'r"));
        press(d, "Save");
        return d.result();
    });
    command(w, QStringLiteral("ZA:02"), QStringLiteral("Edit"));
    QTreeWidgetItem* changed = w.findNode(QStringLiteral("ZA:02"));
    EXPECT_EQ(changed->text(0), QStringLiteral("贰"));
    // The node's tag carries the spell after "Item:", so it must follow the change just as the
    // table does.
    EXPECT_EQ(changed->data(0, Frm_ZCPS_CodeManage::TagRole).toString(), QStringLiteral("Item:e'r"));
    EXPECT_EQ(db().scalar(QStringLiteral("Select Spell from sr_CodeItem where Code='02'")).toString(),
              QStringLiteral("e'r"));
    EXPECT_EQ(codesOf(QStringLiteral("ZA")).size(), 5);
    EXPECT_TRUE(ui.callsOf(Kind::Message).empty());
}

TEST_P(CodeManagerTest, a_change_shows_and_keeps_a_description_longer_than_the_typing_limit)
{
    // 45 characters, more than the 30 the box lets a user type.
    const QString longText = QString(45, QChar(0x957F));
    db().execute(QStringLiteral("Update sr_CodeItem set Description=? where CodeID='ZA' and Code='0101'"),
                 {longText});
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);
    ui.expectDialog([&](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        // QLineEdit cuts setText at maxLength, so with a limit of 30 in force here the last 15
        // characters would be lost, first from the box and then, on Save, from the table.
        EXPECT_EQ(edit.txtCodeDes->text(), longText);
        edit.txtCodeSpell->setText(QStringLiteral("chang"));
        press(d, "Save");
        return d.result();
    });
    command(w, QStringLiteral("ZA:0101"), QStringLiteral("Edit"));
    EXPECT_EQ(db().scalar(QStringLiteral("Select Description from sr_CodeItem where Code='0101'")).toString(),
              longText);
    EXPECT_EQ(w.findNode(QStringLiteral("ZA:0101"))->text(0), longText);

    // Typing into a new description still stops at 30 characters.
    ui.expectDialog([&](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        edit.txtCodeDes->clear();
        QTest::keyClicks(edit.txtCodeDes, QString(35, QLatin1Char('d')));
        EXPECT_EQ(edit.txtCodeDes->text(), QString(30, QLatin1Char('d')));
        press(d, "Return");
        return d.result();
    });
    command(w, QStringLiteral("ZA"), QStringLiteral("Add"));
}

TEST_P(CodeManagerTest, refuses_used_empty_and_overlong_codes)
{
    // Length 4 leaves two digits below "01" and none below "0101", which the two halves of this
    // test need.
    db().execute(QStringLiteral("Update sr_CodeCollect set Length=4"));
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);

    ui.expectDialog([&](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d);
        // Segment "02" below "01" makes "0102", which is already seeded; the message names the
        // full code, not the typed segment.
        edit.txtCode->setText(QStringLiteral("02"));
        press(d, "Save");
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("代码值【0102】已被使用！"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Information);
        edit.txtCode->clear();
        press(d, "Save");
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("代码值不能为空！"));
        EXPECT_TRUE(d.isVisible());
        press(d, "Return");
        return d.result();
    });
    command(w, QStringLiteral("ZA:01"), QStringLiteral("Add"));

    // "0101" has no room left below it in a set of length 4: no dialog opens.
    command(w, QStringLiteral("ZA:0101"), QStringLiteral("Add"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("代码位超长，不可新建下级代码！"));
    EXPECT_EQ(ui.lastMessage().title, QString());
    // Still the one dialog of the first command, so the second was refused before opening any.
    EXPECT_EQ(ui.callsOf(Kind::Dialog).size(), 1u);
    EXPECT_EQ(codesOf(QStringLiteral("ZA")).size(), 3);
    EXPECT_EQ(treeCodes(w, QStringLiteral("ZA")).size(), 3);
}

TEST_P(CodeManagerTest, a_failed_insert_leaves_the_tree_as_it_was)
{
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);
    // Another copy of the program adds the code after this window loaded its tree.
    addCode(QStringLiteral("ZA"), QStringLiteral("0103"), QStringLiteral("别处"), QStringLiteral("01"));

    ui.expectDialog([](QDialog& d) {
        // The proposal comes from the loaded tree, where "0102" is the last child, so Save tries
        // "0103" and meets the row added meanwhile.
        press(d, "Save");
        return d.result();
    });
    command(w, QStringLiteral("ZA:01"), QStringLiteral("Add"));
    ASSERT_EQ(ui.callsOf(Kind::Message).size(), 1u);
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::None);
    EXPECT_TRUE(ui.lastMessage().text.contains(QLatin1Char('\n'))); // number, then the engine's text
    EXPECT_EQ(treeCodes(w, QStringLiteral("ZA")),
              (QStringList{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102")}));
    // The other copy's text must survive: the failed insert may not overwrite it.
    EXPECT_EQ(db().scalar(QStringLiteral("Select Description from sr_CodeItem where Code='0103'")).toString(),
              QStringLiteral("别处"));
}

TEST_P(CodeManagerTest, delete_removes_from_the_tree_exactly_what_leaves_the_table)
{
    // Shown beside "01", not below it, but its text begins with "01": removing just the branch of
    // "01" from the tree would leave this node behind.
    addCode(QStringLiteral("ZA"), QStringLiteral("010"), QStringLiteral("一〇"), QStringLiteral("ZA"));
    addCode(QStringLiteral("ZA"), QStringLiteral("02"), QStringLiteral("二"), QStringLiteral("ZA"));
    addSet(QStringLiteral("ZB"), QStringLiteral("其他"), 4);
    addCode(QStringLiteral("ZB"), QStringLiteral("01"), QStringLiteral("乙"), QStringLiteral("ZB"));
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);

    // Drill-down: the set's list shows "01" with codes below; a double click lists them all.
    w.Lvw->setCurrentItem(w.Lvw->topLevelItem(0));
    w.Lvw_DblClick();
    EXPECT_EQ(column(w.Lvw, 2),
              (QStringList{QStringLiteral("010"), QStringLiteral("0101"), QStringLiteral("0102")}));
    EXPECT_EQ(w.StatusPanel1->text(), QStringLiteral("ZA:测试"));

    // Answers are queued like dialogs: this No is used up by the next question, and all five codes
    // must remain.
    ui.expectMessage(ui::Button::No);
    command(w, QStringLiteral("ZA:01"), QStringLiteral("Del"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("您确认要删除【一】代码及下级代码吗？"));
    EXPECT_EQ(ui.lastMessage().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(codesOf(QStringLiteral("ZA")).size(), 5);

    ui.expectMessage(ui::Button::Yes);
    command(w, QStringLiteral("ZA:01"), QStringLiteral("Del"));
    EXPECT_EQ(codesOf(QStringLiteral("ZA")), QStringList{QStringLiteral("02")});
    EXPECT_EQ(treeCodes(w, QStringLiteral("ZA")), QStringList{QStringLiteral("02")});
    // The list was showing what lies below "01", so it has to empty along with the tree.
    EXPECT_EQ(w.Lvw->topLevelItemCount(), 0);

    ui.expectMessage(ui::Button::Yes);
    command(w, QStringLiteral("ZB"), QStringLiteral("Del"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("您确认要删除【ZB:其他】代码类别吗？"));
    EXPECT_EQ(w.findNode(QStringLiteral("ZB")), nullptr);
    EXPECT_EQ(w.findNode(QStringLiteral("ZB:01")), nullptr);
    EXPECT_TRUE(codesOf(QStringLiteral("ZB")).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("Select count(*) from sr_CodeCollect")).toInt(), 1);
}

TEST_P(CodeManagerTest, set_length_may_only_grow_up_to_20)
{
    ScriptedUi ui;
    Frm_ZCPS_CodeManage w(session);
    ui.expectDialog([&](QDialog& d) {
        auto& edit = dynamic_cast<Frm_ZCPS_CodeManage_Edit2&>(d);
        EXPECT_EQ(edit.txtLen->text(), QStringLiteral("6"));
        EXPECT_EQ(edit.txtCodeDes->text(), QStringLiteral("测试"));
        struct Refusal
        {
            const char* length;
            QString text;
            ui::Icon icon;
        };
        // The stored length is 6, so 5 would shrink it, and 21 passes the upper bound; an empty
        // box and "7a" do not read as whole numbers. Each refusal keeps the dialog open, which
        // lets one script try them all.
        const Refusal refusals[] = {
            {"5", QStringLiteral("代码长度只可增加！"), ui::Icon::Information},
            {"21", QStringLiteral("代码长度不能超过20位！"), ui::Icon::Critical},
            {"", QStringLiteral("代码长度必须是整数！"), ui::Icon::Information},
            {"7a", QStringLiteral("代码长度必须是整数！"), ui::Icon::Information},
        };
        for (const Refusal& r : refusals) {
            edit.txtLen->setText(QString::fromLatin1(r.length));
            press(d, "Save");
            EXPECT_EQ(ui.lastMessage().text, r.text) << r.length;
            EXPECT_EQ(ui.lastMessage().icon, r.icon) << r.length;
            EXPECT_TRUE(d.isVisible());
        }
        // Read while the dialog is still open, to show that no refused value reached the table.
        EXPECT_EQ(db().scalar(QStringLiteral("Select Length from sr_CodeCollect")).toInt(), 6);
        // Read as the number 7, and the blanks round the name are cut, as the stored length and
        // the node text below show.
        edit.txtLen->setText(QStringLiteral("007"));
        edit.txtCodeDes->setText(QStringLiteral(" 新名 "));
        press(d, "Save");
        return d.result();
    });
    command(w, QStringLiteral("ZA"), QStringLiteral("Edit"));
    EXPECT_EQ(w.findNode(QStringLiteral("ZA"))->text(0), QStringLiteral("ZA:新名"));
    EXPECT_EQ(db().scalar(QStringLiteral("Select Length from sr_CodeCollect")).toInt(), 7);

    // The next first code below a leaf now sees the new room.
    ui.expectDialog([](QDialog& d) {
        // The new length 7 minus the 4 digits of "0101" leaves 3.
        EXPECT_EQ(dynamic_cast<Frm_ZCPS_CodeManage_Edit1&>(d).txtCode->maxLength(), 3);
        return QDialog::Rejected;
    });
    command(w, QStringLiteral("ZA:0101"), QStringLiteral("Add"));
}

ZCPS_ON_BOTH_ENGINES(CodeManagerTest);

// Needs no database: the dialog is set up through its public fields, which must be filled before
// Form_Load because the box gets its first text from them.
TEST(CodeEditDialogs, code_box_takes_digits_only_and_drops_backspace)
{
    Frm_ZCPS_CodeManage_Edit1 edit;
    edit.UWorkState = 1;
    edit.UCode = QStringLiteral("1");
    edit.UCodeLen = 3;
    edit.Form_Load();
    edit.show();
    edit.txtCode->setFocus();
    edit.txtCode->end(false);
    // "a" and "-" are dropped, leaving "12", and the Backspace after them changes nothing.
    QTest::keyClicks(edit.txtCode, QStringLiteral("a2-"));
    QTest::keyClick(edit.txtCode, Qt::Key_Backspace);
    EXPECT_EQ(edit.txtCode->text(), QStringLiteral("12"));
    edit.txtCode->home(false);
    // Delete does work where Backspace does not: "12" becomes "2". Then "3" and "4" go in before
    // it, and "5" finds the box full at 3 characters.
    QTest::keyClick(edit.txtCode, Qt::Key_Delete);
    QTest::keyClicks(edit.txtCode, QStringLiteral("345"));
    EXPECT_EQ(edit.txtCode->text(), QStringLiteral("342")); // at most UCodeLen characters
}
