// A whole title meeting on the server in one process: the office sets up a panel of three judges
// and opens voting, each judge logs in through the login window, votes, submits and leaves, and
// the office sees every ballot.

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "judging/Frm_PS_Login.h"
#include "judging/JudgingForm.h"
#include "judging/JudgingFormOpener.h"
#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/console/MeetingInfo.h"
#include "panel/CurrentPanelStore.h"
#include "panel/JudgeAccountStore.h"
#include "panel/PanelStore.h"
#include "ScriptedUi.h"
#include "startup/LoginFile.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zcps::judging {
namespace {

using panel::EvaluationKind;
using namespace zcps::test;

// Every step is a direct call on one thread, so the order of the statements is the order of
// events. The panel has to be current and voting opened before the first login, and each judge's
// window is gone before the next judge starts.
TEST(JudgingEndToEnd, three_judges_vote_submit_and_leave_while_the_office_watches)
{
    if (postgresServer().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server (ZCPS_TEST_PG)";
    const EvaluationKind& title = EvaluationKind::title();
    const std::unique_ptr<TestDatabase> database = TestDatabase::withSchema(db::Engine::Postgres, true);
    Session office;
    office.MainConnection.open(database->dataSource(), database->dbName());

    // The office: a new panel of three judges from the pool, their accounts, the panel current.
    panel::PanelStore panels(office.MainConnection, title);
    // Only the key and the name come from the pool; the other two fields of a member stay empty.
    // The size check stops the test early if the pool holds fewer than three selected people.
    QList<panel::PanelMember> members;
    for (const auto& row :
         allRows(office.MainConnection,
                 QStringLiteral("select A0100, B0110 from A001A003 where ZC_SelectedSign = '1' "
                                "order by OrderID limit 3")))
        members.append({row.at(0).toString(), row.at(1).toString(), {}, {}});
    ASSERT_EQ(members.size(), 3);
    // The returned id is the SenateID that the accounts, the judges' forms and the closing queries
    // all refer to.
    const int senate = panels.save(QStringLiteral("2027"), QStringLiteral("0101:0102"),
                                   QStringLiteral("2027年中学高级、一级教师评审会"), members);
    const QString user = QStringLiteral("panel2027");
    const QStringList passwords{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")};
    // The three accounts share one user name, so the password alone tells the judges apart. That
    // is why the ballot queries below filter by password.
    panel::JudgeAccountStore(office.MainConnection, title)
        .save(senate, {{user, passwords.at(0)}, {user, passwords.at(1)}, {user, passwords.at(2)}});
    panel::CurrentPanelStore(office.MainConnection, title).setCurrent(senate);
    // The meeting console opens voting.
    const std::optional<meeting::MeetingInfo> info = meeting::MeetingInfo::load(office.MainConnection, title);
    ASSERT_TRUE(info);
    meeting::Frm_ZCPS_ZCPS console(office, title, *info);
    console.cmdStart_Click();

    // The opener captures this variable by reference and fills it during a login, so a non-null
    // form is the sign that the judge was admitted.
    std::unique_ptr<JudgingForm> form;
    setJudgingFormOpener(
        [&](std::shared_ptr<Session> session, panel::Evaluation evaluation, int id, const QString& state) {
            form = std::make_unique<JudgingForm>(std::move(session), evaluation, id, state);
            form->show();
        });
    // The file supplies the data source, the user and the database, which leaves only the password
    // and the side to enter in each login window.
    startup::LoginFile::writeReporting({database->dataSource(), user, database->dbName()});

    // Judge 1 agrees with everyone; judge 2 disagrees with the first candidate; judge 3 abstains
    // on the second and disagrees with the third.
    const std::vector<std::vector<std::pair<int, int>>> changes{
        {}, {{1, vote::kDisagree}}, {{2, vote::kAbstain}, {3, vote::kDisagree}}};
    // Taken from the first judge's form, with grid row r stored at index r - 1. The closing checks
    // use the same positions for all three judges.
    QStringList candidates;
    for (int judge = 0; judge < 3; ++judge) {
        ScriptedUi ui;
        Frm_PS_Login login;
        login.show();
        login.Text3->setText(passwords.at(judge));
        login.Option1->setChecked(true);
        login.DoJudgeLogin();
        ASSERT_TRUE(form) << "judge " << judge + 1 << ": "
                          << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form->usenateid, senate);
        // Called by hand in place of the timer. It runs the first fill, without which there are no
        // votes to change or submit.
        form->Timer1_Timer();
        ASSERT_TRUE(form->CmdSubmit->isEnabled());
        if (candidates.isEmpty()) {
            for (const Vote& v : form->votes().votes())
                candidates.append(v.a0100);
            ASSERT_GE(candidates.size(), 3);
        }
        for (const auto& [row, position] : changes.at(judge)) {
            // Grid rows count from 1. The change handler is called by hand after the index is set,
            // as a pick in the grid would do.
            form->FpSp->setComboIndex(1, row, position);
            form->FpSp_ComboSelChange(1, row, position);
        }
        // The two confirmations, then one question for each kind of vote that is not agree.
        for (std::size_t i = 0; i < 2 + changes.at(judge).size(); ++i)
            ui.expectMessage(ui::Button::Yes);
        // Judge 1 has no changes and needs 2 answers, judge 2 needs 3 and judge 3 needs 4. Adding
        // the number of changes works because no judge here uses the same kind of vote twice; two
        // disagreements would still be one question.
        form->CmdSubmit_Click();
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据已成功提交！"));
        EXPECT_FALSE(form->CmdSubmit->isEnabled());
        form->cmdExit_Click();
        EXPECT_FALSE(form->isVisible());
        // Without this the next judge's check for a form would pass on the window of the judge
        // before.
        form.reset();
    }
    // The opener refers to the local form, so it is replaced before that variable goes out of
    // scope.
    setJudgingFormOpener({});

    // The console's count: all three have voted, no one is logged in.
    console.Timer1_Timer();
    EXPECT_EQ(console.CurDynamicInfo->text(), meeting::VoterStatus::dynamicInfo(3, {0, 3, 0}));

    db::Connection& c = office.MainConnection;
    for (int judge = 0; judge < 3; ++judge) {
        for (qsizetype p = 0; p < candidates.size(); ++p) {
            // Agree unless the judge's changes name this row: for judge 3, p = 1 is row 2 and
            // gives abstain, p = 2 is row 3 and gives disagree.
            int expected = vote::kAgree;
            for (const auto& [row, position] : changes.at(judge))
                if (row == p + 1)
                    expected = position;
            EXPECT_EQ(
                c.scalar(QStringLiteral("select Result from ZC_Ballot_Information where SenateID = ? and "
                                        "A0100 = ? and password = ? and state = '2'"),
                         {senate, candidates.at(p), passwords.at(judge)})
                    .toString(),
                vote::resultOf(expected))
                << "judge " << judge + 1 << ", candidate " << p + 1;
        }
    }
    // The lookups above read one value each and would not notice a second ballot for the same
    // candidate; the total does.
    EXPECT_EQ(
        c.scalar(QStringLiteral("select count(*) from ZC_Ballot_Information where SenateID = ?"), {senate})
            .toInt(),
        3 * candidates.size());
    EXPECT_EQ(allRows(c,
                      QStringLiteral("select BallotSign, EnterSign from ZC_SyndicLogin where SenateID = ? "
                                     "order by password"),
                      {senate}),
              (std::vector<QVariantList>(3, QVariantList{QStringLiteral("1"), QStringLiteral("0")})));
}

} // namespace
} // namespace zcps::judging
