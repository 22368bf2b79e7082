/*
 * Drives the panel windows without a user: a test creates a window, loads it, sets its fields or
 * current rows and calls the event handlers directly. Message boxes and the code picker go to the
 * scripted ui, whose answers have to be queued before the handler that asks for them runs. Results
 * are checked in three places: the controls, the last message, and the database through the stores
 * or plain SQL. Most tests walk one window through a whole session, so later steps depend on the
 * rows, selections and triggers left by earlier ones.
 */
#include "panel/PanelWindows.h"

#include "grid/SpreadGrid.h"
#include "lists/UnitTreeLoader.h"
#include "panel/CurrentPanelStore.h"
#include "panel/Frm_ChooseSyndic.h"
#include "panel/Frm_SetSenate.h"
#include "panel/Frm_SetSyndicPassWord.h"
#include "panel/Frm_SetSysInfo.h"
#include "panel/PanelListView.h"
#include "panel/PanelStore.h"
#include "PanelFixture.h"
#include "Refuse.h"
#include "startup/CodePickerBox.h"
#include "startup/Frm_CodeView.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zcps::panel::test {
namespace {

using ui::Button;
using ui::Icon;

const EvaluationKind& Title = EvaluationKind::title();
const EvaluationKind& Merit = EvaluationKind::merit();

// Holds the shortcuts for opening windows and reading grids; the session, the judges A to G and
// the scripted ui come from the fixture below it.
class PanelWindowsTest : public PanelTest
{
protected:
    // The code picker answers with a code and its description.
    void pickerAnswers(const QString& code, const QString& description)
    {
        // The answer runs later, when a handler opens the picker, so the texts are captured by
        // value. The cast to a reference throws if another dialog turns up, which fails the test
        // instead of filling the wrong window.
        m_ui.expectDialog([code, description](QDialog& dialog) {
            auto& picker = dynamic_cast<startup::Frm_CodeView&>(dialog);
            picker.UIsOk = true;
            picker.UCodeID = code;
            picker.UCodeDes = description;
            return int(QDialog::Accepted);
        });
    }
    // Form_Load is called by hand because the window is never shown; the lists and the tree are
    // filled there, not by the constructor alone.
    template <typename Window> std::unique_ptr<Window> open(const EvaluationKind& kind)
    {
        auto window = std::make_unique<Window>(m_session, kind);
        window->Form_Load();
        return window;
    }
    std::unique_ptr<Frm_ChooseSyndic> openPool(const EvaluationKind& kind, Frm_ChooseSyndic::Mode mode)
    {
        auto window = std::make_unique<Frm_ChooseSyndic>(m_session, kind, mode);
        window->Form_Load();
        return window;
    }
    // Returns nothing because ASSERT macros can be used only in void functions. A failed one
    // leaves this helper but not the calling test.
    static void clickUnit(Frm_ChooseSyndic& window, const QString& code)
    {
        QTreeWidgetItem* node = window.unitNode(code);
        ASSERT_NE(node, nullptr);
        window.Tv->setCurrentItem(node);
        window.Tv_Click(node);
    }
    // Grid rows count from 1 up to and including maxRows(), and text() takes the column before the
    // row.
    static QStringList column(const grid::SpreadGrid* grid, int col)
    {
        QStringList texts;
        for (int row = 1; row <= grid->maxRows(); ++row)
            texts << grid->text(col, row);
        return texts;
    }
    // Looks at the latest message only, so it has to follow the action directly. Messages without
    // a title or icon are expected as an empty text and Icon::None.
    void expectLastMessage(const QString& text, const QString& title, Icon icon)
    {
        const auto message = m_ui.lastMessage();
        EXPECT_EQ(message.text, text);
        EXPECT_EQ(message.title, title);
        EXPECT_EQ(message.icon, icon);
    }
    // Writes straight through the store, which spares a test from filling the editor when the
    // panel is only its starting point.
    int addPanel(const EvaluationKind& kind, const QString& codes, QList<PanelMember> members)
    {
        return PanelStore(db(), kind)
            .save(QStringLiteral("2026"), codes, QStringLiteral("会") + codes, members);
    }
};

// Five window names under two prefixes make ten registrations. The count catches a surplus name,
// and creating each window shows that both prefixes lead to a dialog with the same caption.
TEST_P(PanelWindowsTest, register_makes_each_window_by_its_name_with_its_caption)
{
    ui::WindowFactories factories;
    registerPanelWindows(factories);
    const QList<QPair<QString, QString>> windows{
        {QStringLiteral("SetSenate"), QStringLiteral("分配评委")},
        {QStringLiteral("ChooseSyndic"), QStringLiteral("选择评委")},
        {QStringLiteral("AddBlackSign"), QStringLiteral("添加黑名单")},
        {QStringLiteral("SetSyndicPassWord"), QStringLiteral("设置评委登录信息")},
        {QStringLiteral("SetSysInfo"), QStringLiteral("当前评议信息设置")},
    };
    EXPECT_EQ(factories.names().size(), 10);
    for (const char* prefix : {"Frm_ZCPS_", "Frm_ZCPY_"}) {
        for (const auto& [base, caption] : windows) {
            const QString name = QLatin1String(prefix) + base;
            // Created without a parent, so the pointer is the sole owner and destroys the window
            // at the end of each round.
            std::unique_ptr<QWidget> window(factories.create(name, m_session, {}, nullptr));
            ASSERT_NE(dynamic_cast<QDialog*>(window.get()), nullptr) << name.toStdString();
            EXPECT_EQ(window->objectName(), name);
            EXPECT_EQ(window->windowTitle(), caption);
        }
    }
}

// The box shows descriptions joined by + and keeps the codes in its tag joined by colons. Plus
// appends to both, and a code already there is added again; a double click replaces both.
TEST_P(PanelWindowsTest, the_code_box_picks_one_code_and_appends_more_with_plus)
{
    startup::CodePickerBox box(m_session, QStringLiteral("AM"));
    box.plusPressed();
    EXPECT_TRUE(m_ui.calls().empty()) << "+ on an empty box does nothing";
    pickerAnswers(QStringLiteral("0101"), QStringLiteral("中学高级教师"));
    box.DblClick();
    pickerAnswers(QStringLiteral("0101"), QStringLiteral("中学高级教师"));
    box.plusPressed();
    EXPECT_EQ(box.text(), QStringLiteral("中学高级教师+中学高级教师"));
    EXPECT_EQ(box.tag(), QStringLiteral("0101:0101"));
    pickerAnswers(QStringLiteral("0102"), QStringLiteral("中学一级教师"));
    box.DblClick();
    EXPECT_EQ(box.tag(), QStringLiteral("0102")) << "a double click starts the list afresh";
}

// Follows one panel through its life in the editor: the refused saves, the first good save, a save
// the database rejects, opening in a second window, and deletion.
TEST_P(PanelWindowsTest, panel_window_builds_checks_saves_opens_and_deletes_a_panel)
{
    auto window = open<Frm_SetSenate>(Title);
    EXPECT_EQ(window->objectName(), QStringLiteral("Frm_ZCPS_SetSenate"));
    EXPECT_EQ(window->txtZG->objectName(), QStringLiteral("txtZG"));
    // A title window opens without a year, which the first refused save below relies on. The box
    // has an entry ahead of 2005 and ends twenty years after the current one.
    EXPECT_EQ(window->cmbYear->currentText(), QString());
    EXPECT_EQ(window->cmbYear->itemText(1), QStringLiteral("2005"));
    EXPECT_EQ(window->cmbYear->itemText(window->cmbYear->count() - 1),
              QString::number(QDate::currentDate().year() + 20));

    // The tree: units with their pool judges (A, E, F), judges first under their unit.
    EXPECT_EQ(window->Tv->topLevelItem(0)->text(0), QStringLiteral("单位机构"));
    // Unit nodes are keyed by UN and the unit code, judge nodes by the person id alone.
    QTreeWidgetItem* unit01 = window->treeNode(QStringLiteral("UN01"));
    ASSERT_NE(unit01, nullptr);
    EXPECT_EQ(unit01->child(0)->text(0), QStringLiteral("评委F"));
    EXPECT_EQ(unit01->child(1)->text(0), QStringLiteral("一中"));
    EXPECT_EQ(window->treeNode(QStringLiteral("ID-B")), nullptr) << "not in the pool";
    EXPECT_EQ(window->treeNode(QStringLiteral("ID-D")), nullptr) << "blacklisted";

    // Adds A and F. The units in the list add nobody, and the second try with A changes nothing,
    // so a judge is on the panel at most once.
    for (const char* key : {"ID-A", "UN0101", "ID-A", "ID-F", "UN02"}) {
        window->Tv->setCurrentItem(window->treeNode(QLatin1String(key)));
        window->Add_Click();
    }
    EXPECT_EQ(letters(window->judges()), QStringLiteral("AF"));
    EXPECT_EQ(column(window->TDBGrid, 1), (QStringList{QStringLiteral("一中"), QStringLiteral("县局")}));

    // The checks run in a fixed order: year, codes, name. Each step fills in the one that was
    // missing and then meets the next message.
    window->Save_Click();
    expectLastMessage(QStringLiteral("评审年度没有设置！"), QStringLiteral("分配评委"), Icon::Warning);
    window->cmbYear->setCurrentText(QStringLiteral("2026"));
    window->Save_Click();
    expectLastMessage(QStringLiteral("评审专业资格没有设置！"), QStringLiteral("分配评委"), Icon::Warning);
    pickerAnswers(QStringLiteral("0101"), QStringLiteral("中学高级教师"));
    window->txtZG->DblClick();
    pickerAnswers(QStringLiteral("0102"), QStringLiteral("中学一级教师"));
    window->txtZG->plusPressed();
    // Blanks alone count as no name. Further down the surrounding blanks of a real name are cut
    // off before it is stored.
    window->txtSenateName->setText(QStringLiteral("   "));
    window->Save_Click();
    expectLastMessage(QStringLiteral("评审会名称没有设置！"), QStringLiteral("分配评委"), Icon::Warning);
    EXPECT_EQ(count(QStringLiteral("ZC_Senate")), 0);

    window->txtSenateName->setText(QStringLiteral("  中学评审会 "));
    window->Save_Click();
    expectLastMessage(QStringLiteral("保存成功！"), QStringLiteral("数据保存"), Icon::Information);
    // The table was empty until this save, so the panel has number 1.
    const Panel saved = *PanelStore(db(), Title).panel(1);
    EXPECT_EQ(saved.codes, QStringLiteral("0101:0102"));
    EXPECT_EQ(saved.name, QStringLiteral("中学评审会"));
    ASSERT_EQ(window->Lvw->topLevelItemCount(), 1);
    // The list shows the descriptions decoded from 0101:0102, not the codes themselves.
    EXPECT_EQ(window->Lvw->topLevelItem(0)->text(2), QStringLiteral("中学高级教师+中学一级教师"));

    // A failed save shows the error under the caption and changes nothing.
    window->TDBGrid->setActiveCell(1, 1);
    window->Del_Click();
    refuse(db(), QStringLiteral("ZC_SyndicPersonList"), QStringLiteral("INSERT"));
    window->Save_Click();
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("错误号：")))
        << m_ui.lastMessage().text.toStdString();
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("\n错误描述：")));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    EXPECT_EQ(letters(PanelStore(db(), Title).members(1)), QStringLiteral("AF"));

    // Another window opens the panel by a double click: fields and judges come back.
    auto other = open<Frm_SetSenate>(Title);
    other->Lvw->setCurrentItem(other->Lvw->topLevelItem(0));
    other->Lvw_DblClick();
    EXPECT_EQ(other->cmbYear->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(other->txtZG->tag(), QStringLiteral("0101:0102"));
    EXPECT_EQ(other->txtSenateName->text(), QStringLiteral("中学评审会"));
    EXPECT_EQ(letters(other->judges()), QStringLiteral("AF"));

    // The answer is queued first, as the click asks its question at once. No must leave the panel
    // alone, Yes removes it; the trigger still in place refuses inserts only and does not hinder
    // the delete.
    m_ui.expectMessage(Button::No);
    other->mnu_Del_Click();
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("删除评审会将删除此评审会的所有评委及投票信息，您确认吗？(Y/N)？"));
    EXPECT_EQ(m_ui.lastMessage().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(count(QStringLiteral("ZC_Senate")), 1);
    m_ui.expectMessage(Button::Yes);
    other->mnu_Del_Click();
    EXPECT_EQ(count(QStringLiteral("ZC_Senate")), 0);
    EXPECT_EQ(other->Lvw->topLevelItemCount(), 0);
    EXPECT_EQ(letters(other->judges()), QStringLiteral("AF")) << "the editor keeps what it showed";
}

// Each window remembers the panel as it last read or saved it and hands that to the store on
// saving. A refusal makes the window show the stored judges, which then become its new starting
// point.
TEST_P(PanelWindowsTest, a_save_over_judges_another_office_changed_is_refused_and_shows_theirs)
{
    const auto judge = [](const char* letter, const char* unit) {
        return PanelMember{QStringLiteral("ID-") + QLatin1String(letter), QLatin1String(unit), {}, {}};
    };
    const int id = addPanel(Title, QStringLiteral("0101"), {judge("A", "0101"), judge("F", "01")});
    auto first = open<Frm_SetSenate>(Title);
    auto second = open<Frm_SetSenate>(Title);
    // Both windows read the panel while it holds A and F, so from here they share the same
    // starting point.
    for (Frm_SetSenate* office : {first.get(), second.get()}) {
        office->Lvw->setCurrentItem(office->Lvw->topLevelItem(0));
        office->Lvw_DblClick();
    }
    const auto addE = [](Frm_SetSenate& office) {
        office.Tv->setCurrentItem(office.treeNode(QStringLiteral("ID-E")));
        office.Add_Click();
    };

    // The first office takes F off; the second, still showing F, adds E.
    first->TDBGrid->setActiveCell(1, 2);
    first->Del_Click();
    first->Save_Click();
    expectLastMessage(QStringLiteral("保存成功！"), QStringLiteral("数据保存"), Icon::Information);
    addE(*second);
    // The second office would write A, F and E over a list that is now just A. The save is
    // refused, so F does not come back unnoticed and E is not added either.
    second->Save_Click();
    const QString changed = QStringLiteral("该评审会的评委已被其他用户修改，本次修改未保存！");
    expectLastMessage(changed, QStringLiteral("分配评委"), Icon::Critical);
    EXPECT_EQ(letters(PanelStore(db(), Title).members(id)), QStringLiteral("A"));
    EXPECT_EQ(letters(second->judges()), QStringLiteral("A")) << "the stored judges shown again";

    // From what it now shows the second office saves; saving again in one window is no conflict.
    addE(*second);
    second->Save_Click();
    // The first of these saves changed the stored list to A and E. The repeat passes only if the
    // window took its own save as the new starting point.
    second->Save_Click();
    expectLastMessage(QStringLiteral("保存成功！"), QStringLiteral("数据保存"), Icon::Information);
    EXPECT_EQ(letters(PanelStore(db(), Title).members(id)), QStringLiteral("AE"));
    // The first window still starts from A, its own last save, while A and E are stored, so now it
    // is the one refused.
    first->Save_Click();
    expectLastMessage(changed, QStringLiteral("分配评委"), Icon::Critical);
    EXPECT_EQ(letters(first->judges()), QStringLiteral("AE"));

    // A panel another office deleted is not made anew from a list shown before.
    PanelStore(db(), Title).remove(id);
    second->Save_Click();
    expectLastMessage(changed, QStringLiteral("分配评委"), Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("ZC_Senate")), 0);
    EXPECT_TRUE(second->judges().isEmpty());
    EXPECT_EQ(second->Lvw->topLevelItemCount(), 0);
}

// Covers where the merit side differs: it starts on the current year, its code field has another
// object name, and its message for missing codes speaks of honour titles.
TEST_P(PanelWindowsTest, merit_panel_window_starts_on_this_year_and_names_its_honour_titles)
{
    // Inserted by SQL, since a year as old as 1990 is not among those the window offers.
    db().execute(QStringLiteral(
        "Insert into PY_Senate (SenateId, Ps_Year, Ps_CH, SenateName) values (4, '1990', '02', '旧会')"));
    auto window = open<Frm_SetSenate>(Merit);
    EXPECT_EQ(window->txtZG->objectName(), QStringLiteral("TxtCH"));
    EXPECT_EQ(window->cmbYear->currentText(), QString::number(QDate::currentDate().year()));
    window->txtSenateName->setText(QStringLiteral("会"));
    window->Save_Click();
    // The year is preset and the name is filled in, so the missing codes are the first thing the
    // save finds.
    expectLastMessage(QStringLiteral("参评荣誉称号没有设置！"), QStringLiteral("分配评委"), Icon::Warning);

    window->Lvw->setCurrentItem(window->Lvw->topLevelItem(0));
    window->Lvw_DblClick();
    EXPECT_EQ(window->cmbYear->currentIndex(), 0) << "a year the box lacks leaves it empty";
    EXPECT_EQ(window->txtZG->text(), QStringLiteral("省级优秀教师"));

    db().execute(QStringLiteral("Delete from sr_Py_Department"));
    // The message comes while the window loads. Without units the tree stays empty, not even a
    // root node being added.
    auto noUnits = open<Frm_SetSenate>(Merit);
    expectLastMessage(QStringLiteral("没有单位信息。请进入【单位管理】建立！"), QString(), Icon::None);
    EXPECT_EQ(noUnits->Tv->topLevelItemCount(), 0);
}

// A click on a unit loads the two lists, the buttons move judges between them in memory, and a
// save writes the flags. cmd1 and cmd2 move the current row, cmd3 and cmd4 the whole list.
TEST_P(PanelWindowsTest, pool_dialog_moves_judges_and_saves_their_flags)
{
    auto window = openPool(Title, Frm_ChooseSyndic::Mode::Pool);
    EXPECT_EQ(window->Tv->topLevelItem(0)->text(0), QStringLiteral("机构设置"));
    // No unit has been clicked yet, so the save has nobody to write and asks for a choice.
    window->Save_Click();
    expectLastMessage(QStringLiteral("请选择人员！"), QStringLiteral("提示"), Icon::Information);

    clickUnit(*window, QStringLiteral("01"));
    EXPECT_EQ(column(window->TDs, 1),
              (QStringList{QStringLiteral("评委B"), QStringLiteral("评委C"), QStringLiteral("评委G")}));
    EXPECT_EQ(column(window->TDd, 1), (QStringList{QStringLiteral("一中"), QStringLiteral("县局")}));
    // Row 2 of B, C and G is C. A moved judge goes to the end of the other list, which gives F and
    // C there, and later B, G and A here.
    window->TDs->setActiveCell(1, 2);
    window->cmd1_Click(); // C to the pool
    window->TDd->setActiveCell(1, 1);
    window->cmd2_Click(); // A out of it
    EXPECT_EQ(letters(*window->pending()), QStringLiteral("BGA"));
    EXPECT_EQ(letters(*window->chosen()), QStringLiteral("FC"));
    window->Save_Click();
    EXPECT_EQ(flagOf("A", QStringLiteral("ZC_SelectedSign")), QStringLiteral("0"));
    EXPECT_EQ(flagOf("C", QStringLiteral("ZC_SelectedSign")), QStringLiteral("1"));
    // B was never moved. It still goes from Null to 0, because a save writes both lists in full.
    EXPECT_EQ(flagOf("B", QStringLiteral("ZC_SelectedSign")), QStringLiteral("0"))
        << "a NULL pending flag is written";

    window->cmd1_Click();
    EXPECT_EQ(letters(*window->pending()), QStringLiteral("BGA")) << "no current row right after a save";
    // Moves B, G and A over and writes them without a separate save, which the flag of G shows.
    window->cmd3_Click(); // the title side saves at once
    EXPECT_EQ(flagOf("G", QStringLiteral("ZC_SelectedSign")), QStringLiteral("1"));

    auto merit = openPool(Merit, Frm_ChooseSyndic::Mode::Pool);
    clickUnit(*merit, QStringLiteral("0101"));
    // On the merit side the same button leaves the database alone, so G keeps the empty flag it
    // had.
    merit->cmd3_Click();
    EXPECT_EQ(flagOf("G", QStringLiteral("PY_SelectedSign")), QString()) << "merit >> only moves";
    merit->cmd4_Click();
    EXPECT_EQ(letters(*merit->chosen()), QString());
    // Clicking the unit again reads the lists from the database. Before it both A and G were
    // pending on screen; after it only G is.
    clickUnit(*merit, QStringLiteral("0101"));
    EXPECT_EQ(letters(*merit->pending()), QStringLiteral("G")) << "a click drops unsaved moves";
}

// The blacklist uses the same window class as the pool with another mode. It lists only judges in
// the pool and writes BlackSign, leaving the pool flag as it was.
TEST_P(PanelWindowsTest, blacklist_dialog_marks_pool_judges_of_the_unit)
{
    auto window = openPool(Merit, Frm_ChooseSyndic::Mode::Blacklist);
    EXPECT_EQ(window->objectName(), QStringLiteral("Frm_ZCPY_AddBlackSign"));
    EXPECT_EQ(window->saveButton->objectName(), QStringLiteral("Save"));
    EXPECT_EQ(window->exitButton->text(), QStringLiteral("返回"));
    clickUnit(*window, QStringLiteral("0101"));
    EXPECT_EQ(letters(*window->pending()), QStringLiteral("A"));
    EXPECT_EQ(letters(*window->chosen()), QStringLiteral("D"));
    // Moves A behind D, so the chosen list is D and A while the database still has Null for A.
    window->cmd3_Click();
    EXPECT_EQ(flagOf("A", QStringLiteral("BlackSign")), QStringLiteral("NULL")) << ">> never saves here";
    // Row 2 is A. Moving the whole list back starts with this row and then takes the rest from the
    // top, so A comes before D.
    window->TDd->setActiveCell(1, 2);
    window->cmd4_Click();
    EXPECT_EQ(letters(*window->pending()), QStringLiteral("AD"))
        << "the selected judge first, then from the top";
    // Puts A back on the blacklist while D stays pending, so the save has a judge to mark and one
    // to release.
    window->TDs->setActiveCell(1, 1);
    window->cmd1_Click();
    window->Save_Click();
    EXPECT_EQ(flagOf("A", QStringLiteral("BlackSign")), QStringLiteral("1"));
    EXPECT_EQ(flagOf("D", QStringLiteral("BlackSign")), QStringLiteral("0"));
    EXPECT_EQ(flagOf("D", QStringLiteral("PY_SelectedSign")), QStringLiteral("1"));
}

// The window gives one grid row to each member of the panel, with the user name in column 1 and
// the password in column 2. Entering a name or a start number fills its whole column.
TEST_P(PanelWindowsTest, account_dialog_numbers_checks_and_saves_the_seats_of_a_panel)
{
    // These members name no unit, yet each of them gets a seat, so the label and the grid show 3.
    const int staffed = addPanel(Title, QStringLiteral("0101"),
                                 {{QStringLiteral("ID-A"), {}, {}, {}},
                                  {QStringLiteral("ID-E"), {}, {}, {}},
                                  {QStringLiteral("ID-F"), {}, {}, {}}});
    const int empty = addPanel(Title, QStringLiteral("0102"), {});
    auto window = open<Frm_SetSyndicPassWord>(Title);
    EXPECT_EQ(window->labInfo->text(), QStringLiteral("当前共有     位评审"));
    selectPanel(window->Lvw, staffed);
    window->Lvw_Click();
    EXPECT_EQ(window->labInfo->text(), QStringLiteral("当前共有  3  位评审"));
    EXPECT_EQ(window->FpSp->maxRows(), 3);
    window->txtName->setText(QStringLiteral("judge"));
    window->txtName_Enter();
    // The blanks and the dot are removed before numbering, and the cleaned text goes back into the
    // box. 09 then runs on to 10 and 11.
    window->txtPwd->setText(QStringLiteral(" 09. "));
    window->txtPwd_Enter();
    EXPECT_EQ(window->txtPwd->text(), QStringLiteral("09"));
    EXPECT_EQ(column(window->FpSp, 2),
              (QStringList{QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(column(window->FpSp, 1), QStringList(3, QStringLiteral("judge")));

    // Column 2, row 3 now repeats the password of row 1. The save reports it and makes that cell
    // the active one.
    window->FpSp->setText(2, 3, QStringLiteral("09"));
    window->Save_Click();
    expectLastMessage(QStringLiteral("密码【09】已经被分配使用，请重新设置！"), QString(), Icon::None);
    EXPECT_EQ(window->FpSp->activeRow(), 3);
    EXPECT_EQ(window->FpSp->activeCol(), 2);
    // Empties the user name in row 2. It is reported although row 3 still has the repeated
    // password, as the save stops at the first problem.
    window->FpSp->setText(1, 2, QString());
    window->Save_Click();
    expectLastMessage(QStringLiteral("用户名称不能为空，请重新设置！"), QString(), Icon::None);
    EXPECT_EQ(count(QStringLiteral("ZC_SyndicLogin")), 0);

    // Fills the name column again, and the new start number below replaces the repeated password,
    // so the grid can be saved.
    window->txtName_Enter();
    window->txtPwd->setText(QStringLiteral("0001"));
    window->txtPwd_Enter();
    window->Save_Click();
    expectLastMessage(QStringLiteral("保存完毕！"), QStringLiteral("设置评委登录信息"), Icon::Information);
    EXPECT_EQ(
        count(QStringLiteral("ZC_SyndicLogin"), QStringLiteral("EnterSign = '0' and username = 'judge'")), 3);

    // Re-saving a panel being voted on asks first, No being the default; No writes nothing.
    db().execute(QStringLiteral("Update ZC_SyndicLogin set EnterSign = '1' where password = '0002'"));
    // The new series starts at 0101, so its passwords tell the new accounts from the old ones when
    // counting whether No wrote something.
    window->txtPwd->setText(QStringLiteral("0101"));
    window->txtPwd_Enter();
    m_ui.expectMessage(Button::No);
    window->Save_Click();
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("该评审会正在评审中，保存后所有评委的登录和提交标记将被清除，确认要保存吗？"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("设置评委登录信息"));
    EXPECT_EQ(m_ui.lastMessage().defaultButton, Button::No);
    EXPECT_EQ(count(QStringLiteral("ZC_SyndicLogin"), QStringLiteral("password = '0101'")), 0);
    // Yes replaces the accounts, and the login mark set above is gone: all three count with
    // EnterSign 0.
    m_ui.expectMessage(Button::Yes);
    window->Save_Click();
    EXPECT_EQ(
        count(QStringLiteral("ZC_SyndicLogin"), QStringLiteral("EnterSign = '0' and password like '01%'")),
        3);

    // A panel without judges: no rows, no save.
    selectPanel(window->Lvw, empty);
    window->Lvw_Click();
    EXPECT_EQ(window->FpSp->maxRows(), 0);
    EXPECT_FALSE(window->Save->isEnabled());
    // Going back to the first panel reads its accounts from the database, so the grid shows the
    // series saved last.
    selectPanel(window->Lvw, staffed);
    window->Lvw_Click();
    EXPECT_EQ(column(window->FpSp, 2),
              (QStringList{QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0103")}));
}

// The dialog selects the current panel when it loads and stores the chosen one on saving. Loading
// also removes a current row whose panel no longer exists.
TEST_P(PanelWindowsTest, current_panel_dialog_shows_clears_and_sets_the_current_meeting)
{
    // Opened while there are no merit panels, so nothing can be selected and the save only asks
    // for a choice.
    auto none = open<Frm_SetSysInfo>(Merit);
    none->SupBtnSave_Click();
    expectLastMessage(QStringLiteral("请选择当前评审议题！"), QStringLiteral("提示"), Icon::Information);

    const int first = addPanel(Merit, QStringLiteral("02"), {});
    const int second = addPanel(Merit, QStringLiteral("04"), {});
    // Set to the second panel so that the selection seen on loading cannot be just the first row
    // of the list.
    CurrentPanelStore(db(), Merit).setCurrent(second);
    auto window = open<Frm_SetSysInfo>(Merit);
    EXPECT_EQ(window->Lvw->columnCount(), 2);
    EXPECT_EQ(selectedPanel(window->Lvw), second);
    selectPanel(window->Lvw, first);
    window->SupBtnSave_Click();
    expectLastMessage(QStringLiteral("设置成功！"), QStringLiteral("提示"), Icon::Information);
    EXPECT_EQ(CurrentPanelStore(db(), Merit).current(), first);
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation")), 1);

    // Deletes the panel row by SQL. The store's remove would take the current row along, and there
    // would be nothing left for the dialog to clear.
    db().execute(QStringLiteral("Delete from PY_Senate where SenateId = ?"), {first});
    auto cleared = open<Frm_SetSysInfo>(Merit);
    EXPECT_EQ(selectedPanel(cleared->Lvw), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation")), 0);
}

// Runs the window tests on each engine; a TEST_P suite without an instantiation would not run at
// all.
ZCPS_ON_BOTH_ENGINES(PanelWindowsTest);

} // namespace
} // namespace zcps::panel::test
