/*
 * Drives the unit tree editor and its unit dialog against a real database and compares what the
 * table, the tree and the list hold after an action. A typical test opens an editor on the six
 * units of the fixture, selects a node and calls the toolbar or menu handler directly. Answers to
 * questions and scripts for the dialog are queued on m_ui before the handler is called, because
 * they are used up while it runs. A second connection and refused statements show what the editor
 * keeps when its tree and the table disagree or a write fails.
 */
#include "lists/ListWindows.h"
#include "lists/UnitTreeStore.h"
#include "Refuse.h"
#include "ToolbarPictures.h"
#include "ui/WindowFactories.h"
#include "UnitTreeFixture.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QUuid>

namespace zcps::lists::test {
namespace {

using ui::Button;
using ui::Icon;

// Files applicants under the fixture's units, so that the delete tests can tell which person
// tables lose rows and which keep them.
class UnitTreeEditorTest : public UnitTreeTest
{
protected:
    // A person of the type filed under the unit; merit applicants get an honour-title row too.
    void addPerson(const QString& type, const QString& unit)
    {
        // A fresh A0100 keeps the persons apart: id, OrderID, Status and name are the same
        // constants in each row.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // A table name cannot be a bound parameter, so the type is spliced in (A002 gives
        // A001A002) while the unit, the id and the name are bound.
        db().execute(QStringLiteral("Insert into A001%1 (B0110, A0100, id, OrderID, Status, A0101) "
                                    "values (?, ?, 100, 1, '1000000000', ?)")
                         .arg(type),
                     {unit, id, QStringLiteral("某人")});
        // The title row carries the same B0110 and A0100 as the person row. It gives a delete a
        // second table to clear, and a place to fail after it has begun.
        if (type == QStringLiteral("A002")) {
            db().execute(QStringLiteral("Insert into A013A002 (B0110, A0100, id, OrderID, Status, A1301) "
                                        "values (?, ?, 100, 1, '1000000000', '02')"),
                         {unit, id});
        }
    }
    // Four A002, two A003 and two A001 applicants. One A002 and one A003 stand in 0102, outside
    // the subtree of 0101, and must outlive its deletion; both A001 applicants stand inside that
    // subtree.
    void addPersons()
    {
        for (const char* unit : {"0101", "010101", "01010101", "0102"})
            addPerson(QStringLiteral("A002"), QLatin1String(unit));
        for (const char* unit : {"010101", "0102"})
            addPerson(QStringLiteral("A003"), QLatin1String(unit));
        for (const char* unit : {"0101", "010101"})
            addPerson(QStringLiteral("A001"), QLatin1String(unit));
    }
    // One entry per row and not per distinct unit, so the list's size is also the number of
    // persons in the table. The sort makes the comparison independent of the engine's row order.
    QStringList unitsOf(const QString& table)
    {
        QStringList list;
        for (const QVariantList& row :
             allRows(db(), QStringLiteral("Select B0110 from %1 order by B0110").arg(table)))
            list << row.at(0).toString();
        return list;
    }
};

TEST_P(UnitTreeEditorTest, opens_for_each_side_on_the_merit_units_and_refuses_any_other_caller)
{
    ui::WindowFactories factories;
    registerListWindows(factories);
    for (const char* who : {"HZB", "ZCPS", "PYJL"}) {
        SCOPED_TRACE(who);
        // The window has no parent, so the unique_ptr is what deletes it at the end of each turn.
        // The caller travels in the argument map under the name of the editor's own member.
        std::unique_ptr<QWidget> window(
            factories.create(QStringLiteral("Frm_DepartmentManage"), m_session,
                             {{QStringLiteral("UWhoUseFrom"), QLatin1String(who)}}, nullptr));
        // The cast also proves that the window's name is registered for this class; the lines
        // below need the editor, hence the ASSERT after it.
        auto* editor = dynamic_cast<Frm_DepartmentManage*>(window.get());
        ASSERT_NE(editor, nullptr);
        // The window is not shown here, so the test runs Form_Load itself and reads its result:
        // true means the caller was accepted.
        EXPECT_TRUE(editor->Form_Load());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("单位管理 — 评优人员单位信息"));
        EXPECT_TRUE(editor->mnu_PYDw->isChecked());
        // Visibility is the action's own property, so it can be read without opening the menu.
        EXPECT_FALSE(editor->mnu_ZCDw->isVisible());
        QTreeWidgetItem* root = editor->selectedNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(UnitTreeLoader::keyOf(root), QStringLiteral("Root"));
        EXPECT_EQ(root->text(0), QStringLiteral("组织机构"));
        EXPECT_EQ(listed(*editor), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        EXPECT_EQ(editor->StatusPanel1->text(), QStringLiteral("单位管理"));
        // The root is selected after loading, and it can neither be edited nor get a sibling.
        EXPECT_FALSE(editor->Toolbar1_Edit->isEnabled());
        EXPECT_FALSE(editor->Toolbar1_AddTj->isEnabled());
    }
    // The accepted callers raised no message, so the one read below can only come from the refused
    // caller.
    EXPECT_TRUE(m_ui.calls().empty());

    // The caller's name is compared with its case: HZB was accepted above, hzb is not. The
    // fixture's open already runs Form_Load and drops its result, so the next line runs it a
    // second time to see the false.
    auto refused = open(QStringLiteral("hzb"));
    EXPECT_FALSE(refused->Form_Load());
    const auto message = m_ui.lastMessage();
    EXPECT_EQ(message.text, QStringLiteral("Do not Know Who use the From !(缺少参数)"));
    EXPECT_EQ(message.title, QStringLiteral("内部提示"));
    EXPECT_EQ(message.icon, Icon::Critical);
    EXPECT_EQ(refused->Tv->topLevelItemCount(), 0) << "nothing is loaded";
}

TEST_P(UnitTreeEditorTest, tree_hangs_units_by_parent_and_a_unit_without_parent_below_the_root)
{
    // No unit 09 exists, so 0901 has a parent code that leads nowhere. It must still appear, after
    // 01 and 02 below the root, or nobody could reach it in the tree.
    addUnit(QStringLiteral("0901"), QStringLiteral("无上级"), QStringLiteral("09"));
    auto editor = open();
    const UnitTreeLoader& tree = editor->tree();
    EXPECT_EQ(UnitTreeLoader::childCodes(tree.root()),
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("0901")}));
    EXPECT_EQ(UnitTreeLoader::childCodes(tree.unitNode(QStringLiteral("01"))),
              (QStringList{QStringLiteral("0101"), QStringLiteral("0102")}));
    // node takes the full key, UN followed by the code, while unitNode takes the bare code. The
    // parent found here is 010101, three levels below the root.
    QTreeWidgetItem* deepest = tree.node(QStringLiteral("UN01010101"));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(UnitTreeLoader::keyOf(deepest->parent()), QStringLiteral("UN010101"));
    EXPECT_EQ(deepest->text(0), QStringLiteral("高一级部"));

    // The list follows a click; the panel names the unit.
    click(*editor, QStringLiteral("UN01"));
    EXPECT_EQ(listed(*editor), (QStringList{QStringLiteral("0101"), QStringLiteral("0102")}));
    // Column 3 holds the telephone, which the fixture builds from the code; a shifted column would
    // show up as another prefix.
    EXPECT_EQ(listed(*editor, 3), (QStringList{QStringLiteral("电话0101"), QStringLiteral("电话0102")}));
    EXPECT_EQ(editor->StatusPanel1->text(), QStringLiteral("县局：01"));
    EXPECT_TRUE(editor->Toolbar1_Del->isEnabled());
    EXPECT_TRUE(editor->StatusPanel2->text().isEmpty());
}

// Covers both ways to add: AddTj puts the new unit beside the selected one, AddXj puts it below.
TEST_P(UnitTreeEditorTest, adds_a_sibling_from_the_proposal_and_the_first_child_of_an_empty_level)
{
    auto editor = open();
    click(*editor, QStringLiteral("UN0102"));
    onEditDialog([](Frm_EditUnit& dialog) {
        EXPECT_EQ(dialog.CurrentState, QStringLiteral("ADDTJ"));
        // The box holds only the part of the code below the parent. The children of 01 end in 01
        // and 02, so 03 is proposed, and it is stored as 01 + 03 = 0103.
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("03"));
        // The apostrophe would end a string literal if the name were pasted into the SQL; the row
        // read back below must hold it unchanged.
        enter(dialog, dialog.Text1->text(), QStringLiteral("O'Neil 学校"));
    });
    editor->Toolbar1_ButtonClick(QStringLiteral("AddTj"));
    EXPECT_FALSE(editor->blnOk);
    const auto added =
        allRows(db(), QStringLiteral("Select Description, PPtr, CPtr, CodeID from sr_Py_Department "
                                     "where Code='0103'"));
    ASSERT_EQ(added.size(), 1u);
    // PPtr is the parent's code, 01, the same as that of the selected sibling 0102.
    EXPECT_EQ(added[0],
              (QVariantList{QStringLiteral("O'Neil 学校"), QStringLiteral("01"), 0, QStringLiteral("UN")}));
    QTreeWidgetItem* node = editor->tree().unitNode(QStringLiteral("0103"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(UnitTreeLoader::keyOf(node->parent()), QStringLiteral("UN01"));
    EXPECT_EQ(editor->selectedNode(), node);

    // The add moved the selection to 0103, so 0102 has to be selected again before a child is
    // added to it.
    click(*editor, QStringLiteral("UN0102"));
    onEditDialog([](Frm_EditUnit& dialog) {
        // 0102 has no children, so there is no last code to count on from and the box starts
        // empty.
        EXPECT_TRUE(dialog.Text1->text().isEmpty());
        EXPECT_EQ(dialog.CodeBc, 0);
        EXPECT_EQ(dialog.CodeLen, 10);
        enter(dialog, QStringLiteral("1"), QStringLiteral("初中部"));
    });
    editor->Toolbar1_ButtonClick(QStringLiteral("AddXj"));
    // The typed 1 is appended to the parent's code: 0102 + 1 = 01021.
    EXPECT_EQ(db().scalar(QStringLiteral("Select PPtr from sr_Py_Department where Code='01021'")).toString(),
              QStringLiteral("0102"));
    // The parent is opened so that the new child can be seen.
    EXPECT_TRUE(editor->tree().unitNode(QStringLiteral("0102"))->isExpanded());
    EXPECT_NE(editor->tree().unitNode(QStringLiteral("01021")), nullptr);

    // With the root selected there is no sibling to add.
    click(*editor, QStringLiteral("Root"));
    editor->updateCommands();
    EXPECT_FALSE(editor->mnu_AddTj->isEnabled());
    EXPECT_FALSE(editor->mnu_delUnit->isEnabled());
    // The handler is called although the command is disabled, and no dialog is queued: it has to
    // stop by itself. Eight units are the fixture's six plus 0103 and 01021.
    editor->Toolbar1_ButtonClick(QStringLiteral("AddTj"));
    EXPECT_EQ(unitCodes().size(), 8);
}

TEST_P(UnitTreeEditorTest, refuses_a_used_or_empty_code_with_the_dialog_open_and_cancel_adds_nothing)
{
    auto editor = open();
    // A second connection to the same database plays the other running copy of the program.
    auto other = m_db->openAnother();
    click(*editor, QStringLiteral("Root"));
    onEditDialog([&](Frm_EditUnit& dialog) {
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("03"));
        // 01 is already in the loaded tree. The dialog has to stay open after the refusal, so that
        // the user can correct the code without typing the rest again.
        enter(dialog, QStringLiteral("01"), QStringLiteral("重复"));
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("单位编号为‘01’的单位已存在，请修改单位编码！"));
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("单位管理"));
        EXPECT_TRUE(dialog.isVisible());

        // Another copy takes the proposal meanwhile: the table is asked too.
        other->execute(QStringLiteral("Insert into sr_Py_Department (CodeID, Code, Description, PPtr, CPtr) "
                                      "values ('UN', '03', '别处', 'UN', 0)"));
        // The editor's tree was loaded before the other copy's insert and knows no 03, so only a
        // look into the table can find this duplicate.
        enter(dialog, QStringLiteral("03"), QStringLiteral("重复"));
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("单位编号为‘03’的单位已存在，请修改单位编码！"));
        EXPECT_TRUE(dialog.isVisible());
        // The script has to end with the dialog closed, because its result is what the waiting
        // handler receives; here it is the cancel.
        dialog.SuperBtn2->click();
    });
    editor->Toolbar1_ButtonClick(QStringLiteral("AddXj"));
    EXPECT_FALSE(editor->blnOk);
    EXPECT_EQ(unitCodes().size(), 7) << "the other copy's unit alone";
    // The tree is not reloaded after a cancel, so the other copy's 03 is in the table but not
    // among the root's children.
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("03")), nullptr);
    EXPECT_EQ(editor->tree().root()->childCount(), 2);

    // On an empty table the first unit gets no proposal, and an empty code would stand above every unit.
    db().execute(QStringLiteral("Delete from sr_Py_Department"));
    // A new editor is needed, since the first one still holds the tree of the units just deleted.
    auto empty = open();
    EXPECT_EQ(empty->tree().root()->childCount(), 0);
    EXPECT_EQ(UnitTreeLoader::keyOf(empty->selectedNode()), QStringLiteral("Root"));
    onEditDialog([&](Frm_EditUnit& dialog) {
        EXPECT_TRUE(dialog.Text1->text().isEmpty());
        enter(dialog, QString(), QStringLiteral("空"));
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("单位代码不能为空！"));
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("代码长度不符"));
        EXPECT_TRUE(dialog.isVisible());
        // The same dialog, still open after the refusal, now takes a valid code. Below the root
        // nothing is put in front, so 1 is stored as 1.
        enter(dialog, QStringLiteral("1"), QStringLiteral("第一个"));
    });
    empty->Toolbar1_ButtonClick(QStringLiteral("AddXj"));
    EXPECT_EQ(unitCodes(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(UnitTreeLoader::keyOf(empty->selectedNode()), QStringLiteral("UN1"));
}

TEST_P(UnitTreeEditorTest, a_refused_insert_is_reported_and_adds_no_node)
{
    auto editor = open();
    // The refusal comes from the database itself, so the editor meets a failing statement just
    // when it writes, after the dialog has accepted the entries.
    refuse(db(), QStringLiteral("sr_Py_Department"), QStringLiteral("INSERT"));
    click(*editor, QStringLiteral("UN02"));
    onEditDialog([](Frm_EditUnit& dialog) { enter(dialog, dialog.Text1->text(), QStringLiteral("新")); });
    // Unlike the failing edit and delete below, this call is not wrapped in ui::guarded: the
    // failed insert has to be reported without an exception leaving the handler.
    editor->Toolbar1_ButtonClick(QStringLiteral("AddTj"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    // The node may be added only after the row is stored; otherwise the tree would show a unit
    // that the table does not have.
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("03")), nullptr);
    EXPECT_EQ(editor->tree().root()->childCount(), 2);
}

TEST_P(UnitTreeEditorTest, edit_changes_name_and_contacts_never_the_code_and_misses_a_unit_deleted_meanwhile)
{
    auto editor = open();
    click(*editor, QStringLiteral("Root"));
    // The toolbar's Edit is disabled on the root, but the handler checks once more and answers
    // with a message instead of a dialog.
    editor->Toolbar1_ButtonClick(QStringLiteral("Edit"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("根结点不允许修改！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));

    click(*editor, QStringLiteral("UN0101"));
    onEditDialog([](Frm_EditUnit& dialog) {
        EXPECT_TRUE(dialog.Text1->isReadOnly());
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("0101"));
        EXPECT_EQ(dialog.Text2->text(), QStringLiteral("一中"));
        EXPECT_EQ(dialog.Text5->text(), QStringLiteral("手机0101"));
        dialog.Text3->setText(QStringLiteral("新联系人"));
        // enter leaves a read-only box alone, so 9999 is never typed. The code must stay fixed
        // because child units and persons refer to the unit by it.
        enter(dialog, QStringLiteral("9999"), QStringLiteral("第一中学"));
    });
    editor->Toolbar1_ButtonClick(QStringLiteral("Edit"));
    // The name and the contact changed; the mobile number was not touched in the dialog and must
    // come back as it was.
    EXPECT_EQ(
        allRows(db(), QStringLiteral("Select Description, LinkMan, LinkCombinedSet from sr_Py_Department "
                                     "where Code='0101'"))[0],
        (QVariantList{QStringLiteral("第一中学"), QStringLiteral("新联系人"), QStringLiteral("手机0101")}));
    EXPECT_EQ(unitCodes().size(), 6);
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("0101"))->text(0), QStringLiteral("第一中学"));
    // The unit stays selected: the list still shows its child and the panel already carries the
    // new name.
    EXPECT_EQ(listed(*editor), QStringList{QStringLiteral("010101")});
    EXPECT_EQ(editor->StatusPanel1->text(), QStringLiteral("第一中学：0101"));

    // A double click in the list edits the item's unit.
    click(*editor, QStringLiteral("Root"));
    // The root's list shows 01 and 02, so index 1 is 02. Lvw_DblClick gets no argument and works
    // on the current item.
    editor->Lvw->setCurrentItem(editor->Lvw->topLevelItem(1));
    // The unit disappears after the tree was loaded, so the dialog still opens with the old data
    // and only the save finds no row.
    m_db->openAnother()->execute(QStringLiteral("Delete from sr_Py_Department where Code='02'"));
    onEditDialog([](Frm_EditUnit& dialog) {
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("02"));
        enter(dialog, {}, QStringLiteral("改名"));
    });
    editor->Lvw_DblClick();
    EXPECT_EQ(UnitTreeLoader::keyOf(editor->selectedNode()), QStringLiteral("UN02"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("记录集中未发现单位元素！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统内部提示"));
    // Six units less the one deleted by the other copy: the edit must not bring 02 back as a new
    // row.
    EXPECT_EQ(unitCodes().size(), 5);
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("02"))->text(0), QStringLiteral("教研室"));

    // A refused write is reported and the node keeps its name.
    refuse(db(), QStringLiteral("sr_Py_Department"), QStringLiteral("UPDATE"));
    click(*editor, QStringLiteral("UN0102"));
    onEditDialog([](Frm_EditUnit& dialog) { enter(dialog, {}, QStringLiteral("改名")); });
    // Inside ui::guarded the failed update has to end as an error message and must not escape into
    // the test.
    ui::guarded([&] { editor->Toolbar1_ButtonClick(QStringLiteral("Edit")); });
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("0102"))->text(0), QStringLiteral("实验中学"));
}

// The root's click disables the toolbar's Edit and Del; the popup opened later on a unit still acts
// on that unit.
TEST_P(UnitTreeEditorTest, the_popup_edits_and_deletes_the_unit_it_was_opened_on_after_a_root_click)
{
    auto editor = open();
    click(*editor, QStringLiteral("Root"));
    // Precondition of this test: with Edit still enabled it would not show that the popup sets its
    // own state.
    ASSERT_FALSE(editor->Toolbar1_Edit->isEnabled());
    // The root was the last node clicked, so the handlers must take the unit from the right press
    // and not from that click.
    editor->Tv_RightPress(editor->tree().node(QStringLiteral("UN0102")), QPoint(0, 0));
    EXPECT_TRUE(editor->mnu_Edit->isEnabled());
    EXPECT_TRUE(editor->mnu_delUnit->isEnabled());
    onEditDialog([](Frm_EditUnit& dialog) {
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("0102"));
        enter(dialog, {}, QStringLiteral("实验学校"));
    });
    editor->mnu_Edit->trigger();
    // Triggering the action does not close the menu as a real pick would, so it is closed by hand
    // before the next step.
    editor->mnu0->close();
    EXPECT_EQ(
        db().scalar(QStringLiteral("Select Description from sr_Py_Department where Code='0102'")).toString(),
        QStringLiteral("实验学校"));

    // Back to the root, so that the delete too starts from the disabled toolbar.
    click(*editor, QStringLiteral("Root"));
    editor->Tv_RightPress(editor->tree().node(QStringLiteral("UN02")), QPoint(0, 0));
    m_ui.expectMessage(Button::Yes);
    editor->mnu_delUnit->trigger();
    editor->mnu0->close();
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("您是否确定要删除【教研室】")));
    EXPECT_FALSE(unitCodes().contains(QStringLiteral("02")));
}

TEST_P(UnitTreeEditorTest, toolbar_buttons_show_their_own_pictures_with_their_captions)
{
    auto editor = open();
    expectOwnPictures(*editor->Toolbar1);
}

TEST_P(UnitTreeEditorTest, delete_removes_the_subtree_with_its_merit_applicants_and_judges_only)
{
    addPersons();
    auto editor = open();
    click(*editor, QStringLiteral("UN0101"));
    // The answer must be queued first, since the question is asked and answered inside the
    // button's handler.
    m_ui.expectMessage(Button::Yes);
    editor->Toolbar1_ButtonClick(QStringLiteral("Del"));
    const auto question = m_ui.lastMessage();
    EXPECT_EQ(question.text,
              QStringLiteral("您是否确定要删除【一中】及下属单位吗？ 删除单位的同时将删除单位下的人员，"
                             "是否继续？"));
    EXPECT_TRUE(question.title.isEmpty());
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);

    // 0101, 010101 and 01010101 are gone. 0102 has the same parent but does not lie below 0101, so
    // it stays.
    EXPECT_EQ(unitCodes(), (QStringList{QStringLiteral("01"), QStringLiteral("0102"), QStringLiteral("02")}));
    EXPECT_EQ(unitsOf(QStringLiteral("A001A002")), QStringList{QStringLiteral("0102")});
    EXPECT_EQ(unitsOf(QStringLiteral("A013A002")), QStringList{QStringLiteral("0102")});
    EXPECT_EQ(unitsOf(QStringLiteral("A001A003")), QStringList{QStringLiteral("0102")});
    EXPECT_EQ(unitsOf(QStringLiteral("A001A001")),
              (QStringList{QStringLiteral("0101"), QStringLiteral("010101")}))
        << "title applicants' units live in the title side's table";

    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("0101")), nullptr);
    EXPECT_EQ(editor->tree().unitNode(QStringLiteral("01010101")), nullptr);
    // The selected node was deleted with its subtree; the selection goes to the root and not to
    // the former parent 01.
    EXPECT_EQ(UnitTreeLoader::keyOf(editor->selectedNode()), QStringLiteral("Root"));
    EXPECT_EQ(listed(*editor), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
}

TEST_P(UnitTreeEditorTest, a_delete_that_fails_part_way_leaves_every_row_and_the_tree)
{
    addPersons();
    // The title rows cannot be deleted, so the operation fails although the unit and person tables
    // would have allowed it.
    refuse(db(), QStringLiteral("A013A002"), QStringLiteral("DELETE"));
    auto editor = open();
    click(*editor, QStringLiteral("UN0101"));
    // The first press is answered No and must change nothing; the second, answered Yes, runs into
    // the refusal.
    m_ui.expectMessage(Button::No);
    editor->Toolbar1_ButtonClick(QStringLiteral("Del"));
    m_ui.expectMessage(Button::Yes);
    ui::guarded([&] { editor->Toolbar1_ButtonClick(QStringLiteral("Del")); });

    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    // Six units, four A002 and two A003 applicants are the full starting numbers. Whatever had
    // been deleted before the failure has to be rolled back with it.
    EXPECT_EQ(unitCodes().size(), 6);
    EXPECT_EQ(unitsOf(QStringLiteral("A001A002")).size(), 4);
    EXPECT_EQ(unitsOf(QStringLiteral("A001A003")).size(), 2);
    EXPECT_NE(editor->tree().unitNode(QStringLiteral("01010101")), nullptr);
    EXPECT_EQ(UnitTreeLoader::keyOf(editor->selectedNode()), QStringLiteral("UN0101"));
}

TEST_P(UnitTreeEditorTest, a_unit_with_an_empty_code_is_deleted_alone)
{
    addPersons();
    addUnit(QString(), QStringLiteral("无代码"), QStringLiteral("UN"));
    // Every code begins with the empty text, so a plain prefix match would take the whole table.
    // The result 1 is the number of units deleted.
    EXPECT_EQ(UnitTreeStore(db()).deleteSubtree(QString()), 1);
    EXPECT_EQ(unitCodes().size(), 6);
    EXPECT_EQ(unitsOf(QStringLiteral("A001A002")).size(), 4);
}

TEST_P(UnitTreeEditorTest, unit_summary_show_state_adds_one_for_title_units_and_two_for_merit_units)
{
    db().execute(QStringLiteral("Delete from sr_PS_Department"));
    // Without a table name the store works on the merit units, here the fixture's six; the title
    // table was emptied just before.
    EXPECT_EQ(UnitTreeStore(db()).count(), 6);
    EXPECT_EQ(UnitTreeStore(db(), UnitTreeStore::TitleUnitTable).count(), 0);
    // The state is a sum: 0 + 2 with merit units only, 1 + 2 = 3 once a title unit exists, and 1
    // when the merit units are gone.
    EXPECT_EQ(unitSummaryShowState(db()), 2);
    db().execute(QStringLiteral("Insert into sr_PS_Department (CodeID, Code, Description, PPtr, CPtr) "
                                "values ('UN', '01', ?, 'UN', 0)"),
                 {QStringLiteral("县局")});
    EXPECT_EQ(unitSummaryShowState(db()), 3);
    db().execute(QStringLiteral("Delete from sr_Py_Department"));
    EXPECT_EQ(unitSummaryShowState(db()), 1);
}

// Parameterised tests run only when instantiated; this does it for the engines the fixture
// supports.
ZCPS_ON_BOTH_ENGINES(UnitTreeEditorTest);

} // namespace
} // namespace zcps::lists::test
