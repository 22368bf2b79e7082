/*
 * Exercises the column choices of the list tools against sr_BuiltItem, first through the store and
 * then through the dialog on top of it. The store test loads the choices of one type, edits rows
 * behind the store's back, then saves and reads the table directly. The dialog test works the
 * window's own handlers, makes the database refuse one row and compares the whole table with a
 * copy taken before.
 */
#include "listtools/ColumnChoiceStore.h"
#include "listtools/Frm_Hzb_ZBTz.h"
#include "Refuse.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QTreeWidget>

using namespace zcps;
using namespace zcps::listtools;

namespace {

TEST(ColumnChoiceStore, writes_positions_right_aligned_in_three_characters)
{
    // Three is the least width, not a limit: 1000 keeps its four digits. Up to 999 the padding
    // lets the text sort as the number does, since "  9" comes before " 10" while "9" would come
    // after "10".
    const std::pair<int, const char*> cases[] = {{1, "  1"},   {9, "  9"},   {10, " 10"},   {99, " 99"},
                                                 {100, "100"}, {999, "999"}, {1000, "1000"}};
    for (const auto& [position, text] : cases)
        EXPECT_EQ(ColumnChoiceStore::orderSameText(position), QString::fromLatin1(text)) << position;
}

class ColumnChooserTest : public test::SessionTest
{
protected:
    QVariantList builtItem(const char* field)
    {
        const auto rows =
            test::allRows(m_db->connection(),
                          QStringLiteral("select ShowSign, OrderSame from sr_BuiltItem "
                                         "where SetID='A001' and TypeID='A003' and FieldName=?"),
                          {QString::fromLatin1(field)});
        // A missing row gives an empty list, so a comparison fails cleanly where front() on an
        // empty vector would be undefined.
        return rows.empty() ? QVariantList{} : rows.front();
    }
    std::vector<QVariantList> allBuiltItems()
    {
        // The fixed sort order lets two snapshots be compared row by row, across all sets and
        // types.
        return test::allRows(m_db->connection(),
                             QStringLiteral("select FieldName, ShowSign, OrderSame from "
                                            "sr_BuiltItem order by SetID, TypeID, FieldName"));
    }
};

TEST_P(ColumnChooserTest, lists_offered_fields_and_saves_state_and_order_of_each)
{
    auto& c = m_db->connection();
    const auto initial = ColumnChoiceStore::load(c, QStringLiteral("A003"));
    // Indexes 1 and 2 are used below, so a shorter list has to stop the test here.
    ASSERT_GE(initial.size(), 3u);
    // A Null ShowSign lists as hidden; a field not offered to the list tools is not listed.
    const QString nullField = initial[1].FieldName;
    c.execute(QStringLiteral("update sr_BuiltItem set ShowSign=NULL where SetID='A001' and TypeID='A003' and "
                             "FieldName=?"),
              {nullField});
    const QString unoffered = initial[2].FieldName;
    // Taken before ModelUseId changes; builtItem does not read that column, so the update itself
    // cannot upset the later comparison.
    const QVariantList unofferedBefore = builtItem(unoffered.toLatin1().constData());
    c.execute(QStringLiteral("update sr_BuiltItem set ModelUseId='0100000000' where SetID='A001' and "
                             "TypeID='A003' and FieldName=?"),
              {unoffered});

    auto choices = ColumnChoiceStore::load(c, QStringLiteral("A003"));
    ASSERT_EQ(choices.size(), initial.size() - 1);
    // The field that dropped out stood at index 2, behind this one, so index 1 still names the
    // same field.
    EXPECT_EQ(choices[1].FieldName, nullField);
    EXPECT_FALSE(choices[1].shown);
    for (const ColumnChoice& choice : choices)
        EXPECT_NE(choice.FieldName, unoffered);

    // After the swap the field with the Null sign is first. Saving therefore has to turn its Null
    // into "0" and give it "  1", while the former first field gets "  2".
    std::swap(choices[0], choices[1]);
    ColumnChoiceStore::save(c, QStringLiteral("A003"), choices);
    EXPECT_EQ(builtItem(nullField.toLatin1().constData()),
              (QVariantList{QStringLiteral("0"), QStringLiteral("  1")}));
    EXPECT_EQ(builtItem(choices[1].FieldName.toLatin1().constData()).value(1), QStringLiteral("  2"));
    EXPECT_EQ(builtItem(unoffered.toLatin1().constData()), unofferedBefore);
    EXPECT_EQ(ColumnChoiceStore::load(c, QStringLiteral("A003")), choices);
}

TEST_P(ColumnChooserTest, a_failing_row_saves_nothing_and_the_dialog_stays_open)
{
    test::ScriptedUi ui;
    Frm_Hzb_ZBTz dialog(m_session);
    dialog.UTypeid = QStringLiteral("A003");
    dialog.show();
    ASSERT_GE(dialog.Lvw->topLevelItemCount(), 3);
    const auto before = allBuiltItems();

    // Toggle the first row, move the second to the top.
    dialog.Lvw->setCurrentItem(dialog.Lvw->topLevelItem(0));
    const QString firstState = dialog.Lvw->topLevelItem(0)->text(1);
    dialog.Lvw_DblClick();
    EXPECT_NE(dialog.Lvw->topLevelItem(0)->text(1), firstState);
    dialog.UpBtn_Click(); // the first row does not move up
    dialog.Lvw->setCurrentItem(dialog.Lvw->topLevelItem(1));
    const QString second = dialog.Lvw->topLevelItem(1)->text(0);
    dialog.UpBtn_Click();
    EXPECT_EQ(dialog.Lvw->topLevelItem(0)->text(0), second);
    EXPECT_EQ(dialog.Lvw->currentItem(), dialog.Lvw->topLevelItem(0));

    // The last row is the one refused, so a save that goes down the list has already updated the
    // rows before it; the unchanged table shows that those updates do not survive.
    const QString last = dialog.choices().back().FieldName;
    test::refuse(m_db->connection(), QStringLiteral("sr_BuiltItem"), QStringLiteral("update"),
                 QStringLiteral("NEW.FieldName = '%1'").arg(last));
    dialog.SupBtn1_Click();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(allBuiltItems(), before);
}

ZCPS_ON_BOTH_ENGINES(ColumnChooserTest);

} // namespace
