/*
 * Drives the result editor and its search dialog as a user would: choose a panel, double click
 * results, then save or search. Pending changes live in the grid until a save, so the tests
 * compare the grid with the database to see which of the two has moved. Saving is checked for
 * all-or-nothing behaviour, both when another user has changed a row and when a statement fails.
 * The remaining tests cover layout, search filters and merit meetings.
 */
#include "grid/SpreadGrid.h"
#include "meeting/results/Frm_ZCPS_EditPsResult.h"
#include "meeting/results/Frm_ZCPS_EditPsResult_Query.h"
#include "MeetingFixture.h"
#include "Refuse.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();
const panel::EvaluationKind& Merit = panel::EvaluationKind::merit();

class ResultEditorTest : public MeetingTest
{
protected:
    void SetUp() override
    {
        MeetingTest::SetUp();
        if (IsSkipped())
            return;
        // P1 to P3 belong to panel 1, with results passed, failed and none. P4 has code 0103 and
        // so belongs to panel 2; it shows whether loading and saving keep to the opened panel.
        addTitle(QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("0101"));
        addTitle(QStringLiteral("P2"), QStringLiteral("002"), QStringLiteral("0102"));
        addTitle(QStringLiteral("P3"), QStringLiteral("003"), QStringLiteral("0101"), QStringLiteral("0402"));
        addTitle(QStringLiteral("P4"), QStringLiteral("004"), QStringLiteral("0103"));
        db().execute(QStringLiteral("UPDATE A001A001 SET C0149 = '01' WHERE A0100 IN ('P1', 'P4')"));
        db().execute(QStringLiteral("UPDATE A001A001 SET C0149 = '02' WHERE A0100 = 'P2'"));
        // The doubled quote is SQL escaping, so the stored name is 王%_'五. It holds both LIKE
        // wildcards and a quote, which the search test needs.
        db().execute(QStringLiteral("UPDATE A001A001 SET A0101 = '王%_''五' WHERE A0100 = 'P2'"));
    }
    // Opens the panel of list row index.
    void openPanel(Frm_ZCPS_EditPsResult& editor, int index)
    {
        // The selection must come first, because LoadPanelCandidates() takes no argument and works
        // on the current row of the list.
        editor.Lvw->setCurrentItem(editor.Lvw->topLevelItem(index));
        editor.LoadPanelCandidates();
    }
    QString result(const QString& id)
    {
        // COALESCE turns a missing result into the text NULL, so it cannot be mistaken for an
        // empty string.
        return db()
            .scalar(QStringLiteral("SELECT COALESCE(C0149, 'NULL') FROM A001A001 WHERE A0100 = ?"), {id})
            .toString();
    }
};

TEST_P(ResultEditorTest, toggles_results_and_saves_them_together)
{
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    ASSERT_EQ(editor.Lvw->topLevelItemCount(), 2);
    // The names are expected in the reverse of the stored code order 0101:0102, each followed by a
    // colon.
    EXPECT_EQ(editor.Lvw->topLevelItem(0)->text(1), QStringLiteral("中学一级教师:中学高级教师:"));
    // Nothing opened yet: save does nothing.
    editor.BtnSave_Click();
    EXPECT_TRUE(m_ui.calls().empty());

    openPanel(editor, 0);
    // Order: subject spelling descending (0401 ZYW before 0402 YSX), then number.
    EXPECT_EQ(column(*editor.FpSp, 1), (QStringList{"001", "002", "003"}));
    // Code 01 is shown as 通过, 02 as 未通过, and a missing result as an empty cell.
    EXPECT_EQ(column(*editor.FpSp, 4), (QStringList{"通过", "未通过", ""}));

    editor.FpSp_DblClick(4, 3); // no result yet: cannot change
    editor.FpSp_DblClick(3, 1); // not the result column
    editor.FpSp_DblClick(4, 1);
    editor.FpSp_DblClick(4, 2);
    editor.FpSp_DblClick(4, 2);
    // Three clicks on row 2 go from failed to passed, back to failed and to passed again, so an
    // odd number of clicks leaves one change.
    editor.FpSp_DblClick(4, 2);
    EXPECT_EQ(column(*editor.FpSp, 4), (QStringList{"未通过", "通过", ""}));

    // No drops the changes and reloads.
    m_ui.expectMessage(ui::Button::No);
    editor.BtnSave_Click();
    EXPECT_EQ(column(*editor.FpSp, 4), (QStringList{"通过", "未通过", ""}));
    // The grid alone could have been reset; this shows that nothing was written either.
    EXPECT_EQ(result(QStringLiteral("P1")), QStringLiteral("01"));

    editor.FpSp_DblClick(4, 1);
    m_ui.expectMessage(ui::Button::Yes);
    editor.BtnSave_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("修改成功！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("保存"));
    EXPECT_EQ(result(QStringLiteral("P1")), QStringLiteral("02"));
    // P2 was toggled before the No and not again after it, so 02 here shows that the dropped
    // change did not come back with this save.
    EXPECT_EQ(result(QStringLiteral("P2")), QStringLiteral("02"));
    EXPECT_EQ(result(QStringLiteral("P3")), QStringLiteral("NULL"));
    EXPECT_EQ(result(QStringLiteral("P4")), QStringLiteral("01"));
}

TEST_P(ResultEditorTest, a_row_changed_by_another_user_rolls_the_whole_save_back)
{
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    openPanel(editor, 0);
    editor.FpSp_DblClick(4, 1);
    editor.FpSp_DblClick(4, 2);
    const auto other = m_db->openAnother();
    // The other user sets P2 to 01, the very value the pending toggle would store. The save must
    // still be refused, so the check has to be against the value that was loaded (02), not the new
    // one.
    other->execute(QStringLiteral("UPDATE A001A001 SET C0149 = '01' WHERE A0100 = 'P2'"));

    m_ui.expectMessage(ui::Button::Yes);
    editor.BtnSave_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("评审结果已被其他用户修改，本次修改未保存！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    // The change to P1 had no conflict of its own, yet it must not be kept when P2 is refused.
    EXPECT_EQ(result(QStringLiteral("P1")), QStringLiteral("01"));
    EXPECT_EQ(result(QStringLiteral("P2")), QStringLiteral("01"));
    // Reloaded with the other user's change.
    EXPECT_EQ(column(*editor.FpSp, 4), (QStringList{"通过", "通过", ""}));
}

TEST_P(ResultEditorTest, a_failing_statement_leaves_no_row_changed)
{
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    openPanel(editor, 0);
    editor.FpSp_DblClick(4, 1);
    editor.FpSp_DblClick(4, 2);
    // Only updates of the P2 row are made to fail, so the one for P1 can succeed and must then be
    // undone. This comes after loading, with both changes already pending.
    refuse(db(), QStringLiteral("A001A001"), QStringLiteral("UPDATE"), QStringLiteral("NEW.A0100 = 'P2'"));
    m_ui.expectMessage(ui::Button::Yes);
    // The database error is expected to leave the click handler as an exception, not to end in a
    // message.
    EXPECT_ANY_THROW(editor.BtnSave_Click());
    EXPECT_EQ(result(QStringLiteral("P1")), QStringLiteral("01"));
}

TEST_P(ResultEditorTest, rows_are_fifteen_high_and_the_bar_lies_over_the_grids_bottom_edge)
{
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    openPanel(editor, 0);
    EXPECT_NEAR(editor.FpSp->columnWidth(0), 5, 0.5);
    EXPECT_NEAR(editor.FpSp->rowHeight(0), 15, 0.5);
    EXPECT_NEAR(editor.FpSp->rowHeight(1), 15, 0.5);
    // The form is not shown yet, so isVisible() would be false in any case; isHidden() is true for
    // a child widget only if it was hidden itself.
    EXPECT_TRUE(editor.PBar->isHidden()) << "shown only while the grid is filled";

    editor.show();
    for (const QSize size : {QSize(600, 560), QSize(760, 640)}) {
        editor.resize(size);
        // Layout work is done through events, so these must be processed before the geometry is
        // read. Two sizes show that the bar follows the grid and does not merely fit once.
        QCoreApplication::processEvents();
        const QRect grid = editor.FpSp->geometry();
        const QRect bar = editor.PBar->geometry();
        EXPECT_EQ(bar.left(), grid.left());
        EXPECT_EQ(bar.width(), grid.width());
        EXPECT_EQ(bar.bottom(), grid.bottom());
        EXPECT_GT(bar.height(), 0);
    }
}

TEST_P(ResultEditorTest, search_dialog_keeps_the_forms_size)
{
    // Pointers are used because a braced list cannot hold references. The two kinds differ by two
    // pixels each way but share the control sizes.
    for (const panel::EvaluationKind* kind : {&Title, &Merit}) {
        Frm_ZCPS_EditPsResult_Query query(m_session, *kind);
        query.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(query.size(), kind->isTitle() ? QSize(264, 184) : QSize(262, 182));
        EXPECT_EQ(query.txtName->width(), 141);
        EXPECT_EQ(query.SuperBtn1->size(), QSize(65, 23));
    }
}

TEST_P(ResultEditorTest, search_narrows_the_panel_by_subject_and_literal_name)
{
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    editor.mnuSetQuery_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择评审主题"));
    openPanel(editor, 0);
    // Subjects are a colon-separated list, and both conditions must hold: P1 has subject 0401, so
    // 0402 with 姓名P1 finds nothing. As a wildcard "%" would match all three names; taken literally
    // it finds only P2.
    const struct
    {
        const char* subjects;
        const char* name;
        QStringList numbers;
    } cases[] = {
        {"", "", {"001", "002", "003"}},
        {"0402", "", {"003"}},
        {"0401:0402", "", {"001", "002", "003"}},
        {"", "%", {"002"}},
        {"", "_'", {"002"}},
        {"", "姓名P", {"001", "003"}},
        {"0402", "姓名P1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.expectDialog([&c](QDialog& dialog) {
            auto& query = static_cast<Frm_ZCPS_EditPsResult_Query&>(dialog);
            query.txtName->setText(QString::fromUtf8(c.name));
            query.SuperBtn1_Click();
            // Set after the click, so that the click cannot replace the subjects of this case.
            query.strZY = QLatin1String(c.subjects);
            return int(QDialog::Accepted);
        });
        editor.mnuSetQuery_Click();
        EXPECT_TRUE(editor.searching);
        // After a case that leaves only 003, the next one again finds all three, so each search
        // starts from the whole panel and not from the last result.
        EXPECT_EQ(column(*editor.FpSp, 1), c.numbers);
    }
    editor.mnuShowAll_Click();
    EXPECT_EQ(column(*editor.FpSp, 1), (QStringList{"001", "002", "003"}));
}

TEST_P(ResultEditorTest, merit_rows_are_honour_titles_each_changed_alone)
{
    addMerit(QStringLiteral("M1"), QStringLiteral("7"), {QStringLiteral("01"), QStringLiteral("02")});
    // Both honour titles start as failed, since a row without a result cannot be toggled.
    db().execute(QStringLiteral("UPDATE A013A002 SET A1302 = '02'"));
    Frm_ZCPS_EditPsResult editor(m_session, Merit);
    EXPECT_EQ(editor.objectName(), QStringLiteral("Frm_ZCPY_EditPsResult"));
    ASSERT_EQ(editor.Lvw->topLevelItemCount(), 1);
    EXPECT_EQ(editor.Lvw->topLevelItem(0)->text(1), QStringLiteral("特级教师+省级优秀教师"));
    openPanel(editor, 0);
    ASSERT_EQ(editor.FpSp->maxRows(), 2);
    editor.FpSp_DblClick(4, 2);
    m_ui.expectMessage(ui::Button::Yes);
    editor.BtnSave_Click();
    const auto rows = allRows(db(), QStringLiteral("SELECT A1301, A1302 FROM A013A002 ORDER BY RID"));
    ASSERT_EQ(rows.size(), 2u);
    // Both rows belong to M1, so a save that went by person alone would have changed this one too.
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("02"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("01"));
}

// TEST_P bodies run only for a suite that is instantiated; this line does that for all tests
// above.
ZCPS_ON_BOTH_ENGINES(ResultEditorTest);

} // namespace
} // namespace zcps::meeting::test
