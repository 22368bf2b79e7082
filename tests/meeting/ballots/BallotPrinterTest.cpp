/*
 * Opens the ballot printing window on two stored candidates and works it through toolbar keys and
 * cell clicks. SetUp writes the title template first, because the window already looks for its
 * template when it opens. A build key needs a code in the picker box, fills the sheet view with
 * one row per candidate, and gives back the button and the view whether it succeeds or fails.
 * Clicks then depend on what a build put into the rows, so those tests build first. Messages and
 * dialogs go through ScriptedUi, which answers them and records their texts.
 */
#include "BallotFixture.h"
#include "meeting/ballots/BallotWindows.h"
#include "meeting/ballots/Frm_PrintTicket.h"
#include "report/ReportSheetView.h"
#include "ScriptedUi.h"
#include "startup/CodePickerBox.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QToolBar>

using namespace zcps;
using namespace zcps::test;
using meeting::BallotPrinterVariant;
using meeting::Frm_PrintTicket;

namespace {

class BallotPrinterTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The fourth field is the candidate's number, so it is found at index 3 of a row that
        // sheetRows returns.
        writeBallotTemplate(meeting::BallotSide::title(), {"B0110", "A0101", "A0164", "C0145"});
        // Both people share the qualification 0101 and appear in the same sheet; the first has the
        // number 007, the second has none.
        for (int i = 1; i <= 2; ++i)
            insertRow(m_session.MainConnection, QStringLiteral("A001A001"),
                      {{"A0100", QStringLiteral("T%1").arg(i)},
                       {"id", i},
                       {"A0101", QStringLiteral("人%1").arg(i)},
                       {"A0164", "0201"},
                       {"C0143", "0101"},
                       {"C0145", i == 1 ? QVariant("007") : QVariant()}});
    }

    // Shown at once, because Qt reports a child widget as not visible while its window is hidden,
    // and the tests ask for the visibility of the sheet and the progress panel.
    std::unique_ptr<Frm_PrintTicket> open(BallotPrinterVariant variant = BallotPrinterVariant::Title)
    {
        auto window = std::make_unique<Frm_PrintTicket>(m_session, variant);
        window->show();
        return window;
    }
};

TEST_P(BallotPrinterTest, BuildsNeedAKeyCodeAndGiveTheButtonBack)
{
    ScriptedUi ui;
    auto w = open();
    w->Toolbar1_ButtonClick(QStringLiteral("SJB"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请指定【拟申报专业技术资格】信息！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    // Stopping early for a missing code must leave the button enabled too, or the user could not
    // try again after picking one.
    EXPECT_TRUE(w->button(QStringLiteral("SJB"))->isEnabled());

    w->txtZG->setCodes(QStringLiteral("中学高级教师"), QStringLiteral("0101"));
    // Drops the message of the refused build, so the next check sees messages of this build alone.
    ui.clearCalls();
    w->Toolbar1_ButtonClick(QStringLiteral("TPB"));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_EQ(sheetRows(w->Cell->workbook()).size(), 2u);
    EXPECT_TRUE(w->Cell->isVisible());
    EXPECT_FALSE(w->PicBar->isVisible());

    // A build that fails is reported; the sheet comes back and the button stays usable.
    m_session.MainConnection.execute(QStringLiteral("drop table A001A001"));
    w->Toolbar1_ButtonClick(QStringLiteral("FJB"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
    EXPECT_TRUE(w->button(QStringLiteral("FJB"))->isEnabled());
    EXPECT_TRUE(w->Cell->isVisible());
    EXPECT_FALSE(w->PicBar->isVisible());
}

TEST_P(BallotPrinterTest, RowOpensTheCandidateSheetByItsNumber)
{
    ScriptedUi ui;
    auto w = open();
    w->txtZG->setCodes(QStringLiteral("中学高级教师"), QStringLiteral("0101"));
    w->Toolbar1_ButtonClick(QStringLiteral("TPB"));
    const auto rows = sheetRows(w->Cell->workbook());
    ASSERT_EQ(rows.size(), 2u);
    // Finds the numbered row by its content, so the test does not depend on where the row without
    // a number is sorted. Data starts in sheet row 5, so index 0 is row 5 and index 1 is row 6.
    const int numbered = rows[0].at(3) == QLatin1String("007") ? 5 : 6;

    // The arguments are column, then row: this is column 4 of heading row 3.
    w->Cell_MouseEvent(4, 3); // heading: nothing
    EXPECT_TRUE(ui.calls().empty());
    // The other data row, the one whose number is missing.
    w->Cell_MouseEvent(1, numbered == 5 ? 6 : 5);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("没有评号信息，请查证！"));

    QString shown;
    // Notes which dialog was opened and closes it with result 0, so the test does not wait for a
    // user.
    ui.expectDialog([&](QDialog& dialog) {
        shown = dialog.objectName();
        return 0;
    });
    // Column 2 holds the name, yet the click works: the number is taken from the row, not from the
    // clicked cell.
    w->Cell_MouseEvent(2, numbered);
    EXPECT_EQ(shown, QStringLiteral("Frm_Ps_ZCPS_PersonInfo"));
}

TEST_P(BallotPrinterTest, ExportWritesTheWorkbookOrReportsWhy)
{
    ScriptedUi ui;
    auto w = open();
    // Cancelling the file dialog must end the export without any message.
    ui.expectFile(std::nullopt);
    w->Toolbar1_ButtonClick(QStringLiteral("Output"));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_EQ(ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file.proposedName,
              QStringLiteral("花名册.xlsx"));
    EXPECT_EQ(ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file.filter,
              QStringLiteral("Excel文件(*.xlsx)|*.xlsx"));

    const QString path = test::programFolder() + QStringLiteral("/花名册.xlsx");
    ui.expectFile(path);
    w->Toolbar1_ButtonClick(QStringLiteral("Output"));
    // Compares the whole list, so a second message would fail the test as well.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("导出完毕！")});
    EXPECT_TRUE(QFile::exists(path));

    // Without this the success message of the previous export would still be in the list and break
    // the last check.
    ui.clearCalls();
    ui.expectFile(test::programFolder() + QStringLiteral("/no/such/folder/x.xlsx"));
    w->Toolbar1_ButtonClick(QStringLiteral("Output"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_FALSE(ui.messageTexts().contains(QStringLiteral("导出完毕！")));
}

TEST_P(BallotPrinterTest, VariantsDifferInButtonsAndBoxes)
{
    ScriptedUi ui;
    ui::WindowFactories factories;
    meeting::registerBallotWindows(factories);
    // These are the names under which the three variants can be opened through the factories, so
    // all have to be registered.
    for (const char* name : {"Frm_ZCPS_PrintTicket", "Frm_ZCPS_PrintTickets", "Frm_ZCPY_PrintTicket"})
        EXPECT_TRUE(factories.has(QString::fromLatin1(name))) << name;

    auto group = open(BallotPrinterVariant::SubjectGroup);
    EXPECT_EQ(group->windowTitle(), QStringLiteral("生成学科组表决票"));
    // This variant lacks one of the build keys; asking for its button gives null instead of
    // failing.
    EXPECT_EQ(group->button(QStringLiteral("FJB")), nullptr);
    EXPECT_EQ(group->Toolbar1->actions().size(), 5);

    auto merit = open(BallotPrinterVariant::Merit);
    // The member is shared by all variants, but on the merit side the box has another object name
    // and takes its codes from another set.
    EXPECT_EQ(merit->txtZG->objectName(), QStringLiteral("Text_ZH"));
    EXPECT_EQ(merit->txtZG->codeSet(), QStringLiteral("AQ"));
    merit->Toolbar1_ButtonClick(QStringLiteral("TPB"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请指定【参评荣誉称号】信息！"));
    // The merit template is not in this program folder: its message came when the window opened.
    EXPECT_TRUE(ui.messageTexts().contains(QStringLiteral("缺少“花名册”模板文件！")));
}

ZCPS_ON_BOTH_ENGINES(BallotPrinterTest);

} // namespace
