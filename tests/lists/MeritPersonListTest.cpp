/*
 * Runs the merit person list and its sort order dialog against a database, once per engine. The
 * active row of PY_SetOrder decides an order clause that is loaded into the session; the list
 * takes the clause from there when a unit is clicked, so a change made in the table shows up after
 * the clause is loaded and the unit listed again. The tests add applicants (A002) and judges
 * (A003) to the fixture's unit tree. Triggers that refuse a statement show that a failed delete or
 * save is undone as a whole.
 */
#include "lists/Frm_ZCPY_PersList.h"
#include "lists/Frm_ZCPY_SetOrder.h"
#include "lists/ListWindows.h"
#include "lists/MeritOrderClause.h"
#include "PersonListFixture.h"
#include "Refuse.h"
#include "ui/WindowFactories.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

namespace zcps::lists::test {

// The merit person list and the merit sort order on the shared fixture's tree:
//   01 县局 > 0101 一中 > 010101 一中高中部
//           > 0102 实验中学
class MeritPersonListTest : public PersonListTest
{
protected:
    void SetUp() override
    {
        PersonListTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is checked again here
        // before the database is touched.
        if (IsSkipped())
            return;
        // A subject without a sort spell: it must sort alike on both engines.
        db().execute(QStringLiteral("Insert into sr_CodeItem (CodeID, Code, Description, PPtr) "
                                    "values ('AC', '0698', '高中测试', '06')"));
        // Empty at the start, so a clause found in a test was put there by the window, the dialog
        // or the test itself.
        m_session.MeritOrderClause.clear();
    }

    // Applicants of 一中 and its sub-unit, with spells ZYW (0601), YSX (0602, 0502), none (0698) and
    // no subject at all; one of 实验中学 outside the subtree.
    void addApplicants()
    {
        const auto add = [this](const QString& id, const QString& unit, const QString& name,
                                const QVariant& subject) {
            addPerson(QStringLiteral("A002"), id, unit, name, {{QStringLiteral("A0164"), subject}});
        };
        add(QStringLiteral("P1"), QStringLiteral("0101"), QStringLiteral("语甲"), QStringLiteral("0601"));
        add(QStringLiteral("P2"), QStringLiteral("010101"), QStringLiteral("初数"), QStringLiteral("0502"));
        add(QStringLiteral("P3"), QStringLiteral("0101"), QStringLiteral("高数"), QStringLiteral("0602"));
        add(QStringLiteral("P4"), QStringLiteral("010101"), QStringLiteral("无拼"), QStringLiteral("0698"));
        // A typed null QVariant is bound as SQL Null, not as an empty text, so P5 has no subject
        // at all.
        add(QStringLiteral("P5"), QStringLiteral("0101"), QStringLiteral("无科"),
            QVariant(QMetaType::fromType<QString>()));
        add(QStringLiteral("P6"), QStringLiteral("0102"), QStringLiteral("外校"), QStringLiteral("0601"));
    }

    // OrderID runs against the order of insertion for J1 and J2. J3 has the lowest value but sits
    // in the sub-unit, so a list that took in sub-units or sorted by OrderID alone would put it
    // first.
    void addJudges()
    {
        addPerson(QStringLiteral("A003"), QStringLiteral("J1"), QStringLiteral("0101"),
                  QStringLiteral("评一"), {{QStringLiteral("OrderID"), 2}});
        addPerson(QStringLiteral("A003"), QStringLiteral("J2"), QStringLiteral("0101"),
                  QStringLiteral("评二"), {{QStringLiteral("OrderID"), 1}});
        addPerson(QStringLiteral("A003"), QStringLiteral("J3"), QStringLiteral("010101"),
                  QStringLiteral("评三"), {{QStringLiteral("OrderID"), 0}});
    }

    QStringList activeOrders()
    {
        QStringList ids;
        QSqlQuery q =
            db().query(QStringLiteral("select IDNum from PY_SetOrder where state='1' order by IDNum"));
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }

    static QStringList listed(QTreeWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->data(0, Frm_ZCPY_SetOrder::KeyRole).toString() +
                         list->topLevelItem(i)->text(0);
        return texts;
    }

    // Clears the old selection first, so the given row ends up as the one selected; a row of -1
    // leaves nothing selected.
    static void choose(Frm_ZCPY_SetOrder& dialog, int row)
    {
        dialog.Lvw->clearSelection();
        if (row >= 0)
            dialog.Lvw->topLevelItem(row)->setSelected(true);
    }

    // Clicks the root, then the unit: the unit is loaded afresh.
    static void relist(Frm_PersList& list, const QString& key)
    {
        click(list, QStringLiteral("Root"));
        click(list, key);
    }

    // Spells run downwards: ZYW, then the two YSX, where subject 0602 goes before 0502, then the
    // two without a spell, where 0698 goes before Null.
    const QStringList subjectOrder{QStringLiteral("语甲"), QStringLiteral("高数"), QStringLiteral("初数"),
                                   QStringLiteral("无拼"), QStringLiteral("无科")};
    // Subject codes run downwards: 0698, 0602, 0601, 0502, Null. No two are equal, so the later
    // keys decide nothing here.
    const QStringList stageOrder{QStringLiteral("无拼"), QStringLiteral("高数"), QStringLiteral("语甲"),
                                 QStringLiteral("初数"), QStringLiteral("无科")};
};

TEST_P(MeritPersonListTest, opens_as_the_merit_row_of_the_person_list)
{
    ui::WindowFactories factories;
    registerListWindows(factories);
    std::unique_ptr<QWidget> window(
        factories.create(QStringLiteral("Frm_ZCPY_PersList"), m_session, {}, nullptr));
    auto* list = dynamic_cast<Frm_ZCPY_PersList*>(window.get());
    ASSERT_NE(list, nullptr);
    std::unique_ptr<QWidget> order(
        factories.create(QStringLiteral("Frm_ZCPY_SetOrder"), m_session, {}, nullptr));
    EXPECT_NE(dynamic_cast<Frm_ZCPY_SetOrder*>(order.get()), nullptr);

    list->Form_Load();
    EXPECT_EQ(list->objectName(), QStringLiteral("Frm_ZCPY_PersList"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("人员管理 — 评优参评人员"));
    EXPECT_EQ(list->mnu_Persons->objectName(), QStringLiteral("mnu_PyPersons"));
    EXPECT_EQ(list->mnu_Add->text(), QStringLiteral("新    增"));
    EXPECT_EQ(list->mnu_Print->text(), QStringLiteral("评优参评人员呈报表"));
    EXPECT_EQ(list->mnu_Judges, nullptr);
    EXPECT_EQ(list->UnitTableName(), QStringLiteral("SR_Py_department"));
    EXPECT_EQ(m_session.MeritOrderClause, QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110"));
    QMenu* drop = list->toolAction(QStringLiteral("Print"))->menu();
    ASSERT_NE(drop, nullptr);
    QStringList keys;
    for (QAction* item : drop->actions())
        keys << item->data().toString() + item->text();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("ZCTable职称参评人员呈报表"),
                                 QStringLiteral("PYTable评优参评人员呈报表"),
                                 QStringLiteral("SyndicTable评委推荐一览表")}));

    list->switchPersonType(QStringLiteral("A003"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("人员管理 — 评    委"));
    EXPECT_EQ(list->mnu_Print->text(), QStringLiteral("评委推荐一览表"));
    // Both are disabled by hand before the switch back, or the two checks after it would pass
    // without switchPersonType having enabled anything.
    list->mnu_Add->setEnabled(false);
    list->toolAction(QStringLiteral("Del"))->setEnabled(false);
    list->switchPersonType(QStringLiteral("A002"));
    EXPECT_TRUE(list->mnu_Add->isEnabled());
    EXPECT_TRUE(list->toolAction(QStringLiteral("Del"))->isEnabled());
}

// Applicants of the unit and its sub-units in the active order, the subjectless listed last;
// judges of the unit alone. Both engines give one order, Null spells included.
TEST_P(MeritPersonListTest, lists_the_subtrees_applicants_in_the_stored_order_and_the_units_judges)
{
    addApplicants();
    addJudges();
    auto list = open<Frm_ZCPY_PersList>();
    click(*list, QStringLiteral("UN0101"));
    EXPECT_EQ(names(*list->FpSpList), subjectOrder);
    click(*list, QStringLiteral("UN010101"));
    // 初数 comes before 无拼 although 0502 is below 0698: the spell decides first, and a missing one
    // counts as lowest.
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("初数"), QStringLiteral("无拼")}));

    // The case expression leaves order 2 as the one active row whatever was set before. The open
    // list learns of it through the session, so the clause is loaded before the unit is clicked
    // afresh.
    db().execute(QStringLiteral("update PY_SetOrder set state=case when IDNum=2 then '1' else '0' end"));
    MeritOrderClause::LoadMeritOrderClause(m_session);
    relist(*list, QStringLiteral("UN0101"));
    EXPECT_EQ(names(*list->FpSpList), stageOrder);

    // "_" in a unit code is no wildcard: a unit "01_1" holds nobody of "0101".
    addUnit(QStringLiteral("sr_Py_Department"), QStringLiteral("01_1"), QStringLiteral("怪码"),
            QStringLiteral("01"));
    // In a LIKE pattern "_" stands for any one character, so an unescaped "01_1" would also match
    // the persons of "0101".
    auto other = open<Frm_ZCPY_PersList>();
    click(*other, QStringLiteral("UN01_1"));
    EXPECT_EQ(other->FpSpList->maxRows(), 0);

    list->switchPersonType(QStringLiteral("A003"));
    click(*list, QStringLiteral("UN0101"));
    // J3 belongs to 010101 and is left out, although its OrderID of 0 would put it first; J2 with
    // 1 precedes J1 with 2.
    EXPECT_EQ(names(*list->FpSpList), (QStringList{QStringLiteral("评二"), QStringLiteral("评一")}));
    EXPECT_EQ(list->StatusPanel2->text(), QStringLiteral("当前单位共有【2】人"));
}

// A stored order over text and number keys: text without regard to ASCII case (other letters as
// they are), Null lowest either way, and equal keys by the case-blind id; alike on both engines.
TEST_P(MeritPersonListTest, a_stored_order_sorts_case_blind_with_null_lowest_and_the_id_last)
{
    const struct
    {
        QString id, name;
        QVariant order;
    } persons[] = {
        {QStringLiteral("p2"), QStringLiteral("a"), 1},
        {QStringLiteral("S"), QStringLiteral("B"), QVariant(QMetaType::fromType<int>())},
        {QStringLiteral("W"), QStringLiteral("é"), 1},
        {QStringLiteral("P1"), QStringLiteral("A"), 1},
        {QStringLiteral("T"), QStringLiteral("b"), 3},
        {QStringLiteral("X"), QStringLiteral("É"), 1},
        {QStringLiteral("Q"), QStringLiteral("a"), 5},
        {QStringLiteral("R"), QStringLiteral("_x"), 1},
        {QStringLiteral("U"), QStringLiteral("none"), 1},
    };
    for (const auto& p : persons)
        addPerson(QStringLiteral("A002"), p.id, QStringLiteral("0101"), p.name,
                  {{QStringLiteral("OrderID"), p.order}});
    // U is added with a name and loses it here, so the row has a real Null rather than an empty
    // text.
    db().execute(QStringLiteral("Update A001A002 set A0101=null where A0100='U'"));
    m_session.MeritOrderClause = QStringLiteral("a001.a0101, a001.OrderID desc");
    auto list = open<Frm_ZCPY_PersList>();
    click(*list, QStringLiteral("UN0101"));
    // The Null name is lowest. "_" sorts before "a", as it does when letters are folded to lower
    // case. Among the three names equal to "a", Q leads with OrderID 5, then P1 and p2 tie at 1
    // and the id decides. T with 3 precedes S, whose Null is lowest in descending order too. "É"
    // and "é" are not folded and go by character code; were they equal, id W would come before X
    // and swap them.
    EXPECT_EQ(names(*list->FpSpList),
              (QStringList{QString(), QStringLiteral("_x"), QStringLiteral("a"), QStringLiteral("A"),
                           QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("É"),
                           QStringLiteral("é")}));
}

TEST_P(MeritPersonListTest, quick_search_is_silent_on_an_empty_box_and_takes_marks_as_all)
{
    addApplicants();
    auto list = open<Frm_ZCPY_PersList>();
    list->SSTab->setCurrentIndex(1);
    struct Case
    {
        bool unitBox;
        QString unit, name;
        bool combined;
        int found;
        QStringList messages;
    } cases[] = {
        {false, {}, QStringLiteral("数"), false, 2, {}},
        {false, {}, QStringLiteral("   "), false, 0, {}},                 // nothing typed: silent
        {false, {}, QStringLiteral(" '‘’% "), false, 6, {}},              // only marks: everybody
        {true, QStringLiteral("'%"), QStringLiteral("数"), true, 2, {}},  // every unit, these names
        {true, QStringLiteral("一中"), QStringLiteral("'"), true, 5, {}}, // every name of 一中
        {false, {}, QStringLiteral("_"), false, 0, {QStringLiteral("没有满足条件的记录！")}},
    };
    // The cases run on one window, so the blank search also has to clear the rows and the query
    // left by the case before it. Searching for the unit 一中 brings in the persons of its sub-unit
    // as well, five in all.
    for (const Case& c : cases) {
        m_ui.clearCalls();
        list->Text1->setText(c.unit);
        list->Text2->setText(c.name);
        list->QueryCheck->setChecked(c.combined);
        list->quickSearch(c.unitBox);
        EXPECT_EQ(list->FpSpQuery->maxRows(), c.found) << c.unit.toStdString() << "/" << c.name.toStdString();
        EXPECT_EQ(m_ui.messageTexts(), c.messages) << c.name.toStdString();
        // The id query is empty just for the silent case: the "_" search finds nobody either, but
        // it did run, so its query stays.
        EXPECT_EQ(list->QueryIdSql().isEmpty(), c.found == 0 && c.messages.isEmpty());
    }
}

TEST_P(MeritPersonListTest, delete_is_all_or_nothing_and_never_without_an_id)
{
    addApplicants();
    // P1 gets a row in a second table, so that the delete has a place to fail besides A001A002.
    insert(QStringLiteral("A013A002"), {{QStringLiteral("A0100"), QStringLiteral("P1")},
                                        {QStringLiteral("B0110"), QStringLiteral("0101")}});
    auto list = open<Frm_ZCPY_PersList>();
    click(*list, QStringLiteral("UN0101"));
    list->FpSpList->setActiveCell(1, 1);

    // The refusal covers deletes from A013A002 alone. Both of P1's rows must still be there
    // afterwards, so whatever was deleted before the failure has to be undone.
    refuse(db(), QStringLiteral("A013A002"), QStringLiteral("DELETE"));
    m_ui.expectMessage(ui::Button::Yes);
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(m_ui.messageTexts().first(), QStringLiteral("真得要删除【语甲】人员吗？"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A002 where A0100='P1'")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A013A002 where A0100='P1'")), 1);
    EXPECT_EQ(names(*list->FpSpList), subjectOrder);

    // A listed row without a person id deletes nobody, and the user is told why, not asked.
    addPerson(QStringLiteral("A002"), QString(""), QStringLiteral("0101"), QStringLiteral("空号"),
              {{QStringLiteral("A0164"), QStringLiteral("0601")}});
    // 空号 ties with 语甲 in spell, subject and unit, and its empty id sorts before "P1", so it is now
    // row 1.
    relist(*list, QStringLiteral("UN0101"));
    list->FpSpList->setActiveCell(1, 1);
    m_ui.clearCalls();
    list->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("【空号】没有人员编号，不能删除！")});
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("删除人员"));
    // Six applicants plus 空号 make seven; a delete by the empty id would have removed at least that
    // one.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A002")), 7);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A013A002")), 1);
}

TEST_P(MeritPersonListTest, scheme_results_in_the_merit_order_and_judges_by_unit)
{
    addApplicants();
    addJudges();
    auto list = open<Frm_ZCPY_PersList>();
    // The query and its values are handed over separately, the value being bound to the "?".
    // "0101%" takes in 0101 and 010101 but not 0102, so P6 stays out.
    list->ShowColligationQueryResult(
        QStringLiteral("方案一"),
        {QStringLiteral("Select A0100 from A001A002 where B0110 like ?"), {QStringLiteral("0101%")}});
    EXPECT_EQ(list->SSTab->currentIndex(), 1);
    EXPECT_EQ(list->txtCondition->text(), QStringLiteral("方案一"));
    EXPECT_EQ(names(*list->FpSpQuery, true), subjectOrder);
    EXPECT_TRUE(list->UIsFindFromQueryProject);

    list->switchPersonType(QStringLiteral("A003"));
    list->ShowColligationQueryResult(QStringLiteral("方案二"),
                                     {QStringLiteral("Select A0100 from A001A003"), {}});
    // The unit comes before OrderID: 0101 gives J2 and J1, and J3 of 010101 follows in spite of
    // its 0.
    EXPECT_EQ(names(*list->FpSpQuery, true),
              (QStringList{QStringLiteral("评二"), QStringLiteral("评一"), QStringLiteral("评三")}));

    // An empty query is answered with a message, and the rows and the flag left from an earlier
    // result are cleared.
    list->ShowColligationQueryResult(QStringLiteral("空"), {});
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有符合条件的记录！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("综合查询"));
    EXPECT_EQ(list->FpSpQuery->maxRows(), 0);
    EXPECT_FALSE(list->UIsFindFromQueryProject);
}

TEST_P(MeritPersonListTest, the_sort_order_dialog_lists_selects_and_saves_one_active_order)
{
    addApplicants();
    auto list = open<Frm_ZCPY_PersList>();
    click(*list, QStringLiteral("UN0101"));
    ASSERT_EQ(names(*list->FpSpList), subjectOrder);

    Frm_ZCPY_SetOrder dialog(m_session);
    dialog.LoadSortOrderList();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置人员排序"));
    // Order 2 is row 0 and order 1 is row 1, so a row number is not an order id; the key stored
    // under KeyRole tells them apart.
    EXPECT_EQ(listed(dialog.Lvw), (QStringList{QStringLiteral("K2按学段、学科、评号排序"),
                                               QStringLiteral("K1按学科、学段、评号排序")}));
    ASSERT_EQ(dialog.Lvw->selectedItems().size(), 1);
    EXPECT_EQ(dialog.Lvw->selectedItems().first(), dialog.Lvw->topLevelItem(1));

    choose(dialog, -1);
    dialog.SupBtnSave_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择当前排序名称！"));
    EXPECT_EQ(activeOrders(), QStringList{QStringLiteral("1")});

    choose(dialog, 0);
    dialog.SupBtnSave_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("设置成功！"));
    EXPECT_EQ(activeOrders(), QStringList{QStringLiteral("2")});
    // Saving puts the new clause into the session itself, so the open list needs no more than
    // being listed again.
    EXPECT_EQ(m_session.MeritOrderClause, QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"));
    relist(*list, QStringLiteral("UN0101"));
    EXPECT_EQ(names(*list->FpSpList), stageOrder);

    // Both active (changed outside): the lowest counts, in the dialog and in the clause.
    db().execute(QStringLiteral("update PY_SetOrder set state='1'"));
    EXPECT_EQ(MeritOrderClause::LoadMeritOrderClause(m_session), MeritOrderClause::Default);
    Frm_ZCPY_SetOrder both(m_session);
    both.LoadSortOrderList();
    ASSERT_EQ(both.Lvw->selectedItems().size(), 1);
    EXPECT_EQ(both.Lvw->selectedItems().first(), both.Lvw->topLevelItem(1));
    // Saving with the selection untouched puts the table right: orders 1 and 2 were both active,
    // and 1 alone remains.
    both.SupBtnSave_Click();
    EXPECT_EQ(activeOrders(), QStringList{QStringLiteral("1")});

    // None active: nothing selected, the default clause.
    db().execute(QStringLiteral("update PY_SetOrder set state='0'"));
    // Without an active row the clause falls back to the default, while the dialog selects nothing
    // instead of showing order 1 as chosen.
    EXPECT_EQ(MeritOrderClause::LoadMeritOrderClause(m_session), MeritOrderClause::Default);
    Frm_ZCPY_SetOrder none(m_session);
    none.LoadSortOrderList();
    EXPECT_TRUE(none.Lvw->selectedItems().isEmpty());
}

TEST_P(MeritPersonListTest, a_failed_save_keeps_the_old_order_and_clause)
{
    Frm_ZCPY_SetOrder dialog(m_session);
    dialog.LoadSortOrderList();
    // The clause is loaded first; otherwise "before" would be the empty text from SetUp and could
    // not show that a real clause survives.
    MeritOrderClause::LoadMeritOrderClause(m_session);
    const QString before = m_session.MeritOrderClause;

    // The trigger refuses just the updates that set state to '1'. Clearing another row's state
    // still works, so a save can fail halfway and has to be undone.
    refuse(db(), QStringLiteral("PY_SetOrder"), QStringLiteral("UPDATE"), QStringLiteral("NEW.state = '1'"));
    choose(dialog, 0);
    dialog.SupBtnSave_Click();
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("错误号：")))
        << m_ui.lastMessage().text.toStdString();
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("\r\n错误描述：")));
    EXPECT_EQ(activeOrders(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(m_session.MeritOrderClause, before);

    // The chosen order was deleted by another copy: no order may end up active.
    db().execute(QStringLiteral("Drop trigger refuse_py_setorder_update") +
                 (engine() == db::Engine::Postgres ? QStringLiteral(" on PY_SetOrder") : QString()));
    // With the trigger gone, the dialog still has order 2 selected. Updating a deleted row is no
    // SQL error, it merely changes no row, so the save has to notice that itself and keep order 1
    // active.
    db().execute(QStringLiteral("Delete from PY_SetOrder where IDNum=2"));
    dialog.SupBtnSave_Click();
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("错误号：")));
    EXPECT_EQ(activeOrders(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(m_session.MeritOrderClause, before);
}

ZCPS_ON_BOTH_ENGINES(MeritPersonListTest);

} // namespace zcps::lists::test
