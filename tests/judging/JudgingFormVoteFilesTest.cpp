/*
 * Takes a judge's votes through the vote files: backup, timed saving, restoring into the form, and
 * submitting a file to the database with an access code. The fixture sets up the same three
 * candidates, account and stored ballot on the title and the merit side, so a test picks its side
 * through openForm. Votes are compared as positions 0 to 2 in the form and as results 1 to 3 in
 * files and ballots. The failure cases check that a refused file or a failed write leaves both the
 * votes and the stored ballots as they were. Answers for message boxes, dialogs and file choices
 * are queued in ScriptedUi before the call that asks for them.
 */
#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "judging/JudgingForm.h"
#include "judging/VoteFile.h"
#include "Refuse.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "VoteLines.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace zcps::judging {
namespace {

using panel::EvaluationKind;
using namespace zcps::test;
using ui::Button;

// The current panel 1 of each side with the candidates P1, P2, P3 (in this order) and the judge
// 0001 logged in, who has a stored ballot "3" on P1.
class JudgingFormVoteFilesTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        insertRow(db(), QStringLiteral("sr_CodeItem"),
                  {{"CodeID", QStringLiteral("AC")},
                   {"Code", QStringLiteral("S1")},
                   {"Description", QStringLiteral("学科")},
                   {"PPtr", QStringLiteral("AC")},
                   {"Spell", QStringLiteral("M")}});
        // The two sides differ in table names, which come from EvaluationKind, and in the column
        // holding the panel's codes. One loop keeps their data equal.
        for (const EvaluationKind* kind : {&EvaluationKind::title(), &EvaluationKind::merit()}) {
            insertRow(db(), kind->currentTable, {{"SenateID", 1}, {"StartState", QStringLiteral("1")}});
            insertRow(db(), kind->panelTable,
                      {{"SenateId", 1},
                       {kind->isTitle() ? "Ps_ZG" : "Ps_CH", QStringLiteral("0101")},
                       {"SenateName", QStringLiteral("测试评审会")}});
            // BallotSign is the mark that a submit sets from 0 to 1; stored() reads it back.
            insertRow(db(), kind->accountTable,
                      {{"SenateId", 1},
                       {"username", QStringLiteral("judge")},
                       {"password", QStringLiteral("0001")},
                       {"EnterSign", QStringLiteral("1")},
                       {"BallotSign", QStringLiteral("0")}});
            insertRow(db(), kind->ballotTable,
                      {{"SenateID", 1},
                       {"A0100", QStringLiteral("P1")},
                       {"Result", QStringLiteral("3")},
                       {"password", QStringLiteral("0001")},
                       {"state", QStringLiteral("2")}});
        }
        // The same ids serve both sides; the names 职称 and 评优 tell a title candidate from a merit
        // one. The digit cut from the id gives the order, so P2 gets number 2.
        for (const char* id : {"P1", "P2", "P3"}) {
            const QString number = QString(QLatin1String(id)).mid(1);
            insertRow(db(), QStringLiteral("A001A001"),
                      {{"A0100", QLatin1String(id)},
                       {"id", 1},
                       {"A0101", QString(QStringLiteral("职称") + number)},
                       {"C0143", QStringLiteral("0101")},
                       {"A0164", QStringLiteral("S1")},
                       {"C0145", number}});
            insertRow(db(), QStringLiteral("A001A002"),
                      {{"A0100", QLatin1String(id)},
                       {"id", 1},
                       {"A0101", QString(QStringLiteral("评优") + number)},
                       {"A0164", QStringLiteral("S1")},
                       {"C0144", number}});
            // A merit candidate also needs a title row whose code is in the panel's list.
            insertRow(db(), QStringLiteral("A013A002"),
                      {{"A0100", QLatin1String(id)}, {"id", 1}, {"A1301", QStringLiteral("0101")}});
        }
        m_session.LoginUserName = QStringLiteral("judge");
        m_session.LoginPassword = QStringLiteral("0001");
        // Without this order the merit rows, and with them the row numbers used in the tests,
        // would not be fixed to P1, P2, P3.
        m_session.MeritOrderClause = QStringLiteral("a001.C0144");
    }
    db::Connection& db() { return m_session.MainConnection; }

    // A form after its first fill. The test keeps the session.
    std::unique_ptr<JudgingForm> openForm(panel::Evaluation evaluation)
    {
        // The deleter is empty because the session is a member of the fixture.
        auto form = std::make_unique<JudgingForm>(std::shared_ptr<Session>(&m_session, [](Session*) {}),
                                                  evaluation, 1, QStringLiteral("0"));
        form->Timer1_Timer();
        return form;
    }
    // Does both halves of a judge's choice: it sets the cell, then reports the change to the form,
    // whose handler updates the votes.
    static void vote(JudgingForm& form, int gridRow, int position)
    {
        form.FpSp->setComboIndex(1, gridRow, position);
        form.FpSp_ComboSelChange(1, gridRow, position);
    }
    static QList<int> shown(const JudgingForm& form)
    {
        QList<int> positions;
        for (int row = 1; row <= form.FpSp->maxRows(); ++row)
            positions << form.FpSp->comboIndex(1, row);
        return positions;
    }
    // Gives the positions the ids P1, P2 and so on: {2, 1, 0} means P1 abstains, P2 disagrees, P3
    // agrees.
    static QList<Vote> votes(std::initializer_list<int> positions)
    {
        QList<Vote> list;
        int i = 1;
        for (int position : positions)
            list.append({QStringLiteral("P%1").arg(i++), position});
        return list;
    }
    // The judge's ballots and mark, as one comparable picture.
    std::vector<QVariantList> stored(const EvaluationKind& kind)
    {
        // Sorted by judge and candidate, so that two pictures compare equal whatever order the
        // rows were written in.
        auto rows =
            allRows(db(), QStringLiteral("select A0100, Result, password from %1 order by password, A0100")
                              .arg(kind.ballotTable));
        // The mark is added as a last row with a single column, so one comparison covers ballots
        // and mark together. The account table holds just one judge here, so the query needs no
        // condition.
        rows.push_back({db().scalar(QStringLiteral("select BallotSign from %1").arg(kind.accountTable))});
        return rows;
    }
    // Answers the access-code dialog with the typed text and OK, or with Cancel.
    static ScriptedUi::DialogScript accessCode(std::optional<QString> typed)
    {
        // The text is captured by value, because the script runs later, when the argument of
        // accessCode is gone.
        return [typed](QDialog& dialog) {
            if (typed) {
                dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(*typed);
                dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            } else {
                dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            }
            return dialog.result();
        };
    }
};

TEST_P(JudgingFormVoteFilesTest, title_backup_then_restore_keeps_every_vote_and_a_failed_restore_changes_none)
{
    ScriptedUi ui;
    auto form = openForm(panel::Evaluation::Title);
    // P1's stored "3" becomes position 2; P2 and P3 have no ballot and start with 0.
    ASSERT_EQ(shown(*form), (QList<int>{2, 0, 0})); // P1 from its stored ballot
    vote(*form, 2, vote::kDisagree);
    const QList<Vote> voted = votes({2, 1, 0});
    ASSERT_EQ(form->votes().votes(), voted);

    ui.expectMessage(Button::Yes);
    form->menuBK_Click();
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("投票数据保存目录：") + QDir::toNativeSeparators(VoteFile::backupPath()));
    // The file holds results and not positions: 2, 1, 0 are written as "3", "2", "1".
    EXPECT_EQ(readFile(VoteFile::backupPath()),
              line("1", "P1", "3") + line("1", "P2", "2") + line("1", "P3", "1"));

    // P1 and P3 are changed after the backup, so the restore has to bring back 2 and 0 to pass.
    vote(*form, 1, vote::kAgree);
    vote(*form, 3, vote::kAbstain);
    ui.expectMessage(Button::Yes);
    form->Menu_RES_Click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据恢复成功！"));
    EXPECT_EQ(form->votes().votes(), voted);
    EXPECT_EQ(shown(*form), (QList<int>{2, 1, 0}));

    // The error number stands directly before its text in the expected messages. The file is raw
    // bytes, so a case can end in the middle of a record.
    struct Case
    {
        const char* what;
        QByteArray file; // empty: no file
        const char* message;
        const char* title;
    } failures[] = {
        {"missing", {}, "系统出现错误，确定投票数据已经备份！", "系统提示"},
        {"cut", line("1", "P1", "1") + "\"1\",\"P2\",\"1\"", "系统发现错误!62输入超出文件尾", "系统提示！"},
        {"result 0", line("1", "P1", "0"), "系统发现错误!13投票结果不正确：P1", "系统提示！"},
        {"result 4", line("1", "P2", "4"), "系统发现错误!13投票结果不正确：P2", "系统提示！"},
        {"twice", line("1", "P3", "1") + line("1", "P3", "2"), "系统发现错误!457参评人员重复：P3",
         "系统提示！"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        // The file of the case before must go, or the missing case would find one.
        QFile::remove(VoteFile::backupPath());
        if (!c.file.isEmpty())
            writeFile(VoteFile::backupPath(), c.file);
        ui.expectMessage(Button::Yes);
        form->Menu_RES_Click();
        EXPECT_EQ(ui.lastMessage().text, QString::fromUtf8(c.message));
        EXPECT_EQ(ui.lastMessage().title, QString::fromUtf8(c.title));
        // Several files start with a good record: in the cut one P1 has "1", which would turn its
        // 2 into 0. Nothing may change, so the whole file has to be checked before the first vote
        // is set.
        EXPECT_EQ(form->votes().votes(), voted);
        EXPECT_EQ(shown(*form), (QList<int>{2, 1, 0}));
        // The grid must be back and the progress frame gone after a failure too. isVisibleTo is
        // used because the form itself is not shown in this test.
        EXPECT_TRUE(form->FpSp->isVisibleTo(form.get()));
        EXPECT_FALSE(form->Frame2->isVisibleTo(form.get()));
    }

    // Records of another panel, another judge or a non-candidate are skipped; a candidate the file
    // does not name falls back to the stored vote or agree.
    writeFile(VoteFile::backupPath(), line("2", "P2", "3") + line("1", "P2", "3", "0002") +
                                          line("1", "X", "2") + line("1", "P3", "3"));
    ui.expectMessage(Button::Yes);
    form->Menu_RES_Click();
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("数据恢复成功！\n已跳过3条不属于本评审会、本评委或非参评人员的记录"));
    // P3 gets 2 from the file. P1 is not named and returns to its stored "3", which is 2; P2 has
    // neither and falls from 1 to 0.
    EXPECT_EQ(shown(*form), (QList<int>{2, 0, 2}));

    // No to the question: nothing happens.
    ui.expectMessage(Button::No);
    ui.clearCalls();
    form->Menu_RES_Click();
    // The question is the one message: a success or error text after it would show that the
    // restore had run.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("投票数据已经备份？确认要恢复投票数据吗？")});
}

TEST_P(JudgingFormVoteFilesTest, merit_auto_save_interval_and_restore_from_a_chosen_file)
{
    ScriptedUi ui;
    auto form = openForm(panel::Evaluation::Merit);
    ASSERT_EQ(form->FpSp->maxRows(), 3);
    EXPECT_TRUE(form->Timer2->isActive());
    EXPECT_EQ(form->intUdelay, 5);
    vote(*form, 3, vote::kDisagree);

    // Year, month, day, hour and minute, the last four without leading zeros. A chosen file such
    // as votes.txt does not match.
    const QRegularExpression timed(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}-\\d{1,2}-\\d{1,2}\\.txt$"));
    const auto timedFiles = [&] {
        return QDir(zcps::programFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files).filter(timed);
    };
    // An interval of 5 means five ticks that save nothing; the sixth writes the file and sets the
    // count back to 5.
    for (int tick = 1; tick <= 5; ++tick)
        form->Timer2_Timer();
    EXPECT_TRUE(timedFiles().isEmpty());
    form->Timer2_Timer();
    const QStringList saved = timedFiles();
    // Asserted because the next check reads the first entry, which an empty list does not have.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(readFile(QDir(zcps::programFolder()).filePath(saved.first())),
              line("1", "P1", "3") + line("1", "P2", "1") + line("1", "P3", "2"));
    EXPECT_EQ(form->delay, 5);

    // A new interval waits for the running count.
    ui.expectDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog.result();
    });
    form->mnudelay_Click();
    // The new interval is stored at once, while the running count keeps its 5 and is not cut
    // short.
    EXPECT_EQ(form->intUdelay, 2);
    EXPECT_EQ(form->delay, 5);
    // The typed 9 is not confirmed with the button, so the interval must stay 2.
    ui.expectDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("9"));
        return int(QDialog::Rejected); // closed by its close box
    });
    form->mnudelay_Click();
    EXPECT_EQ(form->intUdelay, 2);

    // The restore: a cancelled file dialog ends silently; only votes the form holds change.
    ui.clearCalls();
    ui.expectMessage(Button::Yes);
    ui.expectFile(std::nullopt);
    form->Menu_RES_Click();
    // The one message is the question before the file dialog; a cancelled choice adds no other.
    EXPECT_TRUE(ui.callsOf(ScriptedUi::Call::Kind::Message).size() == 1);
    EXPECT_EQ(ui.callsOf(ScriptedUi::Call::Kind::File).front().file.filter,
              QStringLiteral("数据文件(*.TXT)|*.TXT"));
    // The automatic saving must go on after a cancelled restore, or later votes would no longer be
    // saved.
    EXPECT_TRUE(form->Timer2->isActive());
    const QString chosen = programPath(QStringLiteral("votes.txt"));
    // One usable record and two to skip: P3 belongs to panel 9, and X is no candidate.
    writeFile(chosen, line("1", "P2", "3") + line("9", "P3", "1") + line("1", "X", "1"));
    ui.expectMessage(Button::Yes);
    ui.expectFile(chosen);
    form->Menu_RES_Click();
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("数据恢复成功！\n已跳过2条不属于本评审会、本评委或非参评人员的记录"));
    // P3 keeps its 1 although the file has no usable record for it. The title restore differs
    // here: there, candidates not named fall back to the stored vote or to 同意.
    EXPECT_EQ(form->votes().votes(), votes({2, 2, 1}));
    EXPECT_EQ(shown(*form), (QList<int>{2, 2, 1}));
    EXPECT_TRUE(form->Timer2->isActive());
}

TEST_P(JudgingFormVoteFilesTest, administrator_submit_replaces_the_ballots_only_from_a_sound_file)
{
    const EvaluationKind& kind = EvaluationKind::title();
    ScriptedUi ui;
    auto form = openForm(panel::Evaluation::Title);
    // Taken before the first attempt; each refused submit is compared with this picture.
    const auto before = stored(kind);
    // Also checks that the form still counts as not submitted, so the judge can go on voting.
    const auto unchanged = [&] {
        EXPECT_EQ(stored(kind), before);
        EXPECT_EQ(form->UWorkState, QStringLiteral("0"));
        EXPECT_TRUE(form->CmdSubmit->isEnabled());
    };

    ui.expectDialog(accessCode(std::nullopt));
    form->menuRD_Click();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    // The right code in capitals is refused, so the comparison is case-sensitive.
    ui.expectDialog(accessCode(QStringLiteral("MARLO")));
    form->menuRD_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("密码不正确！")});
    unchanged();

    // In the second case P1's record belongs to the judge, yet one record of another judge refuses
    // the whole file. A restore skips such a record instead.
    struct Case
    {
        const char* what;
        QByteArray file;
        const char* message;
    } refused[] = {
        {"missing", {}, "备份文件未找到,请先备份数据!"},
        {"another judge", line("1", "P1", "1") + line("1", "P2", "1", "0002"),
         "备份文件不是当前评委的投票数据，不能提交！"},
        {"result 4", line("1", "P1", "4"), "系统发现错误!13投票结果不正确：P1"},
        {"empty", "\r\n", "备份文件中没有当前评委的投票数据，不能提交！"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        QFile::remove(VoteFile::backupPath());
        if (!c.file.isEmpty())
            writeFile(VoteFile::backupPath(), c.file);
        ui.expectDialog(accessCode(QStringLiteral("marlo")));
        ui.expectMessage(Button::Yes);
        form->menuRD_Click();
        EXPECT_EQ(ui.lastMessage().text, QString::fromUtf8(c.message));
        unchanged();
    }

    // The database refuses a ballot: the earlier ballots and the mark stay, the judge votes on.
    writeFile(VoteFile::backupPath(),
              line("1", "P2", "2") + line("1", "X", "1") + line("1", "P3", "3") + "\"1\",\"P1\"");
    // P2 stands before P3 in the file, so the refusal comes when the submit is already under way.
    // The old ballots can survive only if the whole change is taken back.
    refuse(db(), kind.ballotTable, QStringLiteral("INSERT"), QStringLiteral("NEW.A0100 = 'P3'"));
    ui.expectDialog(accessCode(QStringLiteral("marlo")));
    ui.expectMessage(Button::Yes);
    form->menuRD_Click();
    EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("系统发现错误!")));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示！"));
    unchanged();

    // A cut last record: the complete records go in, the non-candidate is left out, the judge is
    // marked and may leave.
    db().execute(QStringLiteral("drop trigger refuse_%1_insert%2")
                     .arg(kind.ballotTable.toLower(), db().engine() == db::Engine::Postgres
                                                          ? QStringLiteral(" on ") + kind.ballotTable
                                                          : QString()));
    // The same file is used again, now without the trigger. Its last record ends after P1's id,
    // and here, unlike in a restore, a cut end is no error.
    ui.expectDialog(accessCode(QStringLiteral("marlo")));
    ui.expectMessage(Button::Yes);
    form->menuRD_Click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据恢复完成！"));
    // The file replaces the ballots instead of adding to them: P1's earlier "3" is gone, because
    // its record was incomplete. The last row is the mark, now 1.
    EXPECT_EQ(stored(kind), (std::vector<QVariantList>{{"P2", "2", "0001"}, {"P3", "3", "0001"}, {"1"}}));
    EXPECT_EQ(form->UWorkState, QStringLiteral("1"));
    EXPECT_FALSE(form->CmdSubmit->isEnabled());
}

// The access code comes first, then the question, then the file choice; the queued answers follow
// this order.
TEST_P(JudgingFormVoteFilesTest,
       merit_administrator_submit_stops_the_auto_save_and_a_cancelled_choice_changes_nothing)
{
    const EvaluationKind& kind = EvaluationKind::merit();
    ScriptedUi ui;
    auto form = openForm(panel::Evaluation::Merit);
    const auto before = stored(kind);
    ui.expectDialog(accessCode(QStringLiteral("marlo")));
    ui.expectMessage(Button::Yes);
    ui.expectFile(std::nullopt);
    form->menuRD_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("确认投票数据已经保存，确认要提交吗？")});
    EXPECT_EQ(stored(kind), before);
    // The automatic saving stays off after a cancelled submit, whereas a cancelled restore lets it
    // run on.
    EXPECT_FALSE(form->Timer2->isActive());

    const QString chosen = programPath(QStringLiteral("votes.txt"));
    // A file naming a single candidate is accepted: P3's ballot becomes the only one, and P1's
    // stored ballot is removed.
    writeFile(chosen, line("1", "P3", "2"));
    ui.expectDialog(accessCode(QStringLiteral("marlo")));
    ui.expectMessage(Button::Yes);
    ui.expectFile(chosen);
    form->menuRD_Click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据恢复完成！"));
    EXPECT_EQ(stored(kind), (std::vector<QVariantList>{{"P3", "2", "0001"}, {"1"}}));
    EXPECT_FALSE(form->Timer2->isActive());
}

// Runs the tests above on both database engines; the branch for dropping the trigger is there
// because PostgreSQL also wants the table name.
ZCPS_ON_BOTH_ENGINES(JudgingFormVoteFilesTest);

} // namespace
} // namespace zcps::judging
