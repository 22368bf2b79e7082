/*
 * Drives the three person-list windows as a user does, through tree clicks, menu items, toolbar
 * keys and grid events, and reads back grids, status panels and messages. A test fills the
 * database, opens a window and chooses a unit, because listing, adding and most tools work on the
 * unit or row chosen before. Answers to dialogs and questions are scripted, so each expectation
 * has to be set before the command that raises it. The tools behind the menus are replaced by a
 * recorder whose requests are then compared. Rows are often changed behind the window's back to
 * tell a new query from a grid that merely kept its content.
 */
#include "lists/Frm_ZCPY_PersList.h"
#include "lists/ListTools.h"
#include "lists/ListWindows.h"
#include "lists/MeritOrderClause.h"
#include "PersonListFixture.h"
#include "records/ApplicantEditor.h"
#include "records/Frm_Hzb_Syndic.h"
#include "Refuse.h"
#include "ToolbarPictures.h"
#include "ui/WindowFactories.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace zcps::lists::test {

namespace {

// Records what the person lists hand to their tools; a scheme run answers with `schemeResult`.
class RecordingTools : public ListTools
{
public:
    // The handler runs inside the call, so when the open command returns, the result is already in
    // the window. Without a scheme result the handler is not called and the window gets no answer.
    void openQuerySchemes(Session&, const QString& UTypeid, const QueryResultHandler& handler,
                          QWidget*) override
    {
        schemes << UTypeid;
        if (schemeResult)
            handler(QStringLiteral("方案一"), *schemeResult);
    }
    void openRoster(Session&, const RosterRequest& request, QWidget*) override { rosters.push_back(request); }
    void openUpdateBatch(Session&, const UpdateBatchRequest& request, QWidget*) override
    {
        updates.push_back(request);
    }
    void openFieldAdjustment(Session&, const QString& UTypeid, QWidget*) override { adjustments << UTypeid; }

    QStringList schemes;
    // Unset means that no scheme was run; set but empty means that one was run and gave no query.
    // The window treats the two differently.
    std::optional<db::BoundQuery> schemeResult;
    std::vector<RosterRequest> rosters;
    std::vector<UpdateBatchRequest> updates;
    QStringList adjustments;
};

} // namespace

class PersonListWindowTest : public PersonListTest
{
protected:
    // The tools are set by a free function and not per window, so TearDown has to take them back
    // or they would reach into the next test. The fixture keeps its own pointer to read what was
    // recorded.
    void SetUp() override
    {
        PersonListTest::SetUp();
        m_tools = std::make_shared<RecordingTools>();
        setListTools(m_tools);
    }
    void TearDown() override { setListTools(nullptr); }

    // Title applicants of 一中 in a known order: region, then order number, then id.
    void addTitleApplicants()
    {
        // T3 has the lowest order number and goes in first, yet must be listed last, since region
        // 0102 follows 0101. T1 and T2 agree in region and number and go in with the higher id
        // first, so the right order T1, T2, T3 cannot come from the insertion.
        addPerson(QStringLiteral("A001"), QStringLiteral("T3"), QStringLiteral("0101"),
                  QStringLiteral("王芳"),
                  {{QStringLiteral("C0101"), QStringLiteral("0102")}, {QStringLiteral("OrderID"), 1}});
        addPerson(QStringLiteral("A001"), QStringLiteral("T2"), QStringLiteral("0101"),
                  QStringLiteral("李明"),
                  {{QStringLiteral("C0101"), QStringLiteral("0101")}, {QStringLiteral("OrderID"), 2}});
        addPerson(QStringLiteral("A001"), QStringLiteral("T1"), QStringLiteral("0101"),
                  QStringLiteral("张强"),
                  {{QStringLiteral("C0101"), QStringLiteral("0101")}, {QStringLiteral("OrderID"), 2}});
        // T4 belongs to the sub-unit 010101 and must not show up when 0101 is clicked.
        addPerson(QStringLiteral("A001"), QStringLiteral("T4"), QStringLiteral("010101"),
                  QStringLiteral("赵六"));
    }

    // A new window of each of the three lists, loaded.
    std::vector<std::unique_ptr<Frm_PersList>> everyList()
    {
        // All three windows are open at the same time on one session and one database. What a test
        // deletes through one of them is missing when the next one is clicked.
        std::vector<std::unique_ptr<Frm_PersList>> lists;
        lists.push_back(open<Frm_ZCPS_PersList>());
        lists.push_back(open<Frm_Hzb_PersList>());
        lists.push_back(open<Frm_ZCPY_PersList>());
        return lists;
    }

    std::shared_ptr<RecordingTools> m_tools;
};

TEST_P(PersonListWindowTest, opens_with_the_sides_captions_menus_and_tree)
{
    auto title = open<Frm_ZCPS_PersList>();
    EXPECT_EQ(title->windowTitle(), QStringLiteral("人员管理 — 职称参评人员"));
    EXPECT_EQ(title->objectName(), QStringLiteral("Frm_ZCPS_PersList"));
    EXPECT_EQ(title->mnu_Print->text(), QStringLiteral("职称参评人员呈报表"));
    EXPECT_EQ(title->mnu_Add->text(), QStringLiteral("新    增"));
    EXPECT_EQ(title->mnu_Add->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(title->mnu_SyndicPersons->text(), QStringLiteral("评                委"));
    EXPECT_TRUE(title->mnu_Persons->isChecked());
    // A null pointer would crash the next line, so this check ends the test. The title window has
    // this menu but hides it, while the merit window further down has none at all.
    ASSERT_NE(title->mnu_Judges, nullptr);
    EXPECT_FALSE(title->mnu_Judges->menuAction()->isVisible());
    EXPECT_FALSE(title->mnu_Reviews->menuAction()->isVisible());
    EXPECT_EQ(title->tree().root()->child(0)->text(0), QStringLiteral("县局"));
    EXPECT_EQ(title->FpSpList->maxCols(), title->ListColumns().size());
    // The query grid has one column more than the list grid, for the unit in front.
    EXPECT_EQ(title->FpSpQuery->maxCols(), title->ListColumns().size() + 1);
    // Grid cells are addressed by column first and then row. Row 0 holds the headings and column 0
    // the row numbers.
    EXPECT_EQ(title->FpSpQuery->text(1, 0), QStringLiteral("单位"));
    EXPECT_EQ(title->FpSpList->text(0, 0), QStringLiteral("序号"));
    EXPECT_FALSE(title->FpSpList->isEditable());
    EXPECT_EQ(title->FpSpQuery->backColor(2, 1), QColor()); // no rows yet

    auto merit = open<Frm_Hzb_PersList>();
    EXPECT_EQ(merit->windowTitle(), QStringLiteral("人员管理 — 评优参评人员"));
    EXPECT_EQ(merit->mnu_Persons->objectName(), QStringLiteral("mnu_PyPersons"));
    EXPECT_EQ(merit->mnu_Print->text(), QStringLiteral("评优参评人员呈报表"));
    EXPECT_EQ(merit->mnu_Del->text(), QStringLiteral("删 除"));
    EXPECT_EQ(merit->mnu_Judges, nullptr);
    EXPECT_EQ(merit->CurrentTypeID(), QStringLiteral("A002"));
    // Opening the merit window has loaded the order clause into the session, where later listings
    // find it.
    EXPECT_FALSE(m_session.MeritOrderClause.isEmpty());

    // Each side reads its own unit table. Emptying this one leaves the tree of the title window
    // opened below as it was.
    db().execute(QStringLiteral("Delete from sr_Py_Department"));
    open<Frm_Hzb_PersList>();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有单位信息，请进入单位管理建立单位！"));

    // No list column in the dictionary: said so, and the window opens with its tree.
    db().execute(QStringLiteral("Update sr_BuiltItem set ShowSign='0' where TypeID='A001'"));
    auto bare = open<Frm_ZCPS_PersList>();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("处理【Sr_BuitlItem】表中信息时，出现错误！"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(bare->tree().root()->childCount(), 1);
    // Without columns there is nothing to fill, but a unit click must still pass without failing.
    click(*bare, QStringLiteral("UN0101"));
    EXPECT_EQ(bare->FpSpList->maxCols(), 0);
}

TEST_P(PersonListWindowTest, the_factories_give_new_windows_by_their_names)
{
    ui::WindowFactories factories;
    registerListWindows(factories);
    // The window is created without a parent, so nothing else deletes it and the test takes
    // ownership.
    std::unique_ptr<QWidget> title(
        factories.create(QStringLiteral("Frm_ZCPS_PersList"), m_session, {}, nullptr));
    EXPECT_NE(dynamic_cast<Frm_ZCPS_PersList*>(title.get()), nullptr);
    std::unique_ptr<QWidget> merit(factories.create(QStringLiteral("Frm_Hzb_PersList"), m_session,
                                                    {{QStringLiteral("UFormShowStatue"), 3}}, nullptr));
    // The cast gives null for a window of another class, and the check ends the test before it is
    // used. The value 3 shows that the parameter map reaches the window's member of the same name.
    auto* hzb = dynamic_cast<Frm_Hzb_PersList*>(merit.get());
    ASSERT_NE(hzb, nullptr);
    EXPECT_EQ(hzb->UFormShowStatue, 3);
}

TEST_P(PersonListWindowTest, a_unit_click_lists_the_units_own_persons_in_order)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    click(*list, QStringLiteral("UN0101"));
    // T1 and T2 share region 0101 and number 2, so the id puts T1 first; T3 follows because of its
    // region. T4 is missing, as a unit's listing leaves its sub-units out, and the status line
    // counts 3 accordingly.
    EXPECT_EQ(names(*list->FpSpList),
              (QStringList{QStringLiteral("张强"), QStringLiteral("李明"), QStringLiteral("王芳")}));
    EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【3】人"));
    EXPECT_EQ(list->HighlightedRow(), 1);
    // Region names come from the code set, in the pale yellow of coded columns.
    const int region = 4;
    // Grid columns count from 1 and the column list from 0, hence the subtraction. If the
    // dictionary put another field in fourth place, the colour and text checks below would say
    // nothing, so the test ends here.
    ASSERT_EQ(list->ListColumns().at(region - 1).FieldName, QStringLiteral("C0101"));
    // Row 3 is T3, whose stored code 0102 is shown as the region's name.
    EXPECT_EQ(list->FpSpList->text(region, 3), QStringLiteral("市中区"));
    EXPECT_EQ(list->FpSpList->backColor(region, 1), QColor(255, 255, 223));

    // The same node again runs no query: the grid keeps what it shows although the data changed.
    db().execute(QStringLiteral("Delete from A001A001 where A0100='T1'"));
    // The mark in the panel shows that the repeated click is still handled: the text is cleared
    // although the grid stays at three rows with one of them already deleted.
    list->StatusPanel1->setText(QStringLiteral("x"));
    click(*list, QStringLiteral("UN0101"));
    EXPECT_EQ(list->FpSpList->maxRows(), 3);
    EXPECT_TRUE(list->StatusPanel1->text().isEmpty());

    // The root is no unit, so choosing it empties the grid and switches the batch update off.
    click(*list, QStringLiteral("Root"));
    EXPECT_EQ(list->FpSpList->maxRows(), 0);
    EXPECT_FALSE(list->mnu_UpdateBatch->isEnabled());
    click(*list, QStringLiteral("UN01")); // its persons are all in sub-units
    // The command depends on a unit being chosen and not on persons being listed.
    EXPECT_TRUE(list->mnu_UpdateBatch->isEnabled());
    EXPECT_EQ(list->FpSpList->maxRows(), 0);

    // Judges by order number, then id.
    addPerson(QStringLiteral("A003"), QStringLiteral("J2"), QStringLiteral("0101"), QStringLiteral("评委乙"),
              {{QStringLiteral("OrderID"), 1}});
    // Both judges have order number 1 and J2 goes in first, so only the id can bring J1 to the
    // top.
    addPerson(QStringLiteral("A003"), QStringLiteral("J1"), QStringLiteral("0101"), QStringLiteral("评委甲"),
              {{QStringLiteral("OrderID"), 1}});
    list->mnu_SyndicPersons->trigger();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("人员管理 — 评    委"));
    EXPECT_EQ(list->mnu_Print->text(), QStringLiteral("评委推荐一览表"));
    // The switch of person type does not list anybody by itself; the unit has to be clicked again
    // to show its judges.
    click(*list, QStringLiteral("UN0101"));
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("评委甲"), QStringLiteral("评委乙")}));
    // Triggering a checked menu item would normally uncheck it. It must stay checked, and the two
    // rows must stay too, because a real switch would have emptied the grid.
    list->mnu_SyndicPersons->trigger(); // the checked item again changes nothing
    EXPECT_TRUE(list->mnu_SyndicPersons->isChecked());
    EXPECT_EQ(list->FpSpList->maxRows(), 2);
}

TEST_P(PersonListWindowTest, unit_summary_lists_applicants_in_the_merit_order_the_subjectless_too)
{
    // The subject is passed as a variant so that it can also be a null.
    const auto merit = [this](const QString& id, const QString& name, const QVariant& subject) {
        addPerson(QStringLiteral("A002"), id, QStringLiteral("0101"), name,
                  {{QStringLiteral("A0164"), subject}});
    };
    merit(QStringLiteral("M6"), QStringLiteral("无学科"), QVariant(QMetaType::fromType<QString>()));
    merit(QStringLiteral("M5"), QStringLiteral("错学科"), QStringLiteral("9999"));
    merit(QStringLiteral("M4"), QStringLiteral("物理"), QStringLiteral("0604"));
    merit(QStringLiteral("M3"), QStringLiteral("初数"), QStringLiteral("0502"));
    merit(QStringLiteral("M2"), QStringLiteral("高数"), QStringLiteral("0602"));
    merit(QStringLiteral("M1"), QStringLiteral("语文"), QStringLiteral("0601"));
    merit(QStringLiteral("M0"), QStringLiteral("高数二"), QStringLiteral("0602"));
    // Set before the window opens, so that the expected order does not depend on what the order
    // table holds.
    m_session.MeritOrderClause = MeritOrderClause::Default;
    auto list = open<Frm_Hzb_PersList>();
    click(*list, QStringLiteral("UN0101"));
    // M0 and M2 share subject 0602, so the id decides and M0 comes first although it went in last.
    // The persons with 9999 and with no subject stay in the list at the end; a join that kept only
    // matching subjects would lose them and the count would not be 7.
    EXPECT_EQ(names(*list->FpSpList),
              (QStringList{QStringLiteral("语文"), QStringLiteral("高数二"), QStringLiteral("高数"),
                           QStringLiteral("初数"), QStringLiteral("物理"), QStringLiteral("错学科"),
                           QStringLiteral("无学科")}));
    EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【7】人"));

    // A stored order that is no list of keys falls back to the default, never to a bare "order by".
    m_session.MeritOrderClause = QStringLiteral("1; delete from A001A002");
    auto other = open<Frm_Hzb_PersList>();
    click(*other, QStringLiteral("UN0101"));
    EXPECT_EQ(names(*other->FpSpList), names(*list->FpSpList));
    // The statement behind the semicolon has not run, as all seven rows are still there.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A002")), 7);
}

TEST_P(PersonListWindowTest, clicks_highlight_the_title_row_and_show_the_name)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    click(*list, QStringLiteral("UN0101"));
    const QColor grey(230, 230, 230);
    // The cell is made active before the click is reported, as in real use. The header click
    // further down relies on this active row.
    list->FpSpList->setActiveCell(1, 2);
    list->FpSpList_Click(1, 2);
    EXPECT_EQ(list->StatusPanel1->text(), QStringLiteral("李明"));
    EXPECT_EQ(list->FpSpList->backColor(1, 2), grey);
    list->FpSpList->setActiveCell(1, 3);
    list->FpSpList_Click(1, 3);
    // The highlight moves with the click, so the row left behind has to get its own colour back,
    // which is white for a column without codes.
    EXPECT_EQ(list->FpSpList->backColor(1, 2), QColor(255, 255, 255));
    EXPECT_EQ(list->FpSpList->backColor(1, 3), grey);
    // Row 0 belongs to no person. The active cell is still in row 3, so name and highlight stay
    // with 王芳.
    list->FpSpList_Click(1, 0); // the header row
    EXPECT_EQ(list->StatusPanel1->text(), QStringLiteral("王芳"));
    EXPECT_EQ(list->HighlightedRow(), 3);
}

TEST_P(PersonListWindowTest, add_opens_the_editor_on_the_chosen_unit_and_lists_the_new_person)
{
    auto list = open<Frm_Hzb_PersList>();
    list->Toolbar1_ButtonClick(QStringLiteral("Add")); // before any unit
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择单位！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
    // The root counts as no unit, just like an empty choice, so no editor opens in either case.
    click(*list, QStringLiteral("Root"));
    list->Toolbar1_ButtonClick(QStringLiteral("Add"));
    EXPECT_TRUE(m_ui.callsOf(ScriptedUi::Call::Kind::Dialog).empty());

    // The node is made current without being clicked, so the unit can only come from the tree's
    // selection and not from the last listing.
    list->Tv->setCurrentItem(list->tree().node(QStringLiteral("UN0102"))); // chosen, not yet listed
    QString unit;
    // The editor starts in state 1 for a new person. It is answered with Rejected, and the person
    // is listed all the same, so the listing that follows does not depend on the dialog's result.
    m_ui.expectDialog([&](QDialog& dialog) {
        auto& editor = dynamic_cast<records::ApplicantEditor&>(dialog);
        EXPECT_EQ(editor.FormWorkState, 1);
        unit = editor.DwNo;
        return int(QDialog::Rejected);
    });
    list->Toolbar1_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(unit, QStringLiteral("0102"));
    // Merit applicants without a subject are listed: the new one is.
    EXPECT_EQ(names(*list->FpSpList), QStringList{QStringLiteral("新人")});
}

TEST_P(PersonListWindowTest, edit_opens_the_person_of_the_grid_in_front_and_reloads_it)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    click(*list, QStringLiteral("UN0101"));
    // The inner function runs only later, when the editor opens, and by then the arguments of this
    // call are gone. That is why id and name are captured as copies.
    const auto expectEditor = [this](const QString& id, const QString& newName) {
        m_ui.expectDialog([this, id, newName](QDialog& dialog) {
            auto& editor = dynamic_cast<records::ApplicantEditor&>(dialog);
            EXPECT_EQ(editor.A0100, id);
            EXPECT_EQ(editor.DwNo, QStringLiteral("0101"));
            // Changes the name in the database as a saving editor would. The new name can reach
            // the grid only through a new query, which has to follow although the dialog is
            // rejected.
            db().execute(QStringLiteral("Update A001A001 set A0101=? where A0100=?"), {newName, id});
            return int(QDialog::Rejected);
        });
    };
    expectEditor(QStringLiteral("T2"), QStringLiteral("改名"));
    list->FpSpList->setActiveCell(1, 2);
    list->FpSpList_DblClick(1, 2);
    EXPECT_EQ(list->FpSpList->text(1, 2), QStringLiteral("改名"));
    list->FpSpList_DblClick(1, 0);  // header: nothing opens
    list->FpSpQuery_DblClick(1, 1); // no search yet: nothing opens

    // On the query page Edit opens the query grid's person.
    list->SSTab->setCurrentIndex(1);
    // T2 is called 改名 by now, so T3 is the only person the search for 王 can find.
    list->Text2->setText(QStringLiteral("王"));
    list->quickSearch(false);
    ASSERT_EQ(list->FpSpQuery->maxRows(), 1);
    expectEditor(QStringLiteral("T3"), QStringLiteral("王改名"));
    list->Toolbar1_ButtonClick(QStringLiteral("Edit"));
    // The name is in column 2 here, since the unit takes the first column of the query grid.
    EXPECT_EQ(list->FpSpQuery->text(2, 1), QStringLiteral("王改名"));
    EXPECT_EQ(list->FpSpList->text(1, 3), QStringLiteral("王芳")); // the list grid waits for a reload

    // Judges open in the judge editor.
    addPerson(QStringLiteral("A003"), QStringLiteral("J1"), QStringLiteral("0101"), QStringLiteral("评委甲"));
    list->mnu_SyndicPersons->trigger();
    list->SSTab->setCurrentIndex(0);
    // The person type was switched above, which empties the grid, so the unit has to be listed
    // anew before a judge can be opened.
    click(*list, QStringLiteral("UN0101"));
    QString judge;
    m_ui.expectDialog([&](QDialog& dialog) {
        // The cast to a reference throws if another dialog opens, so a wrong editor fails the test
        // instead of going unnoticed.
        judge = dynamic_cast<records::Frm_Hzb_Syndic&>(dialog).A0100;
        return int(QDialog::Rejected);
    });
    list->FpSpList_DblClick(1, 1);
    EXPECT_EQ(judge, QStringLiteral("J1"));
}

TEST_P(PersonListWindowTest, delete_removes_the_person_in_front_from_every_set_and_reloads_both_grids)
{
    addTitleApplicants();
    // Gives T2 a row in a second table, without which a delete that stopped at the basic data
    // would go unnoticed.
    insert(QStringLiteral("A004A001"), {{QStringLiteral("A0100"), QStringLiteral("T2")},
                                        {QStringLiteral("B0110"), QStringLiteral("0101")}});
    auto list = open<Frm_ZCPS_PersList>();
    click(*list, QStringLiteral("UN0101"));
    list->FpSpList->setActiveCell(1, 2);

    // The answer is set first, because the question comes up inside the button click. With No
    // nothing may be deleted.
    m_ui.expectMessage(ui::Button::No);
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("真得要删除【李明】人员吗？"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("删除人员"));
    EXPECT_EQ(list->FpSpList->maxRows(), 3);

    // A refused delete leaves every row and is reported.
    refuse(db(), QStringLiteral("A004A001"), QStringLiteral("DELETE"));
    m_ui.expectMessage(ui::Button::Yes);
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A001 where A0100='T2'")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A004A001 where A0100='T2'")), 1);
    EXPECT_EQ(list->FpSpList->maxRows(), 3);
    // The trigger has to go before the next attempt can succeed. PostgreSQL wants the table named
    // as well.
    db().execute(QStringLiteral("Drop trigger refuse_a004a001_delete") +
                 (engine() == db::Engine::Postgres ? QStringLiteral(" on A004A001") : QString()));

    m_ui.expectMessage(ui::Button::Yes);
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A001 where A0100='T2'")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A004A001")), 0);
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("张强"), QStringLiteral("王芳")}));

    // On the query page the person the user sees there goes, and the list grid follows.
    list->SSTab->setCurrentIndex(1);
    list->Text2->setText(QStringLiteral("王"));
    // The argument tells which box is the key: false for the name, true for the unit. Only 王芳
    // matches here, so the delete that follows can mean nobody else.
    list->quickSearch(false);
    m_ui.expectMessage(ui::Button::Yes);
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    // The question is still the last message although the repeated search now finds nobody, so a
    // reload after a delete does not report an empty result.
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("真得要删除【王芳】人员吗？"));
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    EXPECT_EQ(names(*list->FpSpList), QStringList{QStringLiteral("张强")});
}

TEST_P(PersonListWindowTest, quick_search_finds_by_unit_name_and_person_name)
{
    addTitleApplicants();
    // These names hold the two characters that need care in a search: an underscore, which is a
    // wildcard in a like pattern, and a quote, which is removed from what is typed.
    addPerson(QStringLiteral("A001"), QStringLiteral("T5"), QStringLiteral("0102"), QStringLiteral("李_明"));
    addPerson(QStringLiteral("A001"), QStringLiteral("T6"), QStringLiteral("0102"), QStringLiteral("王'五"));
    auto list = open<Frm_ZCPS_PersList>();
    list->SSTab->setCurrentIndex(1);
    struct Case
    {
        bool unitBox;
        QString unit, name;
        bool combined;
        // 一中 also matches 一中高中部, so the first case finds T1, T2 and T3 of 0101 and then T4 of
        // 010101. 王'五 is searched as 王五 and misses the stored name with its quote. 李_ must not
        // find 李明.
        QStringList found;
    } cases[] = {
        // Unit box alone: every person of every unit named like it, by unit, region, order, id.
        {true,
         QStringLiteral("一中"),
         QStringLiteral("王"),
         false,
         {QStringLiteral("张强"), QStringLiteral("李明"), QStringLiteral("王芳"), QStringLiteral("赵六")}},
        {true, QStringLiteral("一中"), QStringLiteral("王"), true, {QStringLiteral("王芳")}},
        {false, {}, QStringLiteral("王"), true, {QStringLiteral("王芳"), QStringLiteral("王'五")}},
        {false, {}, QStringLiteral("王'五"), false, {}},                      // searched as "王五"
        {false, {}, QStringLiteral("李_"), false, {QStringLiteral("李_明")}}, // "_" is no wildcard
        {true,
         QStringLiteral("高中"),
         {},
         false,
         {QStringLiteral("赵六")}}, // sub-units only by their own name
    };
    for (const Case& c : cases) {
        // Calls are cleared for each case, so the message check below sees only what this search
        // has reported.
        m_ui.clearCalls();
        list->Text1->setText(c.unit);
        list->Text2->setText(c.name);
        list->QueryCheck->setChecked(c.combined);
        list->quickSearch(c.unitBox);
        EXPECT_EQ(names(*list->FpSpQuery, true), c.found)
            << c.unit.toStdString() << "/" << c.name.toStdString();
        EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【%1】人").arg(c.found.size()));
        EXPECT_EQ(m_ui.messageTexts(),
                  c.found.isEmpty() ? QStringList{QStringLiteral("没有满足条件的记录！")} : QStringList{});
        // A search that finds nobody still leaves its query behind as the scope for the tools.
        // Only an empty key box clears it, as the end of this test shows.
        EXPECT_FALSE(list->QueryIdSql().isEmpty());
    }

    // An empty key box empties the grid and the scope of the tools.
    list->Text1->setText(QStringLiteral("一中"));
    // This search succeeds and fills grid and scope, so that there is something for the next one
    // to empty.
    list->quickSearch(true);
    list->Text1->setText(QStringLiteral(" % "));
    list->quickSearch(true);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有满足条件的记录！"));
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    EXPECT_TRUE(list->QueryIdSql().isEmpty());
}

TEST_P(PersonListWindowTest, tool_commands_check_first_and_hand_the_page_in_front_to_the_tool)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    // Before any click there is no unit at all, and the text differs from the one for the root
    // node below.
    list->mnu_Print->trigger();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请指定单位！"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Warning);
    click(*list, QStringLiteral("Root"));
    list->Toolbar1_ButtonClick(QStringLiteral("Print"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择单位！"));
    // The handler is called directly, because the menu item is disabled on the root and triggering
    // a disabled action does nothing. The handler has to check the unit by itself.
    list->mnu_UpdateBatch_Click();
    EXPECT_TRUE(m_tools->rosters.empty());
    EXPECT_TRUE(m_tools->updates.empty());

    click(*list, QStringLiteral("UN0101"));
    list->mnu_Print->trigger();
    ASSERT_EQ(m_tools->rosters.size(), 1u);
    // pBound tells the tool which page is in front: 1 for the unit listing and 2 for the query
    // result.
    EXPECT_EQ(m_tools->rosters[0].pBound, 1);
    EXPECT_EQ(m_tools->rosters[0].DwNo, QStringLiteral("0101"));
    EXPECT_EQ(m_tools->rosters[0].DwDescription, QStringLiteral("一中"));
    EXPECT_EQ(m_tools->rosters[0].TypeID, QStringLiteral("A001"));
    EXPECT_EQ(m_tools->rosters[0].CellFileName,
              programPath(QStringLiteral("Cell/职称参评人员呈报表.sheet.json")));
    list->mnu_UpdateBatch->trigger();
    ASSERT_EQ(m_tools->updates.size(), 1u);
    EXPECT_EQ(m_tools->updates[0].pDepCode, QStringLiteral("0101"));
    // The listed node is forgotten after a batch update. Otherwise the next click on the same unit
    // would count as a repeat and leave the old data in the grid.
    EXPECT_TRUE(list->CurrentNodeKey().isEmpty());

    list->SSTab->setCurrentIndex(1);
    list->Text1->setText(QStringLiteral("一中"));
    list->quickSearch(true);
    list->mnu_UpdateBatch->trigger();
    // From the query page the request carries the id query instead of a unit, so the tool works on
    // the persons found and not on the unit still chosen in the tree.
    ASSERT_EQ(m_tools->updates.size(), 2u);
    EXPECT_EQ(m_tools->updates[1].pBound, 2);
    EXPECT_EQ(m_tools->updates[1].pQuerySql, list->QueryIdSql());
    EXPECT_TRUE(m_tools->updates[1].pDepCode.isEmpty());

    // A scheme's result comes to the query page; an empty one says so.
    list->SSTab->setCurrentIndex(0);
    // The scheme delivers a query with a bound value, so the values have to travel with the
    // statement into the window.
    m_tools->schemeResult =
        db::BoundQuery{QStringLiteral("Select A0100 from A001A001 where A0101=?"), {QStringLiteral("赵六")}};
    list->cmdOpen->click();
    EXPECT_EQ(m_tools->schemes, QStringList{QStringLiteral("A001")});
    // The list page was in front before the click, so the window has moved to the query page by
    // itself.
    EXPECT_EQ(list->SSTab->currentIndex(), 1);
    EXPECT_EQ(names(*list->FpSpQuery, true), QStringList{QStringLiteral("赵六")});
    EXPECT_EQ(list->FpSpQuery->text(1, 1), QStringLiteral("一中高中部"));
    EXPECT_EQ(list->txtCondition->text(), QStringLiteral("方案一"));
    EXPECT_TRUE(list->UIsFindFromQueryProject);
    // A query without text stands for a scheme that gave nothing: the old result and the flag for
    // scheme results must both go.
    m_tools->schemeResult = db::BoundQuery{};
    list->cmdOpen->click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有符合条件的记录！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("综合查询"));
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    EXPECT_FALSE(list->UIsFindFromQueryProject);

    // Field adjustment: the unit is listed again in the new columns.
    list->SSTab->setCurrentIndex(0);
    click(*list, QStringLiteral("UN0101"));
    // Hides every title column but the name, as a user of the adjustment tool could. The recorder
    // changes nothing itself, so the change is made before the command.
    db().execute(
        QStringLiteral("Update sr_BuiltItem set ShowSign='0' where SetID='A001' and TypeID='A001' and "
                       "FieldName<>'A0101'"));
    list->mnu_ZbTz->trigger();
    EXPECT_EQ(m_tools->adjustments, QStringList{QStringLiteral("A001")});
    // One column shows that the dictionary was read again, and three rows show that the unit was
    // listed again without a click.
    EXPECT_EQ(list->FpSpList->maxCols(), 1);
    EXPECT_EQ(list->FpSpList->maxRows(), 3);
}

TEST_P(PersonListWindowTest, unit_summary_roster_takes_the_query_result_without_a_unit)
{
    auto list = open<Frm_Hzb_PersList>();
    // Neither a unit nor a search comes before the print command here. The merit side still passes
    // the request on, with an empty query in it.
    list->SSTab->setCurrentIndex(1);
    list->mnu_Print->trigger();
    ASSERT_EQ(m_tools->rosters.size(), 1u);
    EXPECT_EQ(m_tools->rosters[0].pBound, 2);
    EXPECT_TRUE(m_tools->rosters[0].pSql.isEmpty());
    EXPECT_EQ(m_tools->rosters[0].CellFileName,
              programPath(QStringLiteral("Cell/评优参评人员呈报表.sheet.json")));
    // The title side wants a unit on both pages.
    auto title = open<Frm_ZCPS_PersList>();
    title->SSTab->setCurrentIndex(1);
    title->mnu_Print->trigger();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请指定单位！"));
    // The count is still 1 from the merit window, so the title window has handed nothing over.
    EXPECT_EQ(m_tools->rosters.size(), 1u);
}

TEST_P(PersonListWindowTest, a_person_type_switch_empties_the_grids_and_the_query_scope)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    list->SSTab->setCurrentIndex(1);
    list->Text1->setText(QStringLiteral("一中"));
    list->quickSearch(true);
    // Makes sure there is a scope to lose; otherwise the checks after the switch would pass
    // without proving anything.
    ASSERT_FALSE(list->QueryIdSql().isEmpty());
    list->mnu_SyndicPersons->trigger();
    EXPECT_TRUE(list->QueryIdSql().isEmpty());
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    // The search box still holds 一中, so a refresh that took its text again would bring rows back.
    list->Toolbar1_ButtonClick(QStringLiteral("Refresh")); // brings no applicant back
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    // The window is never shown, so isVisible would be false for both grids. isVisibleTo asks
    // whether a grid would be visible if the window were, and so tells which page is in front.
    EXPECT_TRUE(list->FpSpQuery->isVisibleTo(list.get()));
    EXPECT_FALSE(list->FpSpList->isVisibleTo(list.get()));
}

TEST_P(PersonListWindowTest, unit_summary_enter_moves_on_and_refresh_needs_a_unit)
{
    addPerson(QStringLiteral("A002"), QStringLiteral("M1"), QStringLiteral("0101"), QStringLiteral("语文"),
              {{QStringLiteral("A0164"), QStringLiteral("0601")}});
    auto list = open<Frm_Hzb_PersList>();
    click(*list, QStringLiteral("UN0101"));
    list->FpSpList->setActiveCell(1, 1);
    bool handled = false;
    // The signal passes the flag by reference. The window sets it to mark the key as used and
    // moves the active cell from column 1 to 2.
    Q_EMIT list->FpSpList->keyDown(Qt::Key_Return, {}, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(list->FpSpList->activeCol(), 2);

    // M2 is added after the listing, so it can appear only through a new query.
    addPerson(QStringLiteral("A002"), QStringLiteral("M2"), QStringLiteral("0101"), QStringLiteral("数学"),
              {{QStringLiteral("A0164"), QStringLiteral("0602")}});
    click(*list, QStringLiteral("Root"));
    list->Toolbar1_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_EQ(list->FpSpList->maxRows(), 0);
    // The node is made current but not clicked, so Refresh takes the unit from the tree's
    // selection.
    list->Tv->setCurrentItem(list->tree().node(QStringLiteral("UN0101")));
    list->Toolbar1_ButtonClick(QStringLiteral("Refresh")); // the listing of the unit, requeried
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("语文"), QStringLiteral("数学")}));
}

TEST_P(PersonListWindowTest, views_and_frozen_columns)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    list->resize(900, 500);
    list->show();
    click(*list, QStringLiteral("UN0101"));
    // A double click on a row opens its person; the grid itself opens no cell editor.
    QString opened;
    // Set before the mouse events, because the editor opens while the double click is being
    // processed.
    m_ui.expectDialog([&](QDialog& dialog) {
        opened = dynamic_cast<records::ApplicantEditor&>(dialog).A0100;
        return int(QDialog::Rejected);
    });
    // Row positions are known only once the window is on screen, and the mouse events below need
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QTableView* view = list->FpSpList->view();
    // The model counts rows and columns from 0, so index 1, 0 is the second row of the grid, which
    // is T2.
    const QPoint row2 = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row2); // a double click's first press
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row2);
    EXPECT_EQ(opened, QStringLiteral("T2"));
    EXPECT_FALSE(list->FpSpList->isEditing());

    // The active column sets how many columns are frozen: column 4 freezes the first four.
    list->FpSpList->setActiveCell(4, 1);
    list->mnu_ColFrozen->trigger();
    EXPECT_EQ(list->FpSpList->frozenCols(), 4);
    EXPECT_TRUE(list->mnu_ColFrozen->isChecked());
    // A button click that toggled would release the columns here, and the next trigger would then
    // freeze them again instead of leaving 0.
    list->Toolbar1_ButtonClick(QStringLiteral("Frozen")); // the button's state, unchanged: pressed
    list->mnu_ColFrozen->trigger();
    EXPECT_EQ(list->FpSpList->frozenCols(), 0);
    EXPECT_EQ(list->FpSpQuery->frozenCols(), 0);

    list->mnu_ListShow->trigger();
    EXPECT_FALSE(list->FrameDw->isVisible());
    // The two view items exclude each other, so checking one has to uncheck the other.
    EXPECT_TRUE(list->mnu_ListShow->isChecked());
    EXPECT_FALSE(list->mnu_DirShow->isChecked());
    // A resize lays the window out again, which must not bring the hidden tree back.
    list->resize(700, 400); // the list-only view survives a resize
    EXPECT_FALSE(list->FrameDw->isVisible());
    list->mnu_DirShow->trigger();
    EXPECT_TRUE(list->FrameDw->isVisible());
    // The tree has to come back at a usable width and not at the one it had while hidden.
    EXPECT_GE(list->FrameDw->width(), 200);
    list->close();
}

TEST_P(PersonListWindowTest, the_status_line_counts_the_unit_clicked_also_when_it_is_empty)
{
    addTitleApplicants();
    for (const char* id : {"M1", "M2", "M3"}) { // two lists delete one each
        addPerson(QStringLiteral("A002"), QLatin1String(id), QStringLiteral("0101"), QLatin1String(id),
                  {{QStringLiteral("A0164"), QStringLiteral("0601")}});
    }
    for (const auto& list : everyList()) {
        // Names the window in each failure message, as the same checks run for all three.
        SCOPED_TRACE(list->objectName().toStdString());
        click(*list, QStringLiteral("UN0101"));
        // The number is read from the grid because the windows share their data. The title window
        // starts with 3, the first merit list with 3 and the second with 2, after the first has
        // deleted one; more than 1 must be there so that a row is left after the delete.
        const int listed = list->FpSpList->maxRows();
        ASSERT_GT(listed, 1);
        EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【%1】人").arg(listed));

        list->FpSpList->setActiveCell(1, 1);
        m_ui.expectMessage(ui::Button::Yes);
        list->Toolbar1_ButtonClick(QStringLiteral("Del"));
        // The count follows the delete without another click, so the reload after it updates the
        // status line as well.
        EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【%1】人").arg(listed - 1));

        // An empty unit has to show a count of 0 and not the number left from the unit before.
        click(*list, QStringLiteral("UN0102"));
        EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【0】人"));
        // A unit is listed first so that the panel holds a text which the root click then has to
        // clear.
        click(*list, QStringLiteral("UN0101"));
        click(*list, QStringLiteral("Root"));
        EXPECT_TRUE(list->StatusPanel2->text().isEmpty());
    }
}

TEST_P(PersonListWindowTest, after_the_judge_switch_the_query_page_shows_judges_under_their_own_headings)
{
    addPerson(QStringLiteral("A003"), QStringLiteral("J1"), QStringLiteral("0101"), QStringLiteral("评委甲"));
    for (const auto& list : everyList()) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->mnu_SyndicPersons->trigger();
        // The query gives ids only. The window has to fetch the persons for them from the table of
        // the type just switched to.
        list->ShowColligationQueryResult(QStringLiteral("评委"),
                                         {QStringLiteral("Select A0100 from A001A003"), {}});
        QStringList expected;
        for (const ClsViewColumn& column : list->QueryColumns())
            expected << column.Description;
        QStringList headings;
        for (int col = 1; col <= list->FpSpQuery->maxCols(); ++col)
            headings << list->FpSpQuery->text(col, 0);
        // The headings must be those of the judges' columns. Ones left from the applicants would
        // put the values under wrong names.
        EXPECT_EQ(headings, expected);
        ASSERT_EQ(list->FpSpQuery->maxRows(), 1);
        // Adding 1 turns the list's index into a grid column. A missing heading gives -1 and so 0,
        // which the next check catches.
        const int nameColumn = int(expected.indexOf(QStringLiteral("姓名"))) + 1;
        ASSERT_GT(nameColumn, 0);
        EXPECT_EQ(list->FpSpQuery->text(nameColumn, 1), QStringLiteral("评委甲"));
    }
}

TEST_P(PersonListWindowTest, a_person_deleted_meanwhile_or_without_an_id_opens_no_editor)
{
    addTitleApplicants();
    auto list = open<Frm_ZCPS_PersList>();
    click(*list, QStringLiteral("UN0101"));
    // A second connection plays another user, so the window learns nothing of the delete and still
    // shows T2 in row 2.
    auto other = m_db->openAnother();
    other->execute(QStringLiteral("Delete from A001A001 where A0100='T2'"));
    list->FpSpList_DblClick(1, 2);
    EXPECT_TRUE(m_ui.callsOf(ScriptedUi::Call::Kind::Dialog).empty());
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("【李明】已不在数据库中（可能已被他人删除），不能打开！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
    // Four applicants less T2 leave 3. A fourth row would mean that an editor had been opened on
    // the missing id and stored a new person.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A001")), 3) << "no new person";
    // The grid is read again after the message, so the vanished person does not stay in it.
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("张强"), QStringLiteral("王芳")}));

    // The same from the query page.
    list->SSTab->setCurrentIndex(1);
    list->Text2->setText(QStringLiteral("王"));
    list->quickSearch(false);
    ASSERT_EQ(list->FpSpQuery->maxRows(), 1);
    other->execute(QStringLiteral("Delete from A001A001 where A0100='T3'"));
    list->Toolbar1_ButtonClick(QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.callsOf(ScriptedUi::Call::Kind::Dialog).empty());
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("【王芳】已不在数据库中（可能已被他人删除），不能打开！"));
    // The search is repeated after the message too, and with T3 gone it finds nobody.
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);

    // A row without a person id would open as a new person.
    addPerson(QStringLiteral("A001"), QString(""), QStringLiteral("0102"), QStringLiteral("空号"));
    list->SSTab->setCurrentIndex(0);
    click(*list, QStringLiteral("UN0102"));
    list->FpSpList_DblClick(1, 1);
    EXPECT_TRUE(m_ui.callsOf(ScriptedUi::Call::Kind::Dialog).empty());
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("【空号】没有人员编号，不能打开！"));
    // T2 and T3 are gone and 空号 was added, so 4 less 2 plus 1 gives 3 and no further person came
    // in.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A001")), 3);
}

TEST_P(PersonListWindowTest, toolbar_buttons_show_their_own_pictures_with_their_captions)
{
    for (const auto& list : everyList()) {
        // The picture checks sit in a shared helper, so without this trace a failure would not
        // tell which window it belongs to.
        SCOPED_TRACE(list->objectName().toStdString());
        expectOwnPictures(*list->Toolbar1);
    }
}

// Runs every case above once per engine, so SQL that only one of them accepts shows up here.
ZCPS_ON_BOTH_ENGINES(PersonListWindowTest);

} // namespace zcps::lists::test
