/*
 * Runs the meeting console for title and merit evaluation against a test database: opening on the
 * current panel, starting and closing the vote, watching the judges, counting and listing login
 * states. Judges, candidates and signs are set up through the fixture, then the window's handlers
 * are called directly, so no test waits for a timer. Labels, grid cells, recorded messages and the
 * stored start state are checked afterwards. Many tests cover both kinds in one loop, because the
 * same window class serves both with small differences.
 */
#include "grid/SpreadGrid.h"
#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/console/Frm_ZCPS_ZCPS_ShowPers.h"
#include "MeetingFixture.h"
#include "ServerAway.h"

#include <gtest/gtest.h>
#include <memory>
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();
const panel::EvaluationKind& Merit = panel::EvaluationKind::merit();

class ConsoleTest : public MeetingTest
{
protected:
    // Opens a console with a fixed date, so results do not depend on the day of the run. The kind
    // needs a current meeting: createMeetingConsole returns null without one, and the lines below
    // use the pointer unchecked.
    std::unique_ptr<Frm_ZCPS_ZCPS> open(const panel::EvaluationKind& kind)
    {
        auto* window = static_cast<Frm_ZCPS_ZCPS*>(createMeetingConsole(m_session, kind));
        // The unique_ptr owns the window. If closing it deleted it too, the tests that close and
        // then look at it would read freed memory, and it would be deleted twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setToday([] { return QDate(2026, 12, 14); });
        return std::unique_ptr<Frm_ZCPS_ZCPS>(window);
    }
    // "1" while voting is open, "0" after exit. The table name differs by kind and is put into the
    // text, since SQL parameters cannot stand for table names.
    QString startState(const panel::EvaluationKind& kind)
    {
        return db().scalar(QStringLiteral("SELECT StartState FROM %1").arg(kind.currentTable)).toString();
    }
};

TEST_P(ConsoleTest, opens_on_the_current_panel_with_its_candidates_in_title_order)
{
    addJudges(Title, 3);
    // Subject spellings: 0401 ZYW, 0402 YSX, 0101 GTJ; 9999 is no subject code and is not listed.
    addTitle(QStringLiteral("P1"), QStringLiteral("002"), QStringLiteral("0101"), QStringLiteral("0402"));
    addTitle(QStringLiteral("P2"), QStringLiteral("003"), QStringLiteral("0102"), QStringLiteral("0401"));
    addTitle(QStringLiteral("P3"), QStringLiteral("001"), QStringLiteral("0101"), QStringLiteral("0401"));
    addTitle(QStringLiteral("P4"), QStringLiteral("004"), QStringLiteral("0101"), QStringLiteral("9999"));
    addTitle(QStringLiteral("P5"), QStringLiteral("005"), QStringLiteral("0103"));
    // Gives P3 alone a counted result, and a unit code without a description, so that row 1 shows
    // filled figures and an empty unit while the other rows show no figures.
    db().execute(QStringLiteral("UPDATE A001A001 SET C0105 = '3', C0104 = 3, C0149 = '01', B0110 = 'XX' "
                                "WHERE A0100 = 'P3'"));

    auto console = open(Title);
    EXPECT_EQ(console->windowTitle(), QStringLiteral("职称评审"));
    EXPECT_EQ(console->lblYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(console->lblZG->text(), QStringLiteral("中学高级教师+中学一级教师"));
    EXPECT_EQ(console->meeting().judges, 3);
    // The result goes between quotes that the caller supplies: "0101:0102" becomes 0101' or  C0143
    // ='0102, which closes the first quote and opens the last. A single code comes back unchanged.
    EXPECT_EQ(console->checkCurZG(QStringLiteral("0101:0102")), QStringLiteral("0101' or  C0143 ='0102"));
    EXPECT_EQ(console->checkCurZG(QStringLiteral("0101")), QStringLiteral("0101"));
    // P3 and P2 share subject 0401 and come before P1 with 0402; within 0401, title 0101 comes
    // before 0102. Sorting by title first would give 001, 002, 003. P5 with title 0103 is left out
    // as well.
    EXPECT_EQ(column(*console->FpSp, 1), (QStringList{"001", "003", "002"}));
    EXPECT_EQ(console->FpSp->text(3, 1), QStringLiteral("男"));
    EXPECT_EQ(console->FpSp->text(4, 1), QString()); // unit code without description
    EXPECT_EQ(console->FpSp->text(4, 2), QStringLiteral("一中"));
    EXPECT_EQ(console->FpSp->text(9, 1), QStringLiteral("通过"));
    // Figures not yet counted (Null) show empty, the judge count included.
    EXPECT_EQ(column(*console->FpSp, 8), (QStringList{"3", "", ""}));
    EXPECT_EQ(column(*console->FpSp, 5), (QStringList{"3", "", ""}));
    EXPECT_EQ(console->currentRow(), 1);
    EXPECT_TRUE(console->CurDynamicInfo->text().isEmpty());
    EXPECT_TRUE(console->CurTime->text().isEmpty());
    EXPECT_TRUE(console->cmdStart->isEnabled());
    EXPECT_FALSE(console->cmdCount->isEnabled());
    EXPECT_FALSE(console->Timer1->isActive());

    // Arguments are column and row, so row 3 becomes current. The filter below fills the grid anew
    // and sets the current row back to 1.
    console->FpSp_Click(2, 3);
    EXPECT_EQ(console->currentRow(), 3);

    // Not passed: P3 passed; P1 and P2 have no result yet.
    console->cmdView_Click();
    EXPECT_EQ(column(*console->FpSp, 1), (QStringList{"003", "002"}));
    EXPECT_EQ(console->currentRow(), 1);
}

TEST_P(ConsoleTest, start_watches_the_judges_and_exit_closes_voting)
{
    for (const panel::EvaluationKind* kind : {&Title, &Merit}) {
        SCOPED_TRACE(kind->consoleName.toStdString());
        addJudges(*kind, 5);
        // Judge 1 has logged in and submitted, judge 2 has only logged in, and the other three
        // have done neither. The status text below therefore reads 5 in all, 2 logged in, 1
        // finished and 4 unfinished.
        setSigns(*kind, 1, QStringLiteral("1"), QStringLiteral("1"));
        setSigns(*kind, 2, QStringLiteral("1"), QVariant());
        auto console = open(*kind);
        // A fixed clock with single-digit parts, so the label shows that 9:5:7 is padded to
        // 09:05:07.
        console->setClock([] { return QTime(9, 5, 7); });
        console->cmdStart_Click();
        EXPECT_EQ(startState(*kind), QStringLiteral("1"));
        EXPECT_TRUE(console->Timer1->isActive());
        // The two kinds differ here: title polls every 5 seconds and leaves the start button
        // enabled, merit polls every 3 seconds and disables it.
        EXPECT_EQ(console->Timer1->interval(), kind->isTitle() ? 5000 : 3000);
        EXPECT_TRUE(console->cmdCount->isEnabled());
        EXPECT_EQ(console->cmdStart->isEnabled(), kind->isTitle());

        console->Timer1_Timer();
        EXPECT_EQ(
            console->CurDynamicInfo->text(),
            QStringLiteral("\r\n本次参评评委共　5 人；\r\n\r\n现已登录系统 2 人；\r\n\r\n已完成投票 1 人； "
                           "\r\n\r\n未完成投票 4 人；"));
        console->Timer2_Timer();
        EXPECT_EQ(console->CurTime->text(), QStringLiteral("当前时间：09:05:07"));

        // Merit: the count timer stops once everyone has submitted.
        submitAll(*kind, 5);
        // All 5 have submitted by now. The title timer keeps running on such a tick; only the
        // merit one stops.
        console->Timer1_Timer();
        EXPECT_EQ(console->Timer1->isActive(), kind->isTitle());

        // The close box leaves voting open; exit closes it.
        console->close();
        EXPECT_EQ(startState(*kind), QStringLiteral("1"));
        // Exit needs a second console because the first was closed. This one never started the
        // vote, yet its exit sets the stored state to 0.
        auto again = open(*kind);
        again->cmdExit_Click();
        EXPECT_EQ(startState(*kind), QStringLiteral("0"));
        EXPECT_FALSE(again->isVisible());
    }
}

TEST_P(ConsoleTest, while_the_server_is_away_the_status_says_so_and_exit_and_the_ticks_and_count_come_back)
{
    // The scenario is run for Postgres alone; the other engine skips it.
    if (engine() != db::Engine::Postgres)
        GTEST_SKIP() << "a server that goes away";
    addJudges(Title, 2);
    addTitle(QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("0101"));
    auto console = open(Title);
    // Shown on purpose: the later check that exit closed the window would hold for a console that
    // was never visible.
    console->show();
    console->cmdStart_Click();
    // Two places stay open, and chained arg calls fill the lowest number first: arg(0).arg(2)
    // means 0 submitted and 2 outstanding.
    const QString counts =
        QStringLiteral("\r\n本次参评评委共　2 人；\r\n\r\n现已登录系统 0 人；\r\n\r\n已完成投票 %1 人； "
                       "\r\n\r\n未完成投票 %2 人；");
    console->Timer1_Timer();
    EXPECT_EQ(console->CurDynamicInfo->text(), counts.arg(0).arg(2));
    {
        // The server is away for as long as this object lives and is back at the closing brace.
        // Two ticks show that a repeated failure keeps the status text and raises no message box.
        ServerAway away(m_db->dbName());
        for (int tick = 0; tick < 2; ++tick) {
            console->Timer1_Timer();
            EXPECT_EQ(console->CurDynamicInfo->text(),
                      QStringLiteral("\r\n与数据库服务器的连接中断，正在重新连接……"));
        }
        // The count refuses by the figures of the last good tick; the rest said nothing.
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    }
    vote(Title, 1, {QStringLiteral("P1")}, QStringLiteral("1"));
    vote(Title, 2, {QStringLiteral("P1")}, QStringLiteral("2"));
    submitAll(Title, 2);
    // The same console recovers on its next tick, without being opened again.
    console->Timer1_Timer();
    EXPECT_EQ(console->CurDynamicInfo->text(), counts.arg(2).arg(0));
    console->CountVotes();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("投票统计结束！"));

    // Exit closes the console also while the server is away, and says voting is still open.
    m_ui.clearCalls();
    {
        ServerAway away(m_db->dbName());
        console->cmdExit_Click();
        EXPECT_FALSE(console->isVisible());
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("评审没有结束（评委仍可登录）")))
            << m_ui.lastMessage().text.toStdString();
    }
    // Read after the server is back: exit could not store the closing, so the state is still 1, as
    // its message said.
    EXPECT_EQ(startState(Title), QStringLiteral("1"));
}

// Notes whether the console's progress bar is shown when each message comes up.
class BarWatchingUi : public ScriptedUi
{
public:
    ui::Button message(const ui::Message& message) override
    {
        // Noted before the base class answers, while the message is up. isHidden is used because
        // the console itself is not shown in these tests, which makes isVisible false in any case.
        if (bar)
            barShown.push_back(!bar->isHidden());
        return ScriptedUi::message(message);
    }
    // Borrowed from the console, which has to outlive this object. While it is null nothing is
    // noted.
    QProgressBar* bar = nullptr;
    std::vector<bool> barShown;
};

TEST_P(ConsoleTest, count_refuses_counts_and_reports)
{
    addJudges(Title, 3);
    addTitle(QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("0101"));
    auto console = open(Title);
    BarWatchingUi watching;
    watching.bar = console->PBar;
    console->cmdStart_Click();
    console->CountVotes();
    // None of the 3 judges has submitted, so the count stops with 3 outstanding and without
    // touching the bar.
    EXPECT_EQ(watching.lastMessage().text, QStringLiteral("现还有【3】人未完成投票工作！"));
    EXPECT_EQ(watching.lastMessage().title, QStringLiteral("投票统计"));
    EXPECT_EQ(watching.barShown, std::vector<bool>{false}) << "no bar behind the refusal";

    // One candidate, so each judge's result string is one digit. Three votes of 1 give 3 in column
    // 5, 3 judges in column 8 and a pass in column 9.
    vote(Title, 1, {QStringLiteral("P1")}, QStringLiteral("1"));
    vote(Title, 2, {QStringLiteral("P1")}, QStringLiteral("1"));
    vote(Title, 3, {QStringLiteral("P1")}, QStringLiteral("1"));
    submitAll(Title, 3);
    console->CountVotes();
    EXPECT_EQ(watching.lastMessage().text, QStringLiteral("投票统计结束！"));
    EXPECT_FALSE(console->PBar->isVisible());
    // The grid keeps its last fill until the results are asked for.
    EXPECT_EQ(console->FpSp->text(5, 1), QString());
    console->cmdGetResult_Click();
    EXPECT_EQ(console->FpSp->text(5, 1), QStringLiteral("3"));
    EXPECT_EQ(console->FpSp->text(8, 1), QStringLiteral("3"));
    EXPECT_EQ(console->FpSp->text(9, 1), QStringLiteral("通过"));
    // The bar's range is the number of candidates, here 1, and it ends full.
    EXPECT_EQ(console->PBar->maximum(), 1);
    EXPECT_EQ(console->PBar->value(), 1);
}

TEST_P(ConsoleTest, a_panel_without_candidates_shows_an_empty_grid_and_says_so_on_request)
{
    addJudges(Merit, 1);
    auto console = open(Merit);
    EXPECT_EQ(console->FpSp->maxRows(), 0);
    // Opening on an empty panel stays silent; only asking for results brings the message.
    EXPECT_TRUE(m_ui.calls().empty());
    console->cmdGetResult_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("在当前评审会中无参评人员！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));

    // A count with every judge submitted but nobody to count says so with no bar behind it.
    submitAll(Merit, 1);
    BarWatchingUi watching;
    watching.bar = console->PBar;
    console->cmdStart_Click();
    console->CountVotes();
    EXPECT_EQ(watching.lastMessage().text, QStringLiteral("在当前评审会中无参评人员！"));
    EXPECT_EQ(watching.barShown, std::vector<bool>{false});
}

// M1 holds honours 01 and 02 and takes two rows, both with number 7. M2 has only 05 and is not
// listed. The object names checked first differ from the title console although the window class
// is the same.
TEST_P(ConsoleTest, merit_grid_lists_each_honour_title_row)
{
    addJudges(Merit, 1);
    addMerit(QStringLiteral("M1"), QStringLiteral("7"), {QStringLiteral("01"), QStringLiteral("02")});
    addMerit(QStringLiteral("M2"), QStringLiteral("8"), {QStringLiteral("05")});
    auto console = open(Merit);
    EXPECT_EQ(console->objectName(), QStringLiteral("Frm_ZCPY_PYPS"));
    EXPECT_EQ(console->lblZG->objectName(), QStringLiteral("lblCH"));
    EXPECT_EQ(console->lblZG->text(), QStringLiteral("特级教师+省级优秀教师"));
    EXPECT_EQ(column(*console->FpSp, 1), (QStringList{"7", "7"}));
    EXPECT_EQ(console->FpSp->text(3, 1), QStringLiteral("女"));
    EXPECT_EQ(console->FpSp->text(4, 1), QStringLiteral("二中"));
    EXPECT_EQ(console->FpSp->text(8, 1), QString()) << "an uncounted judge count shows empty";
}

TEST_P(ConsoleTest, grid_has_a_narrow_row_header_and_rows_twenty_high)
{
    for (const panel::EvaluationKind* kind : {&Title, &Merit}) {
        SCOPED_TRACE(kind->consoleName.toStdString());
        auto console = open(*kind);
        // Index 0 is the header column or header row. No candidates are added, so the sizes must
        // hold for an empty grid too.
        EXPECT_NEAR(console->FpSp->columnWidth(0), 5, 0.5);
        EXPECT_NEAR(console->FpSp->rowHeight(-1), 20, 0.5);
        EXPECT_NEAR(console->FpSp->rowHeight(0), 20, 0.5);
    }
}

TEST_P(ConsoleTest, no_current_meeting_or_a_lost_panel_opens_nothing)
{
    // Removes panel 1 and the PY_SysInformation rows, so neither kind finds its meeting. The
    // factory is called directly, because open() would use the null result.
    db().execute(QStringLiteral("DELETE FROM ZC_Senate WHERE SenateId = 1"));
    db().execute(QStringLiteral("DELETE FROM PY_SysInformation"));
    for (const panel::EvaluationKind* kind : {&Title, &Merit}) {
        EXPECT_EQ(createMeetingConsole(m_session, *kind), nullptr);
        EXPECT_EQ(m_ui.lastMessage().text,
                  QStringLiteral("没有设置当前评审议题，请进行设置后，再开始评审！"));
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    }
}

TEST_P(ConsoleTest, status_list_shows_each_view_and_releases_a_login)
{
    addJudges(Title, 3);
    setSigns(Title, 1, QStringLiteral("1"), QStringLiteral("1")); // voted and still online
    setSigns(Title, 2, QStringLiteral("1"), QVariant());          // online, no submission
    // Views 1 and 2 split the judges by submission, so judge 13, who never logged in, appears in
    // view 2. View 3 goes by login, so judge 11 appears there as well as in view 1. The button
    // belongs to views 3 and 4.
    const struct
    {
        int view;
        QStringList states;
        bool button;
    } views[] = {
        {1, {QStringLiteral("已标票人员Pass:11")}, false},
        {2, {QStringLiteral("未投票人员Pass:12"), QStringLiteral("未投票人员Pass:13")}, false},
        {3, {QStringLiteral("在线人员Pass:11"), QStringLiteral("在线人员Pass:12")}, true},
        {4, {}, true},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        Frm_ZCPS_ZCPS_ShowPers list(m_session, Title);
        // The panel and the view must be set before the list is loaded.
        list.SenateId = kPanel;
        list.ShowModel = v.view;
        list.LoadMemberList();
        QStringList states;
        for (int i = 0; i < list.Lvw->topLevelItemCount(); ++i)
            states << list.Lvw->topLevelItem(i)->text(0);
        EXPECT_EQ(states, v.states);
        EXPECT_EQ(list.bt_state->isHidden(), !v.button);
    }

    Frm_ZCPS_ZCPS_ShowPers list(m_session, Title);
    list.SenateId = kPanel;
    list.ShowModel = 3;
    list.LoadMemberList();
    list.bt_state_Click(); // no selection: nothing
    EXPECT_EQ(list.Lvw->topLevelItemCount(), 2);
    // A user name changed after loading releases nothing.
    db().execute(QStringLiteral("UPDATE ZC_SyndicLogin SET username = 'renamed' WHERE password = '12'"));
    list.Lvw->setCurrentItem(list.Lvw->topLevelItem(1));
    list.bt_state_Click();
    EXPECT_EQ(list.Lvw->topLevelItemCount(), 2);
    list.Lvw->setCurrentItem(list.Lvw->topLevelItem(0));
    list.bt_state_Click();
    ASSERT_EQ(list.Lvw->topLevelItemCount(), 1);
    // The new name appears, so the list was read again after the release.
    EXPECT_EQ(list.Lvw->topLevelItem(0)->text(1), QStringLiteral("renamed"));
    // Both signs in one string: "01" means the login was released while the submitted ballot
    // stayed. Neither may be Null here, as joining with || would then give Null.
    EXPECT_EQ(db().scalar(QStringLiteral(
                              "SELECT EnterSign || BallotSign FROM ZC_SyndicLogin WHERE password = '11'"))
                  .toString(),
              QStringLiteral("01"));
}

// TEST_P bodies run only once their suite is instantiated, which is left to this macro; new tests
// of the fixture are picked up by it without further registration.
ZCPS_ON_BOTH_ENGINES(ConsoleTest);

} // namespace
} // namespace zcps::meeting::test
