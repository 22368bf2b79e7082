/*
 * Restores a judge's ballots from backup files written by the tests and compares the judge's
 * stored ballots and submission mark before and after. The fixture gives judge 1 earlier ballots,
 * write() makes the file, run() fills in the window and confirms, and state() turns the database
 * rows into one comparable string. The rule behind the cases is that a refused or failed restore
 * leaves ballots and mark as they were, while an accepted one replaces the judge's ballots.
 */
#include "FileFaults.h"
#include "meeting/results/Frm_Data_RS.h"
#include "MeetingFixture.h"
#include "Refuse.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();

class BallotRestoreTest : public MeetingTest
{
protected:
    void SetUp() override
    {
        MeetingTest::SetUp();
        if (IsSkipped())
            return;
        // The result string holds one digit per person in list order, so "22" gives P1:2 and P2:2.
        // Judge 1 logs in with password 11, the key used in the queries and files below.
        addJudges(Title, 2);
        // Judge 1's earlier ballots, not yet marked as submitted.
        vote(Title, 1, {QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral("22"));
    }
    // The bytes go out unchanged, as text mode is not set, so CR LF and cut records stay as
    // written. The file is closed when the function returns, before the window reads it. The same
    // name is used again, hence Truncate.
    QString write(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("Result.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    // Judge 1's ballots as "person:result" and the judge's mark.
    QString state()
    {
        QStringList ballots;
        for (const auto& row : allRows(db(), QStringLiteral("SELECT A0100, Result FROM ZC_Ballot_Information "
                                                            "WHERE password = '11' ORDER BY A0100")))
            ballots << row[0].toString() + QLatin1Char(':') + row[1].toString();
        const QVariant mark =
            db().scalar(QStringLiteral("SELECT BallotSign FROM ZC_SyndicLogin WHERE password = '11'"));
        return ballots.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
               (mark.isNull() ? QStringLiteral("NULL") : mark.toString());
    }
    // Picks the first panel, number 1 in the files, and answers the confirmation with Yes. The
    // answer has to be queued first, because restoreClicked asks and finishes within the one call.
    void run(Frm_Data_RS& window, const QString& path, const QString& judge = QStringLiteral("11"))
    {
        window.Lvw->setCurrentItem(window.Lvw->topLevelItem(0));
        window.Text2->setText(path);
        window.Text1->setText(judge);
        m_ui.expectMessage(ui::Button::Yes);
        window.restoreClicked();
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_P(BallotRestoreTest, restores_a_sound_file_and_refuses_a_bad_one_keeping_the_ballots)
{
    const QString system = QStringLiteral("系统提示");
    const QString systemError = QStringLiteral("系统提示！");
    const QString foreign = QStringLiteral("备份文件不是所选评审会或评委的投票数据，不能恢复！");
    const QString empty = QStringLiteral("备份文件中没有当前评委的投票数据，不能恢复！");
    // A record holds panel, person, result and judge in its first four fields. The foreign cases
    // change one of them: panel 1 to 2, or judge 11 to 12. In "twice", P1 and p1 count as the same
    // person, so letter case makes no difference. In "unknown judge" the file agrees with the
    // chosen judge 77, but the panel has no such judge.
    const struct
    {
        const char* name;
        QByteArray content;
        const char* judge;
        const char* mark; // the judge's BallotSign before (nullptr: Null)
        QString message;
        QString title;
        QString after; // "person:result ... | mark"; empty: as before
    } cases[] = {
        {"sound", "\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n\"1\",\"P3\",\"3\",\"11\",\"2\"\r\n", "11", nullptr,
         QStringLiteral("数据恢复成功！"), QString(), QStringLiteral("P1:1 P3:3 | 1")},
        {"cut", "\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n\"1\",\"P3\"", "11", nullptr,
         QStringLiteral("数据恢复完成！"), system, QStringLiteral("P1:1 | NULL")},
        // A cut file need not hold the judge's whole ballot: the count must not take it as submitted.
        {"cut, judge submitted before", "\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n\"1\",\"P3\"", "11", "1",
         QStringLiteral("数据恢复完成！"), system, QStringLiteral("P1:1 | 0")},
        // Nothing of the judge to restore: the ballots and the mark stay.
        {"empty", "", "11", "1", empty, system, {}},
        {"login file", "\"/demo/office/Data.mdb\",\"ADMIN\",\"Norvex\"\r\n", "11", "1", empty, system, {}},
        {"first record cut", "\"1\",\"P1\",\"1\"", "11", nullptr, empty, system, {}},
        {"foreign panel", "\"2\",\"P1\",\"1\",\"11\",\"2\"\r\n", "11", nullptr, foreign, system, {}},
        {"foreign judge", "\"1\",\"P1\",\"1\",\"12\",\"2\"\r\n", "11", nullptr, foreign, system, {}},
        {"bad result",
         "\"1\",\"P1\",\"4\",\"11\",\"2\"\r\n",
         "11",
         nullptr,
         QStringLiteral("系统发现错误!13投票结果不正确：P1"),
         systemError,
         {}},
        {"twice",
         "\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n\"1\",\"p1\",\"2\",\"11\",\"2\"\r\n",
         "11",
         nullptr,
         QStringLiteral("系统发现错误!457参评人员重复：p1"),
         systemError,
         {}},
        {"unknown judge",
         "\"1\",\"P1\",\"1\",\"77\",\"2\"\r\n",
         "77",
         nullptr,
         QStringLiteral("系统发现错误!所选评审会没有此评委！"),
         systemError,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same ballots and its own mark, since an accepted case before
        // it may have changed both. A null mark is bound as an SQL Null, not as an empty string.
        db().execute(QStringLiteral("DELETE FROM ZC_Ballot_Information"));
        db().execute(QStringLiteral("UPDATE ZC_SyndicLogin SET BallotSign = ?"),
                     {c.mark ? QVariant(QLatin1String(c.mark)) : QVariant()});
        vote(Title, 1, {QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral("22"));
        const QString before = state();
        Frm_Data_RS window(m_session, Title);
        run(window, write(c.content), QLatin1String(c.judge));
        EXPECT_EQ(m_ui.lastMessage().text, c.message);
        EXPECT_EQ(m_ui.lastMessage().title, c.title);
        // An empty expectation stands for the state taken just before the restore, so refused
        // cases need no string of their own.
        EXPECT_EQ(state(), c.after.isEmpty() ? before : c.after);
        // The window is not shown, so isVisible would prove nothing; isVisibleTo tells whether the
        // frame would appear along with it.
        EXPECT_FALSE(window.Frame8->isVisibleTo(&window));
    }

    db().execute(QStringLiteral("UPDATE ZC_SyndicLogin SET BallotSign = NULL"));
    Frm_Data_RS window(m_session, Title);
    run(window, m_dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("备份文件未找到,请先备份数据!"));
    // The ballots are those voted for the last case of the loop, which was refused and so kept
    // them.
    EXPECT_EQ(state(), QStringLiteral("P1:2 P2:2 | NULL"));
}

// The file is sound, but the database refuses its second record. By then the earlier ballots are
// being replaced, so finding P1:2 and P2:2 again shows that the restore takes effect as a whole or
// not at all.
TEST_P(BallotRestoreTest, a_failing_insert_keeps_the_earlier_ballots)
{
    const QString path = write("\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n\"1\",\"P3\",\"1\",\"11\",\"2\"\r\n");
    refuse(db(), QStringLiteral("ZC_Ballot_Information"), QStringLiteral("INSERT"),
           QStringLiteral("NEW.A0100 = 'P3'"));
    Frm_Data_RS window(m_session, Title);
    run(window, path);
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("系统发现错误!")));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示！"));
    EXPECT_EQ(state(), QStringLiteral("P1:2 P2:2 | NULL"));
}

TEST_P(BallotRestoreTest, asks_for_every_input_and_no_changes_nothing)
{
    Frm_Data_RS window(m_session, Title);
    ASSERT_EQ(window.Lvw->topLevelItemCount(), 2);
    EXPECT_EQ(window.Lvw->topLevelItem(0)->text(2), QStringLiteral("中学高级教师+中学一级教师"));
    window.Text2->setText(write("\"1\",\"P1\",\"1\",\"11\",\"2\"\r\n"));
    window.restoreClicked(); // no judge, no panel
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("文件名称、评审会、评委不可以为空！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("数据恢复"));

    window.Text1->setText(QStringLiteral("11"));
    window.Lvw->setCurrentItem(window.Lvw->topLevelItem(0));
    // Answering No after all inputs are given shows that nothing is written before the
    // confirmation.
    m_ui.expectMessage(ui::Button::No);
    window.restoreClicked();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("确认要恢复吗？"));
    EXPECT_EQ(state(), QStringLiteral("P1:2 P2:2 | NULL"));

    // A cancelled file dialog must keep the path already entered.
    m_ui.expectFile(std::nullopt);
    window.ChooseSourceFile();
    EXPECT_TRUE(window.Text2->text().endsWith(QStringLiteral("Result.txt")));
}

// Both kinds of input stand under the same path, and the message must name it. Judge 1's ballots
// have to survive each attempt.
TEST_P(BallotRestoreTest, a_vote_file_no_program_can_read_whole_is_refused_with_the_reason)
{
    const QString before = state();
    const QString path = m_dir.filePath(QStringLiteral("Endless.txt"));
    for (const auto kind : {zcps::test::EndlessInput::Device, zcps::test::EndlessInput::Huge}) {
        zcps::test::makeEndlessInput(path, kind);
        Frm_Data_RS window(m_session, Title);
        run(window, path);
        EXPECT_TRUE(m_ui.lastMessage().text.contains(path)) << m_ui.lastMessage().text.toStdString();
        EXPECT_EQ(state(), before);
    }
}

ZCPS_ON_BOTH_ENGINES(BallotRestoreTest);

} // namespace
} // namespace zcps::meeting::test
