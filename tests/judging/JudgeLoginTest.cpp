/*
 * Tests the judge's login at three levels: JudgeLogin::run with a table of inputs, the same call
 * from eight threads at once, and the login window on top of it. A login settles the side's
 * current, open panel before it looks for the account, writes the login file once the account is
 * found, and sets EnterSign when it admits the judge. An admitted outcome carries a session of its
 * own. The mark stays in the database, so an account is admitted once per test and the order of
 * the cases matters.
 */
#include "judging/JudgeLogin.h"

#include "app/Session.h"
#include "judging/Frm_PS_Login.h"
#include "judging/JudgingFormOpener.h"
#include "judging/JudgingWindows.h"
#include "ScriptedUi.h"
#include "startup/LoginFile.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <thread>

namespace zcps::judging {
namespace {

using panel::Evaluation;
using panel::EvaluationKind;
using namespace zcps::test;

// Merit panel 1 current and open, title panel 4 current and open, with these accounts:
//   merit  1  judge / 0001       (the ordinary judge)
//   merit  1  judge / 0002       BallotSign "1"
//   merit  1  judge / 0003       EnterSign "1"
//   merit  1  judge / pa'ss
//   merit  1  judge / " 0004 "
//   merit  2  judge / 0005       (a panel that is not current)
//   title  4  judge / 0001
class JudgeLoginTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // EnterSign defaults to "0" and BallotSign to null. An ordinary account thus has an unset
        // ballot mark, for which the cases expect work state "0".
        const auto account = [&](const EvaluationKind& kind, int panel, const QString& password,
                                 const char* enter = "0", const QVariant& ballot = {}) {
            insertRow(db(), kind.accountTable,
                      {{"SenateId", panel},
                       {"username", QStringLiteral("judge")},
                       {"password", password},
                       {"EnterSign", QLatin1String(enter)},
                       {"BallotSign", ballot}});
        };
        const EvaluationKind& merit = EvaluationKind::merit();
        account(merit, 1, QStringLiteral("0001"));
        account(merit, 1, QStringLiteral("0002"), "0", QStringLiteral("1"));
        account(merit, 1, QStringLiteral("0003"), "1");
        account(merit, 1, QStringLiteral("pa'ss"));
        account(merit, 1, QStringLiteral(" 0004 "));
        account(merit, 2, QStringLiteral("0005"));
        account(EvaluationKind::title(), 4, QStringLiteral("0001"));
        // SenateID in these tables names the current panel and StartState "1" opens it. Merit
        // panel 2 is not named, which is why its account 0005 gets the same refusal as a wrong
        // password.
        insertRow(db(), QStringLiteral("PY_SysInformation"),
                  {{"SenateID", 1}, {"StartState", QStringLiteral("1")}});
        insertRow(db(), QStringLiteral("ZC_SysInformation"),
                  {{"SenateID", 4}, {"StartState", QStringLiteral("1")}});
    }
    db::Connection& db() { return m_session.MainConnection; }

    // Takes the data source and database of the engine under test, so that the login's own
    // connection reaches the tables the fixture filled.
    JudgeLoginInput input(const QString& password, Evaluation evaluation = Evaluation::Merit)
    {
        return {m_db->dataSource(), QStringLiteral("judge"), password, m_db->dbName(), evaluation};
    }
    // Password 0001 exists on both sides, so the table passed in decides whose mark is read.
    QString enterSign(const char* table, const QString& password)
    {
        return db()
            .scalar(QStringLiteral("select COALESCE(EnterSign, 'NULL') from %1 where password = ?")
                        .arg(QLatin1String(table)),
                    {password})
            .toString();
    }

    ScriptedUi m_ui;
};

TEST_P(JudgeLoginTest, refuses_or_admits_with_the_exact_texts)
{
    struct Case
    {
        const char* name;
        const char* prepare; // a statement run first, or nullptr
        Evaluation evaluation;
        QString server;
        QString user;
        QString password;
        QString message; // empty: admitted
        QString title;
        ui::Icon icon;
        // What an admitted judge's BallotSign amounts to: "1" for one who has submitted, "0" for
        // one whose mark is null.
        QString workState;
    };
    const QString source = m_db->dataSource();
    const QString judge = QStringLiteral("judge");
    const QString info = QStringLiteral("提示");
    const QString wrong = QStringLiteral("用户名或密码输入错误，请重新输入！");
    const QString notStarted = QStringLiteral("当前评审会未启动，现在无法登录！");
    // The order matters, since the cases share one database. An admitted account stays marked and
    // would be refused the next time, and the statements of the last four cases build on one
    // another. By "no panel" StartState is already null, yet the message is the one about the
    // panel, so the panel is checked before the state.
    const Case cases[] = {
        {"blank server",
         nullptr,
         Evaluation::Merit,
         QStringLiteral("   "),
         judge,
         QStringLiteral("0001"),
         QStringLiteral("请输入服务器名称！"),
         info,
         ui::Icon::Information,
         {}},
        {"blank user",
         nullptr,
         Evaluation::Merit,
         source,
         QStringLiteral(" "),
         QStringLiteral("0001"),
         QStringLiteral("请输入用户名！"),
         info,
         ui::Icon::Information,
         {}},
        {"wrong password",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0009"),
         wrong,
         QStringLiteral("系统提示"),
         ui::Icon::Critical,
         {}},
        {"other panel's account",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0005"),
         wrong,
         QStringLiteral("系统提示"),
         ui::Icon::Critical,
         {}},
        {"padding is part of the password",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0004"),
         wrong,
         QStringLiteral("系统提示"),
         ui::Icon::Critical,
         {}},
        {"logged in already",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0003"),
         QStringLiteral("当前用户已登录，无法再次登录系统！"),
         info,
         ui::Icon::Information,
         {}},
        {"title side takes its own tables",
         nullptr,
         Evaluation::Title,
         source,
         judge,
         QStringLiteral("0001"),
         {},
         {},
         {},
         QStringLiteral("0")},
        {"submitted before",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0002"),
         {},
         {},
         {},
         QStringLiteral("1")},
        {"quoted password",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("pa'ss"),
         {},
         {},
         {},
         QStringLiteral("0")},
        {"blank-padded password",
         nullptr,
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral(" 0004 "),
         {},
         {},
         {},
         QStringLiteral("0")},
        {"voting closed",
         "update PY_SysInformation set StartState = '0'",
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0001"),
         notStarted,
         info,
         ui::Icon::Information,
         {}},
        {"voting never opened",
         "update PY_SysInformation set StartState = NULL",
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0001"),
         notStarted,
         info,
         ui::Icon::Information,
         {}},
        {"no panel",
         "update PY_SysInformation set SenateID = NULL",
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0001"),
         QStringLiteral("当前未设置评审会议，现在无法登录！"),
         info,
         ui::Icon::Information,
         {}},
        {"no meeting",
         "delete from PY_SysInformation",
         Evaluation::Merit,
         source,
         judge,
         QStringLiteral("0001"),
         QStringLiteral("当前无法开始评审！"),
         info,
         ui::Icon::Critical,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            db().execute(QLatin1String(c.prepare));
        // Without this, a file left by the case before would pass for one written by this login.
        QFile::remove(startup::LoginFile::defaultPath());
        const JudgeLoginOutcome outcome =
            JudgeLogin::run({c.server, c.user, c.password, m_db->dbName(), c.evaluation});
        if (c.message.isEmpty()) {
            // ASSERT rather than EXPECT, because the lines below dereference the session, which a
            // refused outcome does not have.
            ASSERT_TRUE(outcome.admitted()) << outcome.message.toStdString();
            EXPECT_EQ(outcome.workState, c.workState);
            EXPECT_EQ(outcome.senateId, c.evaluation == Evaluation::Title ? 4 : 1);
            EXPECT_TRUE(outcome.session->MainConnection.isOpen());
            EXPECT_EQ(outcome.session->LoginPassword, c.password);
            EXPECT_EQ(enterSign(c.evaluation == Evaluation::Title ? "ZC_SyndicLogin" : "PY_SyndicLogin",
                                c.password),
                      QStringLiteral("1"));
        } else {
            EXPECT_EQ(outcome.kind, JudgeLoginOutcome::Kind::Refused);
            EXPECT_EQ(outcome.message, c.message);
            EXPECT_EQ(outcome.title, c.title);
            EXPECT_EQ(outcome.icon, c.icon);
            EXPECT_FALSE(outcome.session);
        }
        // Written once the account is found, also when the login is refused after that.
        const bool found = c.message.isEmpty() || c.password == QLatin1String("0003");
        // 0003 is the one refused account that was found. The cases with a closed or missing panel
        // use the existing account 0001 and still leave no file, so the panel is checked before
        // the account is looked up.
        const auto file = startup::LoginFile::read();
        EXPECT_EQ(file.has_value(), found);
        if (file) {
            EXPECT_EQ(file->dataSource + file->userName, source + judge);
        }
    }
    // Judge 0001 was refused on the merit side and admitted on the title side; neither may set the
    // merit mark.
    EXPECT_EQ(enterSign("PY_SyndicLogin", QStringLiteral("0001")), QStringLiteral("0"));
}

TEST_P(JudgeLoginTest, one_account_logs_in_once_however_many_clients_race)
{
    // Every client has found the account before any marks it, so a login that checked the mark
    // apart from setting it would let them all in.
    constexpr int kClients = 8;
    // Counts one arrival per client, so the waiting ones go on together once the eighth is there.
    std::latch found(kClients);
    std::atomic<int> admitted = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> clients;
    const JudgeLoginInput typed = input(QStringLiteral("0001"));
    for (int i = 0; i < kClients; ++i) {
        // Capturing by reference works because the locals outlive the threads, which are joined
        // before the counters are read. The counters are atomic since several threads may raise
        // them at once.
        clients.emplace_back([&] {
            bool arrived = false;
            // run calls this function after it has found the account and before it sets the mark;
            // waiting here forces the race instead of leaving it to timing.
            JudgeLoginOutcome outcome = JudgeLogin::run(typed, [&] {
                arrived = true;
                found.arrive_and_wait();
            });
            // A client does exactly one of arriving and counting down. Both would take the latch
            // below zero, and neither would leave the others waiting for good.
            if (!arrived)
                found.count_down(); // a client that failed earlier must not hold the others
            // An outcome of another kind raises neither counter, so the 1 and 7 expected below
            // also show that no client failed for a different reason.
            if (outcome.admitted())
                ++admitted;
            else if (outcome.message == QStringLiteral("当前用户已登录，无法再次登录系统！"))
                ++refused;
            outcome.session.reset(); // its connection belongs to this thread
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(admitted, 1);
    EXPECT_EQ(refused, kClients - 1);
    EXPECT_EQ(enterSign("PY_SyndicLogin", QStringLiteral("0001")), QStringLiteral("1"));
}

TEST_P(JudgeLoginTest, the_window_hands_a_session_of_its_own_to_the_judging_form)
{
    struct Opened
    {
        std::shared_ptr<Session> session;
        Evaluation evaluation;
        int usenateid;
        QString workState;
    };
    std::optional<Opened> opened;
    // Takes the place of the judging form and keeps what the window hands over. The opener is
    // state outside the window and this one refers to a local variable, so it is taken out again
    // before the test ends.
    setJudgingFormOpener(
        [&](std::shared_ptr<Session> session, Evaluation evaluation, int id, const QString& state) {
            opened = Opened{std::move(session), evaluation, id, state};
        });
    // Has to come before the window is created, which fills in the user name expected in Text2
    // from this file.
    startup::LoginFile::writeReporting({m_db->dataSource(), QStringLiteral("judge"), m_db->dbName()});

    ui::WindowFactories factories;
    registerJudgingWindows(factories);
    std::unique_ptr<QWidget> window(factories.create(QStringLiteral("Frm_PS_Login"), m_session, {}, nullptr));
    auto* login = qobject_cast<Frm_PS_Login*>(window.get());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("登录"));
    EXPECT_TRUE(login->Option2->isChecked());
    EXPECT_EQ(login->Text2->text(), QStringLiteral("judge"));
    // The tolerance of 2 in the check below leaves room for centres rounded to whole coordinates,
    // one pixel across and one down.
    login->show();
    // Without a window manager it would sit in the screen's corner.
    EXPECT_LE(
        (login->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center())
            .manhattanLength(),
        2);
    login->Text3->setText(QStringLiteral("0002"));
    login->Option1->setChecked(true); // the title side has no such account
    // The refusal must leave the window open with its text, for the second attempt below does not
    // type the password again.
    login->DoJudgeLogin();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("用户名或密码输入错误，请重新输入！"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(opened);

    login->Option2->setChecked(true);
    login->DoJudgeLogin();
    // Stops here if the opener was not called, since the lines below read through the optional.
    ASSERT_TRUE(opened);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(opened->evaluation, Evaluation::Merit);
    EXPECT_EQ(opened->usenateid, 1);
    // Account 0002 carries BallotSign "1", which reaches the form as the work state.
    EXPECT_EQ(opened->workState, QStringLiteral("1"));
    // The judge's password and connection belong to the new session. The one the window was
    // created with must stay as it was, with an empty LoginPassword.
    EXPECT_NE(opened->session.get(), &m_session);
    // The office's connection is its own still, open on its database.
    EXPECT_TRUE(m_session.MainConnection.isOpen());
    EXPECT_EQ(m_session.LoginPassword, QString());
    // The merit form orders its candidates by the office's clause.
    EXPECT_FALSE(opened->session->MeritOrderClause.isEmpty());
    setJudgingFormOpener({});

    // Shown again (a main window keeps it), it starts afresh without the password.
    login->show();
    // The password typed for 0002 was still in the field when the login succeeded, so showing the
    // window has to clear it.
    EXPECT_EQ(login->Text3->text(), QString());
    // "退　出" closes the login alone: a program that opened it goes on.
    login->Toolbar1->findChild<QAction*>(QStringLiteral("exit"))->trigger();
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(QCoreApplication::closingDown());
}

ZCPS_ON_BOTH_ENGINES(JudgeLoginTest);

} // namespace
} // namespace zcps::judging
