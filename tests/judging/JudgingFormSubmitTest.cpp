/*
 * Drives the judge's voting window from login to leaving and checks what reaches the ballot and
 * account tables after each answer, refusal or lost connection. The fixture gives each test its
 * own database and an office connection, through which tests prepare data and read results back,
 * while the judge's form works on the session its login returned. Tests call the form's handlers
 * directly, so the answers to its questions have to be queued in the scripted UI before the call
 * that asks them. The last test checks the demo vote files against the candidate lists, then
 * restores and counts them.
 */
#include "app/Session.h"
#include "db/Connection.h"
#include "grid/SpreadGrid.h"
#include "judging/CandidateList.h"
#include "judging/JudgeLogin.h"
#include "judging/JudgingForm.h"
#include "judging/VoteFile.h"
#include "judging/VoteFileCheck.h"
#include "lists/MeritOrderClause.h"
#include "meeting/console/MeetingInfo.h"
#include "meeting/console/VoteCounter.h"
#include "meeting/results/BallotRestore.h"
#include "Refuse.h"
#include "ScriptedUi.h"
#include "ServerAway.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace zcps::judging {
namespace {

using panel::Evaluation;
using panel::EvaluationKind;
using namespace zcps::test;

// The two general confirmations belong to the title side. The merit side goes straight to the
// questions about votes that are not agree, so an all-agree merit submission asks nothing.
const QString kFirstQuestion = QStringLiteral("确认数据全部提交吗？提交后无法修改投票结果(Y/N)？");
const QString kSecondQuestion = QStringLiteral("现在您要提交投票数据吗？");
const QString kSubmitting = QStringLiteral("数据进入提交状态！");
const QString kSubmitted = QStringLiteral("数据已成功提交！");
const QString kStayMessage =
    QStringLiteral("在投票过程中不能退出，请继续投票，所有投票工作完成、数据提交后方可退出！");

// Asked only when at least one vote is disagree, and before the abstain question when both kinds
// occur.
QString disagreeQuestion(int n)
{
    return QStringLiteral("当前共有【%1】人投票结果为“不同意”，是否继续提交？").arg(n);
}
QString abstainQuestion(int n)
{
    return QStringLiteral("当前共有【%1】人投票结果为“弃权”，是否继续提交？").arg(n);
}

// Notes how many rows the grid shows whenever a question is asked.
class GridWatchingUi : public ScriptedUi
{
public:
    // The rows are noted before the base class answers, while the form still shows the list it is
    // asking about. Plain messages, such as the one announcing the submission, have other buttons
    // and add no entry.
    ui::Button message(const ui::Message& message) override
    {
        if (form && message.buttons == ui::Buttons::YesNo)
            rowsAtQuestion.push_back(form->FpSp->maxRows());
        return ScriptedUi::message(message);
    }
    // Not owned. It must be null or point to a living form whenever a yes/no question is asked;
    // openForm sets it to the newest form.
    JudgingForm* form = nullptr;
    std::vector<int> rowsAtQuestion;
};

// The demo office: the title and the merit panel 1 are current and open, with the accounts
// judge/0001 to judge/0003 on each side.
class JudgingFormSubmitTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // A skip inside the base SetUp ends only that function, so the state is checked again here
        // before a database is created.
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = TestDatabase::withSchema(engine(), true);
        m_office.MainConnection.open(m_db->dataSource(), m_db->dbName());
    }
    // Separate from the judge's session, so it goes on reading the tables after the judge's own
    // connection has been closed.
    db::Connection& office() { return m_office.MainConnection; }

    // Logs judge/password in on the side and runs the form's first fill.
    std::unique_ptr<JudgingForm> openForm(Evaluation evaluation,
                                          const QString& password = QStringLiteral("0001"))
    {
        // Logs in without the login window. A function that returns a value cannot use ASSERT, so
        // a refused login is recorded as a failure and returned as null, which callers have to
        // check.
        const JudgeLoginOutcome login = JudgeLogin::run(
            {m_db->dataSource(), QStringLiteral("judge"), password, m_db->dbName(), evaluation});
        EXPECT_TRUE(login.admitted()) << login.message.toStdString();
        if (!login.admitted())
            return nullptr;
        auto form = std::make_unique<JudgingForm>(login.session, evaluation, login.senateId, login.workState);
        form->show();
        // Run by hand in place of the timer, so the form is filled and ready for votes when it is
        // returned.
        form->Timer1_Timer();
        m_ui.form = form.get();
        return form;
    }
    static void vote(JudgingForm& form, int row, int position)
    {
        form.FpSp->setComboIndex(1, row, position);
        form.FpSp_ComboSelChange(1, row, position);
    }
    // Counts the ballots of all judges and panels on that side, so a comparison with one form's
    // candidates holds only while a single judge has submitted.
    int ballotCount(const EvaluationKind& kind)
    {
        return office().scalar(QStringLiteral("select count(*) from %1").arg(kind.ballotTable)).toInt();
    }
    QString account(const EvaluationKind& kind, const char* column, const char* password = "0001")
    {
        // Table and column names cannot be bound as parameters and are put into the text; the
        // password is bound. A NULL mark is read as text, so an unset BallotSign equals the
        // QString() that callers compare with. The panel is fixed at 1, the demo panel of both
        // sides.
        return office()
            .scalar(QStringLiteral("select COALESCE(%1, '') from %2 where SenateID = 1 and password = ?")
                        .arg(QLatin1String(column), kind.accountTable),
                    {QLatin1String(password)})
            .toString();
    }

    // Declared before the office session, because members are destroyed in reverse order and the
    // session has to be gone before its database.
    std::unique_ptr<TestDatabase> m_db;
    Session m_office;
    GridWatchingUi m_ui;
};

// Runs a table of submissions against one database. Each case gives the votes, the answers and the
// exact messages expected, so a question that is missing, extra or out of order fails the case.
TEST_P(JudgingFormSubmitTest, asks_each_sides_questions_and_submits_only_on_yes)
{
    using B = ui::Button;
    struct Case
    {
        const char* name;
        Evaluation side;
        std::vector<std::pair<int, int>> votes; // grid row, position
        // One answer for each question the case reaches. A no comes last, since nothing may be
        // asked after it.
        std::vector<B> answers;
        QStringList texts;     // every message and question, in order
        // Has as many entries as answers, because the plain messages in texts are not questions.
        std::vector<int> rows; // grid rows at each question
        bool submitted;
    };
    const Evaluation T = Evaluation::Title;
    const Evaluation M = Evaluation::Merit;
    // The row counts show that the grid narrows to the votes in question. With four title
    // candidates, one disagreement and one abstention, the two confirmations see 4 rows and the
    // disagree question sees 1. The merit case with one abstention and two disagreements sees 2
    // rows for the disagree question, then 1 for the abstain question.
    const Case cases[] = {
        {"title, all agree",
         T,
         {},
         {B::Yes, B::Yes},
         {kFirstQuestion, kSecondQuestion, kSubmitting, kSubmitted},
         {4, 4},
         true},
        {"title, no at first", T, {}, {B::No}, {kFirstQuestion}, {4}, false},
        {"title, no at second", T, {}, {B::Yes, B::No}, {kFirstQuestion, kSecondQuestion}, {4, 4}, false},
        {"title, no to the disagree question",
         T,
         {{1, vote::kDisagree}, {3, vote::kAbstain}},
         {B::Yes, B::Yes, B::No},
         {kFirstQuestion, kSecondQuestion, disagreeQuestion(1)},
         {4, 4, 1},
         false},
        {"title, abstentions alone",
         T,
         {{2, vote::kAbstain}, {3, vote::kAbstain}},
         {B::Yes, B::Yes, B::Yes},
         {kFirstQuestion, kSecondQuestion, abstainQuestion(2), kSubmitting, kSubmitted},
         {4, 4, 2},
         true},
        {"merit, all agree", M, {}, {}, {kSubmitting, kSubmitted}, {}, true},
        {"merit, both kinds",
         M,
         {{1, vote::kAbstain}, {2, vote::kDisagree}, {3, vote::kDisagree}},
         {B::Yes, B::Yes},
         {disagreeQuestion(2), abstainQuestion(1), kSubmitting, kSubmitted},
         {2, 1},
         true},
        {"merit, no to the abstain question",
         M,
         {{2, vote::kAbstain}},
         {B::No},
         {abstainQuestion(1)},
         {1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EvaluationKind& kind = EvaluationKind::of(c.side);
        // The cases share one database, so the ballots and marks left by the case before are
        // removed first; otherwise the judge could enter as one who has already submitted.
        office().execute(QStringLiteral("delete from %1").arg(kind.ballotTable));
        office().execute(
            QStringLiteral("update %1 set BallotSign = NULL, EnterSign = '0'").arg(kind.accountTable));
        std::unique_ptr<JudgingForm> form = openForm(c.side);
        ASSERT_TRUE(form);
        // Read before the submission, as the full count the grid has to return to. The cases vote
        // on rows up to 3, so fewer candidates would make them meaningless.
        const int candidates = form->FpSp->maxRows();
        ASSERT_GE(candidates, 3);
        for (const auto& [row, position] : c.votes)
            vote(*form, row, position);
        // Drops what login and voting recorded, so the comparison below starts at the first
        // message of the submission.
        m_ui.clearCalls();
        m_ui.rowsAtQuestion.clear();
        for (B answer : c.answers)
            m_ui.expectMessage(answer);
        form->CmdSubmit_Click();

        EXPECT_EQ(m_ui.messageTexts(), c.texts);
        EXPECT_EQ(m_ui.rowsAtQuestion, c.rows);
        // Whatever the answers, the grid ends showing everyone.
        EXPECT_EQ(form->FpSp->maxRows(), candidates);
        // The button stays usable after a no, so the judge can change votes and try again; after a
        // submission it is off for good.
        EXPECT_EQ(form->CmdSubmit->isEnabled(), !c.submitted);
        EXPECT_EQ(ballotCount(kind), c.submitted ? candidates : 0);
        EXPECT_EQ(account(kind, "BallotSign"), c.submitted ? QStringLiteral("1") : QString());
        if (c.submitted) {
            // Every ballot carries the vote shown for its candidate.
            for (int row = 1; row <= candidates; ++row) {
                // Grid rows count from 1 and the vote list from 0. The stored result is compared
                // with the choice shown in the grid row, which also catches votes and rows that
                // have come out of step once the filtered questions are over.
                const Vote& v = form->votes().votes().at(row - 1);
                EXPECT_EQ(
                    office()
                        .scalar(QStringLiteral("select Result from %1 where A0100 = ? and password = '0001' "
                                               "and state = '2'")
                                    .arg(kind.ballotTable),
                                {v.a0100})
                        .toString(),
                    vote::resultOf(form->FpSp->comboIndex(1, row)));
            }
        }
        // The form is destroyed at the end of this pass, and the UI must not keep a pointer to it.
        m_ui.form = nullptr;
    }
}

// Ballots and the account's BallotSign have to be written together or not at all. The database is
// made to reject the mark, and no ballot may remain.
TEST_P(JudgingFormSubmitTest, a_refused_account_update_writes_nothing_and_keeps_the_judge_voting)
{
    for (Evaluation side : {Evaluation::Title, Evaluation::Merit}) {
        const EvaluationKind& kind = EvaluationKind::of(side);
        SCOPED_TRACE(kind.ballotTable.toStdString());
        std::unique_ptr<JudgingForm> form = openForm(side);
        ASSERT_TRUE(form);
        vote(*form, 1, vote::kAbstain);
        // The condition matches only updates that leave BallotSign at '1', so other account
        // updates still pass. The rule is a trigger that is dropped by name further down;
        // PostgreSQL wants the table in that statement as well, SQLite does not.
        refuse(office(), kind.accountTable, QStringLiteral("UPDATE"), QStringLiteral("NEW.BallotSign = '1'"));
        // Queues the answers anew for each attempt: three on the title side, where the two
        // confirmations come first, and one on the merit side.
        const auto submit = [&] {
            if (side == Evaluation::Title)
                for (int i = 0; i < 2; ++i)
                    m_ui.expectMessage(ui::Button::Yes);
            m_ui.expectMessage(ui::Button::Yes); // the abstain question
            form->CmdSubmit_Click();
        };
        submit();
        const ScriptedUi::Call failure = m_ui.lastMessage();
        EXPECT_TRUE(failure.text.startsWith(QStringLiteral("系统生错误，数据提交失败\n错误号：")))
            << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(QStringLiteral("\n错误描述："))) << failure.text.toStdString();
        EXPECT_EQ(failure.title, QStringLiteral("系统提示"));
        EXPECT_EQ(failure.icon, ui::Icon::Critical);
        EXPECT_EQ(ballotCount(kind), 0);
        // The failed attempt has to put the window back into its voting state: the button usable,
        // Frame2 hidden and Timer2 stopped.
        EXPECT_TRUE(form->CmdSubmit->isEnabled());
        EXPECT_FALSE(form->Frame2->isVisible());
        EXPECT_FALSE(form->Timer2->isActive());

        // Still voting: leaving is refused.
        form->cmdExit_Click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(m_ui.lastMessage().text, kStayMessage);

        // Once the database takes the mark, a second submission writes each ballot once.
        office().execute(
            office().engine() == db::Engine::Sqlite
                ? QStringLiteral("drop trigger refuse_%1_update").arg(kind.accountTable.toLower())
                : QStringLiteral("drop trigger refuse_%1_update on %2")
                      .arg(kind.accountTable.toLower(), kind.accountTable));
        // The second attempt starts from the beginning and asks all its questions again. It uses
        // the same form and the vote cast before the failure.
        submit();
        EXPECT_EQ(m_ui.lastMessage().text, kSubmitted);
        // Equality with the row count shows both that all ballots were written and that the first
        // attempt left none behind to be doubled.
        EXPECT_EQ(ballotCount(kind), form->FpSp->maxRows());
        EXPECT_EQ(account(kind, "BallotSign"), QStringLiteral("1"));
        form->close();
        EXPECT_FALSE(form->isVisible());
    }
}

// Covers a server that disappears during a submission and later returns. The form must keep the
// votes, write them to the backup file and succeed on the next press without a new login.
TEST_P(JudgingFormSubmitTest,
       while_the_server_is_away_the_votes_stay_and_submit_once_it_is_back_stores_each_once)
{
    if (engine() != db::Engine::Postgres)
        GTEST_SKIP() << "a server that goes away";
    for (const Evaluation side : {Evaluation::Title, Evaluation::Merit}) {
        const EvaluationKind& kind = EvaluationKind::of(side);
        SCOPED_TRACE(kind.ballotTable.toStdString());
        std::unique_ptr<JudgingForm> form = openForm(side);
        ASSERT_TRUE(form);
        const int candidates = form->FpSp->maxRows();
        vote(*form, 2, vote::kAbstain);
        // With one abstention the title side asks three questions and the merit side one. The
        // lambda is used twice because both attempts ask them.
        const auto answers = [&] {
            for (int i = 0; i < (kind.isTitle() ? 3 : 1); ++i)
                m_ui.expectMessage(ui::Button::Yes);
        };
        // Removed after the vote was cast, so a file found below was written by the submission
        // attempt and not left from earlier.
        QFile::remove(VoteFile::backupPath());
        {
            // The server is away only for the life of this object; the end of the block brings it
            // back.
            ServerAway away(m_db->dbName());
            m_ui.clearCalls();
            answers();
            form->CmdSubmit_Click();
            const ScriptedUi::Call wait = m_ui.lastMessage();
            EXPECT_TRUE(wait.text.startsWith(QStringLiteral("与数据库服务器的连接中断，投票数据没有提交。")))
                << wait.text.toStdString();
            EXPECT_TRUE(wait.text.endsWith(QStringLiteral("请稍候，等服务器恢复后再按“提 交”。")));
            EXPECT_EQ(wait.title, QStringLiteral("系统提示"));
            // The votes stay on screen and in the vote file; the judge still may not leave.
            EXPECT_TRUE(form->CmdSubmit->isEnabled());
            EXPECT_EQ(form->votes().size(), candidates);
            EXPECT_EQ(form->FpSp->comboIndex(1, 2), vote::kAbstain);
            const auto file = VoteFile::read(VoteFile::backupPath());
            ASSERT_TRUE(file);
            // The file has to carry the same votes as the form, under this panel and this judge's
            // password, so that nothing is lost if the window goes too.
            EXPECT_EQ(file->records,
                      VoteFile::recordsOf(form->votes(), form->usenateid, QStringLiteral("0001")));
            m_ui.clearCalls();
            form->close();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(m_ui.lastMessage().text, kStayMessage);
        }
        // Read after the block, since the office needs the server as well. Zero shows that the
        // interrupted attempt stored nothing.
        EXPECT_EQ(ballotCount(kind), 0);

        // The server is back: the same button, the same window.
        m_ui.clearCalls();
        answers();
        form->CmdSubmit_Click();
        EXPECT_EQ(m_ui.lastMessage().text, kSubmitted);
        EXPECT_EQ(ballotCount(kind), candidates);
        EXPECT_EQ(account(kind, "BallotSign"), QStringLiteral("1"));
        form->close();
        EXPECT_FALSE(form->isVisible());
        // Leaving clears the login mark in the database, so this also shows that the judge's
        // session works again after the outage.
        EXPECT_EQ(account(kind, "EnterSign"), QStringLiteral("0"));
        m_ui.form = nullptr;
    }
}

// Whether a judge may leave depends on having submitted. Three windows' worth of states are
// compared: still voting, submitted before this login, and submitted just now.
TEST_P(JudgingFormSubmitTest, closing_is_refused_while_voting_and_clears_the_login_mark_otherwise)
{
    const EvaluationKind& kind = EvaluationKind::title();
    // Judge 0002 had submitted before this login.
    office().execute(QStringLiteral("update ZC_SyndicLogin set BallotSign = '1' where password = '0002'"));

    std::unique_ptr<JudgingForm> voting = openForm(Evaluation::Title);
    ASSERT_TRUE(voting);
    // The exit button, the menu entry and closing the window itself must all meet the same
    // refusal, so that none of them is a way round it.
    for (const auto& leave : {std::function<void()>([&] { voting->cmdExit_Click(); }),
                              std::function<void()>([&] { voting->mnu_Exit->trigger(); }),
                              std::function<void()>([&] { voting->close(); })}) {
        m_ui.clearCalls();
        leave();
        EXPECT_TRUE(voting->isVisible());
        const ScriptedUi::Call refusal = m_ui.lastMessage();
        EXPECT_EQ(refusal.text, kStayMessage);
        EXPECT_EQ(refusal.title, QString());
        EXPECT_EQ(refusal.icon, ui::Icon::None);
    }
    // A refused exit must leave the login mark alone, because the judge is still at work.
    EXPECT_EQ(account(kind, "EnterSign"), QStringLiteral("1"));

    std::unique_ptr<JudgingForm> submittedBefore = openForm(Evaluation::Title, QStringLiteral("0002"));
    ASSERT_TRUE(submittedBefore);
    // The BallotSign set above reaches the form through the login's work state, and the form then
    // offers no submission.
    EXPECT_EQ(submittedBefore->UWorkState, QStringLiteral("1"));
    EXPECT_FALSE(submittedBefore->CmdSubmit->isEnabled());
    m_ui.clearCalls();
    submittedBefore->mnu_Exit->trigger();
    EXPECT_FALSE(submittedBefore->isVisible());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(account(kind, "EnterSign", "0002"), QStringLiteral("0"));
    // Leaving also closes the judge's own connection. The form object still exists here, which is
    // why its session can be asked.
    EXPECT_FALSE(submittedBefore->session().MainConnection.isOpen());

    // Right after a submission the window closes at once.
    m_ui.expectMessage(ui::Button::Yes);
    // Two answers are enough: no vote was changed, so only the title side's confirmations are
    // asked.
    m_ui.expectMessage(ui::Button::Yes);
    voting->CmdSubmit_Click();
    m_ui.clearCalls();
    voting->cmdExit_Click();
    EXPECT_FALSE(voting->isVisible());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(account(kind, "EnterSign"), QStringLiteral("0"));
    EXPECT_EQ(account(kind, "BallotSign"), QStringLiteral("1"));
}

// Leaving after a submission still needs the database to clear the login mark. When the connection
// is gone the form reports that and lets the judge decide, instead of trapping the judge in the
// window.
TEST_P(JudgingFormSubmitTest, a_lost_connection_shows_the_network_message_then_asks)
{
    const EvaluationKind& kind = EvaluationKind::merit();
    std::unique_ptr<JudgingForm> form = openForm(Evaluation::Merit);
    ASSERT_TRUE(form);
    // On the merit side an unchanged vote list is submitted without a question, so no answer has
    // to be queued.
    form->CmdSubmit_Click();
    ASSERT_EQ(m_ui.lastMessage().text, kSubmitted);
    // The server goes away under the judge's window.
    form->session().MainConnection.close();

    m_ui.clearCalls();
    // No keeps the window open, so the same form can be used again below for the yes.
    m_ui.expectMessage(ui::Button::No);
    form->cmdExit_Click();
    EXPECT_TRUE(form->isVisible());
    // Exactly two calls, with the error before the question. The size is asserted because the next
    // lines index into the list.
    ASSERT_EQ(m_ui.calls().size(), 2u);
    const ScriptedUi::Call network = m_ui.calls().at(0);
    EXPECT_EQ(network.text, QStringLiteral("系统发生错误\n错误号：3704\n错误描述：网络连接中断,请检查网络!"));
    EXPECT_EQ(network.title, QStringLiteral("系统提示"));
    EXPECT_EQ(network.icon, ui::Icon::Critical);
    const ScriptedUi::Call question = m_ui.calls().at(1);
    EXPECT_EQ(question.text, QStringLiteral("确认要退出投票系统吗?"));
    EXPECT_EQ(question.title, QStringLiteral("提示"));
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);

    // The second try goes through the menu and meets the same question; yes closes the window
    // although the mark cannot be written.
    m_ui.expectMessage(ui::Button::Yes);
    form->mnu_Exit->trigger();
    EXPECT_FALSE(form->isVisible());
    // The mark could not be cleared: it stays for the console to release.
    EXPECT_EQ(account(kind, "EnterSign"), QStringLiteral("1"));
}

// The form is built without openForm because that would run the first fill. Submitting then has to
// be refused without touching either table.
TEST_P(JudgingFormSubmitTest, nothing_is_submitted_before_the_first_fill)
{
    const JudgeLoginOutcome login =
        JudgeLogin::run({m_db->dataSource(), QStringLiteral("judge"), QStringLiteral("0001"), m_db->dbName(),
                         Evaluation::Merit});
    ASSERT_TRUE(login.admitted());
    JudgingForm form(login.session, Evaluation::Merit, login.senateId, login.workState);
    EXPECT_FALSE(form.CmdSubmit->isEnabled());
    // Calling the handler directly bypasses the disabled button, so the handler itself has to
    // notice that nothing is loaded.
    form.CmdSubmit_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("投票数据尚未载入，现在不能提交！"));
    EXPECT_EQ(ballotCount(EvaluationKind::merit()), 0);
    EXPECT_EQ(account(EvaluationKind::merit(), "BallotSign"), QString());
}

// The account is renamed after login, so the submission no longer finds it under the judge's user
// name. No ballot may be stored for an account that cannot be marked.
TEST_P(JudgingFormSubmitTest, an_account_gone_during_the_meeting_writes_nothing_and_lets_the_judge_leave)
{
    const EvaluationKind& kind = EvaluationKind::title();
    std::unique_ptr<JudgingForm> form = openForm(Evaluation::Title);
    ASSERT_TRUE(form);
    office().execute(
        QStringLiteral("update ZC_SyndicLogin set UserName = 'renamed' where password = '0001'"));
    m_ui.expectMessage(ui::Button::Yes);
    m_ui.expectMessage(ui::Button::Yes);
    form->CmdSubmit_Click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("当前评审会没有此评委的账号，投票数据没有写入！"));
    EXPECT_EQ(ballotCount(kind), 0);
    EXPECT_TRUE(form->CmdSubmit->isEnabled()); // may submit once the account is back
    m_ui.clearCalls();
    // The judge has not submitted, yet may leave without a message: staying would not help while
    // the account is missing.
    form->cmdExit_Click();
    EXPECT_FALSE(form->isVisible());
}

// A stored result that stands for no vote makes the first fill fail. The half-prepared form must
// not submit, but must not hold the judge either.
TEST_P(JudgingFormSubmitTest, a_first_fill_that_fails_leaves_the_judge_a_way_out_and_submits_nothing)
{
    for (Evaluation side : {Evaluation::Title, Evaluation::Merit}) {
        const EvaluationKind& kind = EvaluationKind::of(side);
        SCOPED_TRACE(kind.ballotTable.toStdString());
        // A stored ballot no vote stands for, on the judge's last candidate.
        QString last;
        {
            // Opened only to learn the key of the last candidate; the scope ends it before the
            // second login.
            std::unique_ptr<JudgingForm> first = openForm(side);
            ASSERT_TRUE(first && first->candidates());
            last = first->candidates()->a0100(first->candidates()->size() - 1);
        }
        // Puts back the mark set by the first login, whose window was destroyed without going
        // through an exit.
        office().execute(QStringLiteral("update %1 set EnterSign = '0'").arg(kind.accountTable));
        office().execute(QStringLiteral("insert into %1 (SenateID, A0100, Result, password, state) "
                                        "values (1, ?, 'x', '0001', '2')")
                             .arg(kind.ballotTable),
                         {last});
        const JudgeLoginOutcome login = JudgeLogin::run(
            {m_db->dataSource(), QStringLiteral("judge"), QStringLiteral("0001"), m_db->dbName(), side});
        ASSERT_TRUE(login.admitted()) << login.message.toStdString();
        // Built by hand, since openForm would call the fill without the guard that turns its
        // exception into a message.
        auto form = std::make_unique<JudgingForm>(login.session, side, login.senateId, login.workState);
        form->show();
        // As the timer runs it: a failure the fill leaves to its caller is shown, not thrown on.
        ui::guarded([&] { form->Timer1_Timer(); });
        EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("系统发生错误")) ||
                    m_ui.lastMessage().text.contains(QStringLiteral("投票结果")))
            << m_ui.lastMessage().text.toStdString();
        EXPECT_TRUE(form->cmdExit->isEnabled());
        m_ui.clearCalls();
        form->CmdSubmit_Click();
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("投票数据尚未载入，现在不能提交！"));
        // The one ballot is the planted one, so the refused submission added nothing.
        EXPECT_EQ(ballotCount(kind), 1);
        EXPECT_EQ(account(kind, "BallotSign"), QString());
        form->cmdExit_Click();
        EXPECT_FALSE(form->isVisible());
    }
}

// The vote files the demo office folder gets: each judge's file votes on every candidate the
// judging form lists, so restoring it at the form skips nothing, and restoring all three in the
// office lets the count run.
TEST_P(JudgingFormSubmitTest, each_demo_vote_file_votes_on_every_candidate_and_restores_whole)
{
    for (const EvaluationKind* kind : {&EvaluationKind::title(), &EvaluationKind::merit()}) {
        SCOPED_TRACE(kind->panelTable.toStdString());
        db::Connection& connection = office();
        const std::optional<meeting::MeetingInfo> meeting = meeting::MeetingInfo::load(connection, *kind);
        ASSERT_TRUE(meeting);
        // The merit order clause is loaded into the session before the merit list is read from it;
        // the title side has no such step.
        if (!kind->isTitle())
            lists::MeritOrderClause::LoadMeritOrderClause(m_office);
        const CandidateList listed =
            kind->isTitle() ? CandidateList::loadTitle(m_office, meeting->panel, meeting->codeList)
                            : CandidateList::loadMerit(m_office, meeting->panel, meeting->codeList);
        QSet<QString> candidates;
        for (qsizetype row = 0; row < listed.size(); ++row)
            candidates.insert(listed.a0100(row));
        // With an empty list the size comparisons below would hold for empty files and prove
        // nothing.
        ASSERT_FALSE(candidates.isEmpty());

        for (const char* judge : {"0001", "0002", "0003"}) {
            SCOPED_TRACE(judge);
            const QString path = QStringLiteral(ZCPS_RESOURCES "/votes/%1-%2.txt")
                                     .arg(kind->isTitle() ? QStringLiteral("title") : QStringLiteral("merit"),
                                          QLatin1String(judge));
            // Duplicate records are refused, not merged. Together with no skipped record and a
            // record count equal to the candidate count, this means each candidate is voted on
            // exactly once.
            const VoteFileCheck file = VoteFileCheck::read(path, meeting->panel, QLatin1String(judge),
                                                           candidates, VoteFileCheck::Duplicates::Refuse);
            EXPECT_EQ(file.problem, VoteFileCheck::Problem::None);
            EXPECT_FALSE(file.cut);
            EXPECT_EQ(file.skipped(), 0) << "a record the judge's restore would leave out";
            EXPECT_EQ(file.records.size(), candidates.size());
            // Writes the judge's ballots through the office connection. The count after the loop
            // depends on this having succeeded for all three judges.
            EXPECT_EQ(meeting::BallotRestore(connection, *kind)
                          .restore(meeting->panel, QLatin1String(judge), path)
                          .outcome,
                      meeting::BallotRestore::Outcome::Restored);
        }
        // The day is passed in as a fixed value, so the result does not depend on when the test
        // runs.
        EXPECT_EQ(meeting::VoteCounter(connection, *kind).CountVotes(*meeting, QDate(2026, 12, 14)).status,
                  meeting::VoteCounter::Outcome::Status::Counted);
    }
}

// Parameterised tests run only once they are instantiated; this line does so for both database
// engines.
ZCPS_ON_BOTH_ENGINES(JudgingFormSubmitTest);

} // namespace
} // namespace zcps::judging
