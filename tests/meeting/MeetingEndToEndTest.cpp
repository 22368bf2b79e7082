#include "judging/BallotStore.h"
#include "judging/VoteFile.h"
#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/results/Frm_Data_RS.h"
#include "meeting/results/Frm_ZCPS_EditPsResult.h"
#include "MeetingFixture.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();

class MeetingEndToEndTest : public MeetingTest
{
};

// Five judges vote on ten candidates (four submit at their own clients, the fifth is restored by
// the office from its vote file); the console counts; the result editor changes one result.
TEST_P(MeetingEndToEndTest, judges_vote_the_office_counts_and_corrects_one_result)
{
    constexpr int kJudges = 5;
    constexpr int kCandidates = 10;
    addJudges(Title, kJudges);
    QStringList ids;
    for (int i = 0; i < kCandidates; ++i) {
        ids << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        addTitle(ids.last(), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("0101"));
    }
    // Candidate i gets agree votes from judges 1 .. i % 6, disagree votes from the others.
    const auto agreeOf = [](int candidate) { return candidate % 6; };
    const auto votesOf = [&](int judge) {
        judging::VoteDictionary votes;
        for (int i = 0; i < kCandidates; ++i)
            votes.set(ids.at(i), judge <= agreeOf(i) ? judging::vote::kAgree : judging::vote::kDisagree);
        return votes;
    };

    auto console = static_cast<Frm_ZCPS_ZCPS*>(createMeetingConsole(m_session, Title));
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<Frm_ZCPS_ZCPS> owner(console);
    console->cmdStart_Click();

    for (int judge = 1; judge < kJudges; ++judge) {
        const auto client = m_db->openAnother();
        ASSERT_TRUE(judging::BallotStore(*client, Title)
                        .submit(kPanel, QStringLiteral("评委%1").arg(judge), password(judge),
                                votesOf(judge).votes()));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Result.txt"));
    ASSERT_FALSE(judging::VoteFile::write(
        file, judging::VoteFile::recordsOf(votesOf(kJudges), kPanel, password(kJudges))));
    console->Timer1_Timer();
    EXPECT_TRUE(console->CurDynamicInfo->text().endsWith(QStringLiteral("未完成投票 1 人；")));
    {
        Frm_Data_RS restore(m_session, Title);
        restore.Lvw->setCurrentItem(restore.Lvw->topLevelItem(0));
        restore.Text2->setText(file);
        restore.Text1->setText(password(kJudges));
        m_ui.expectMessage(ui::Button::Yes);
        restore.restoreClicked();
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据恢复成功！"));
    }
    console->Timer1_Timer();
    EXPECT_TRUE(console->CurDynamicInfo->text().contains(QStringLiteral("已完成投票 5 人；")));

    console->CountVotes();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("投票统计结束！"));
    for (int i = 0; i < kCandidates; ++i) {
        const int agree = agreeOf(i);
        EXPECT_EQ(figures(Title, ids.at(i), QStringLiteral("0101")),
                  (QStringList{QString::number(agree), QString::number(kJudges - agree), QStringLiteral("0"),
                               QString::number(kJudges), 3 * agree > 2 * kJudges ? "01" : "02"}))
            << ids.at(i).toStdString();
    }

    const auto results = [this] {
        return allRows(db(), QStringLiteral("SELECT A0100, C0149, C0105 FROM A001A001 ORDER BY A0100"));
    };
    auto expected = results();
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    editor.Lvw->setCurrentItem(editor.Lvw->topLevelItem(0));
    editor.LoadPanelCandidates();
    ASSERT_EQ(editor.FpSp->maxRows(), kCandidates);
    ASSERT_EQ(editor.FpSp->text(1, 5), QStringLiteral("004"));
    editor.FpSp_DblClick(4, 5);
    m_ui.expectMessage(ui::Button::Yes);
    editor.BtnSave_Click();
    expected[4][1] = QStringLiteral("02");
    EXPECT_EQ(results(), expected);
}

ZCPS_ON_BOTH_ENGINES(MeetingEndToEndTest);

} // namespace
} // namespace zcps::meeting::test
