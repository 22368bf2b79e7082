/*
 * Runs one title meeting from seeded judges and candidates to the finished notice, with the forms
 * and stores working on one database. Ballots come in by two ways, through separate connections
 * and through a vote file, and the count turns them into results on the candidate rows. The result
 * editor then changes one of these rows, and the notice is built from what the database holds
 * after that. Later steps read what earlier ones stored, so their order matters.
 */
#include "judging/BallotStore.h"
#include "judging/VoteFile.h"
#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/notices/NoticeBuilder.h"
#include "meeting/results/Frm_Data_RS.h"
#include "meeting/results/Frm_ZCPS_EditPsResult.h"
#include "MeetingFixture.h"
#include "rtf/RtfWriter.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();

// Adds nothing to the fixture; the separate type gives the test its own suite name for TEST_P and
// for the instantiation at the end.
class MeetingEndToEndTest : public MeetingTest
{
};

// Five judges vote on ten candidates (four submit at their own clients, the fifth is restored by
// the office from its vote file); the console counts; the result editor changes one result; the
// title notice lists the passed candidates under their units and goes out as RTF.
TEST_P(MeetingEndToEndTest, judges_vote_the_office_counts_and_corrects_one_result)
{
    constexpr int kJudges = 5;
    // Twelve candidates run twice through the remainders 0 to 5, so each possible number of agree
    // votes from five judges occurs twice.
    constexpr int kCandidates = 12;
    addJudges(Title, kJudges);
    for (const auto& [code, name] : {std::pair{"0101", "第一中学"}, std::pair{"0102", "第二中学"}})
        insertRow(
            db(), QStringLiteral("sr_PS_Department"),
            {{"CodeID", "UN"}, {"Code", code}, {"Description", QString::fromUtf8(name)}, {"PPtr", "01"}});
    QStringList ids;
    for (int i = 0; i < kCandidates; ++i) {
        // Zero-padded, so that sorting the ids as text gives the candidates' own order;
        // expected[4] below relies on this to mean P04.
        ids << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        addTitle(ids.last(), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("0101"));
        // addTitle puts everyone in department 01. This moves even candidates to 0101 and odd ones
        // to 0102, which decides the school they are listed under in the notice.
        db().execute(QStringLiteral("UPDATE A001A001 SET B0110 = ? WHERE A0100 = ?"),
                     {i % 2 ? QStringLiteral("0102") : QStringLiteral("0101"), ids.last()});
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
    // The unique_ptr below owns the console; if closing also deleted it, the form would be freed
    // twice.
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<Frm_ZCPS_ZCPS> owner(console);
    console->cmdStart_Click();

    // Stops before judge 5, whose votes arrive through the file. Each of the others submits over a
    // connection of its own, so the console has to find the ballots in the database.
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
    // Calling the tick directly avoids waiting for a real timer. Four of five ballots are in, so
    // one judge is still open.
    console->Timer1_Timer();
    EXPECT_TRUE(console->CurDynamicInfo->text().endsWith(QStringLiteral("未完成投票 1 人；")));
    {
        Frm_Data_RS restore(m_session, Title);
        restore.Lvw->setCurrentItem(restore.Lvw->topLevelItem(0));
        restore.Text2->setText(file);
        restore.Text1->setText(password(kJudges));
        // The answer must be queued before the click, because the question comes up while
        // restoreClicked() runs.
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
        // P04 gets 4 agree and 1 disagree: 12 > 10, so "01". P03 gets 3 and 2: 9 > 10 is false, so
        // "02".
        EXPECT_EQ(figures(Title, ids.at(i), QStringLiteral("0101")),
                  (QStringList{QString::number(agree), QString::number(kJudges - agree), QStringLiteral("0"),
                               QString::number(kJudges), 3 * agree > 2 * kJudges ? "01" : "02"}))
            << ids.at(i).toStdString();
    }

    const auto results = [this] {
        return allRows(db(), QStringLiteral("SELECT A0100, C0149, C0105 FROM A001A001 ORDER BY A0100"));
    };
    // Taken after the count and before the edit, so that the later comparison covers every
    // candidate row and not just the edited one.
    auto expected = results();
    Frm_ZCPS_EditPsResult editor(m_session, Title);
    editor.Lvw->setCurrentItem(editor.Lvw->topLevelItem(0));
    editor.LoadPanelCandidates();
    ASSERT_EQ(editor.FpSp->maxRows(), kCandidates);
    // Grid rows start at 1 and numbers at 000, so candidate 4 sits in row 5. Checking this first
    // makes sure the double click hits P04.
    ASSERT_EQ(editor.FpSp->text(1, 5), QStringLiteral("004"));
    editor.FpSp_DblClick(4, 5);
    m_ui.expectMessage(ui::Button::Yes);
    editor.BtnSave_Click();
    expected[4][1] = QStringLiteral("02");
    EXPECT_EQ(results(), expected);

    // Passed now: P05 and P11 of the second school, P10 of the first; P04 no longer.
    const auto lists = NoticeBuilder::read(db(), NoticeGrouping::TitleByUnit, QStringLiteral("0101:0102"));
    ASSERT_TRUE(lists);
    const QString text = NoticeBuilder::text(*lists, NoticeGrouping::TitleByUnit, 2026);
    const QString blanks(27, QLatin1Char(' '));
    const QStringList unitLines{QStringLiteral("第一中学") + blanks + QStringLiteral("姓名P10 "),
                                QStringLiteral("第二中学") + blanks + QStringLiteral("姓名P05 姓名P11 ")};
    // The first three lines are skipped; from there on the text must match to its end, including
    // the empty line between the two schools.
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).mid(3), (QStringList{QStringLiteral("第一中学（1人）"),
                                                                      unitLines[0],
                                                                      {},
                                                                      QStringLiteral("第二中学（2人）"),
                                                                      unitLines[1]}));

    QTextDocument document;
    NoticeBuilder::setNotice(document, text);
    const QString notice = dir.filePath(QStringLiteral("notice.rtf"));
    ASSERT_FALSE(rtf::RtfWriter::write(document, notice));
    const QString back = rtfText(readFile(notice));
    for (const QString& line : unitLines)
        EXPECT_TRUE(back.contains(line)) << back.toStdString();
    // Three candidates pass and each name starts with this prefix, so a count of 3 rules out both
    // P04 and a name printed twice.
    EXPECT_EQ(back.count(QStringLiteral("姓名")), 3);
    // Where LibreOffice can load RTF, it reads the same lines; elsewhere (no Writer) that part is left out.
    QString why;
    const QString office = officeText(notice, why);
    for (const QString& line : office.isEmpty() ? QStringList{} : unitLines)
        EXPECT_TRUE(office.contains(line)) << office.toStdString();
}

ZCPS_ON_BOTH_ENGINES(MeetingEndToEndTest);

} // namespace
} // namespace zcps::meeting::test
