// The meeting-room rehearsal's driver, run by tests/rehearsal/run-rehearsal against a test server:
//   zcps-rehearsal setup SERVER DB JUDGES CANDIDATES   a fresh office database with the meeting open
//   zcps-rehearsal check SERVER DB JUDGES CANDIDATES   exit 0 when every judge's ballots are stored
//                                                      once, every judge marked as submitted and none
//                                                      as logged in
//   zcps-rehearsal judge SERVER DB N FOLDER [RELEASE]  judge N's client, its program folder FOLDER:
//                                                      logs in, votes on every candidate, submits;
//                                                      with RELEASE it prints "held" once the vote
//                                                      file is written and submits when RELEASE exists
//   zcps-rehearsal form-judge SERVER DB N FOLDER RELEASE BACK
//                                                      judge N at the judging form, for a server that
//                                                      goes away: votes on every candidate, prints
//                                                      "held", presses "提 交" once RELEASE exists
//                                                      (the server away: it must be told to wait),
//                                                      prints "waiting", presses it again once BACK
//                                                      exists, prints "submitted" and leaves
//   zcps-rehearsal console SERVER DB JUDGES CANDIDATES the office's meeting console, ticking until
//                                                      every judge has submitted, through a server
//                                                      that goes away: prints "console: away" and
//                                                      "console: back"; then its count, checked
//   zcps-rehearsal count SERVER DB JUDGES CANDIDATES   the console's count, checked against the ballots
//   zcps-rehearsal drop SERVER DB
#include "app/Session.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "grid/SpreadGrid.h"
#include "judging/BallotStore.h"
#include "judging/CandidateList.h"
#include "judging/JudgeLogin.h"
#include "judging/JudgingForm.h"
#include "judging/VoteFile.h"
#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/console/MeetingInfo.h"
#include "meeting/console/VoteCounter.h"
#include "panel/JudgeAccountStore.h"
#include "RehearsalData.h"
#include "schema/DatabaseMaker.h"
#include "ui/UnattendedService.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QTimer>

using namespace zcps;

namespace {

int check(db::Connection& connection, int judges, int candidates)
{
    const rehearsal::BallotTally t = rehearsal::tallyBallots(connection, candidates);
    std::printf("ballots %d (distinct %d), judges with every ballot %d, submitted %d, still logged in %d\n",
                t.ballots, t.distinct, t.completeJudges, t.submittedMarks, t.loggedInMarks);
    const bool complete = t.ballots == judges * candidates && t.distinct == t.ballots &&
                          t.completeJudges == judges && t.submittedMarks == judges && t.loggedInMarks == 0;
    if (!complete)
        std::fprintf(stderr, "zcps-rehearsal: expected %d ballots from %d judges\n", judges * candidates,
                     judges);
    return complete ? 0 : 1;
}

void printMessages(const QString& judge, const QStringList& messages)
{
    for (const QString& m : messages)
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(judge), qUtf8Printable(m));
}

// The judge's ballots, then leaving gives the login back, with the judging form's message when the
// server fails: 0 when stored, 3 when the submit failed, 1 when the account is gone.
int submitAndLeave(db::Connection& connection, int senateId, const QString& user, const QString& password,
                   const judging::VoteDictionary& votes)
{
    const panel::EvaluationKind& kind = panel::EvaluationKind::title();
    try {
        judging::BallotStore store(connection, kind);
        if (!store.submit(senateId, user, password, votes.votes())) {
            std::fprintf(stderr, "%s: the account is gone\n", qUtf8Printable(user));
            return 1;
        }
        panel::JudgeAccountStore(connection, kind).clearLoginMark(senateId, user, password);
    } catch (const db::DbError& e) {
        printMessages(user,
                      {ui::errorWithLabels(QStringLiteral("系统生错误，数据提交失败"), e.code(), e.text())});
        return 3;
    }
    std::printf("%s: %lld votes submitted\n", qUtf8Printable(user), static_cast<long long>(votes.size()));
    return 0;
}

// Each judge's client has a program folder of its own, as on its own machine: its login file
// and vote file.
bool useProgramFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zcps-rehearsal: cannot make %s\n", qUtf8Printable(folder));
        return false;
    }
    qputenv("ZCPS_HOME", QFile::encodeName(folder));
    return true;
}

void waitFor(const QString& file)
{
    // The caller's timeout bounds the wait.
    while (!QFile::exists(file)) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

// Says the judge is held, then waits for the release file.
void hold(const QString& user, const QString& release)
{
    std::printf("%s: held\n", qUtf8Printable(user));
    std::fflush(stdout);
    waitFor(release);
}

// Judge n's login at a title panel, its program folder set up first; nullopt (the messages
// printed) when the folder cannot be made or the login is refused.
std::optional<judging::JudgeLoginOutcome> logIn(const ui::UnattendedService& unattended,
                                                const QString& server, const QString& dbName, int n,
                                                const QString& folder)
{
    if (!useProgramFolder(folder))
        return std::nullopt;
    const QString user = rehearsal::judgeUserName(n);
    judging::JudgeLoginOutcome login = judging::JudgeLogin::run(
        {server, user, rehearsal::judgePassword(n), dbName, panel::Evaluation::Title});
    if (!login.admitted()) {
        printMessages(user, QStringList(unattended.messages()) << login.message);
        return std::nullopt;
    }
    return login;
}

// One judge's client from login to leaving, as the judging form does it: 0 when the ballots are
// stored, 3 when the submit failed (the votes stay in the vote file), 1 for anything else.
int judge(const QString& server, const QString& dbName, int n, const QString& folder, const QString& release)
{
    ui::UnattendedService unattended;
    const std::optional<judging::JudgeLoginOutcome> admitted = logIn(unattended, server, dbName, n, folder);
    if (!admitted)
        return 1;
    const judging::JudgeLoginOutcome& login = *admitted;
    const QString user = rehearsal::judgeUserName(n);
    const QString password = rehearsal::judgePassword(n);
    const panel::EvaluationKind& kind = panel::EvaluationKind::title();
    Session& session = *login.session;
    const QString codes =
        session.MainConnection
            .scalar(
                QStringLiteral("SELECT %1 FROM %2 WHERE SenateId = ?").arg(kind.codeColumn, kind.panelTable),
                {login.senateId})
            .toString();
    const judging::CandidateList candidates =
        judging::CandidateList::loadTitle(session, login.senateId, codes);
    judging::VoteDictionary votes;
    for (qsizetype row = 0; row < candidates.size(); ++row)
        votes.set(candidates.a0100(row), rehearsal::rehearsalVote(user, candidates.a0100(row)));
    const QList<judging::VoteRecord> records = judging::VoteFile::recordsOf(votes, login.senateId, password);
    if (const auto error = judging::VoteFile::write(judging::VoteFile::backupPath(), records)) {
        std::fprintf(stderr, "%s: the vote file was not written\n", qUtf8Printable(user));
        return 1;
    }
    if (!release.isEmpty())
        hold(user, release);
    return submitAndLeave(session.MainConnection, login.senateId, user, password, votes);
}

void printDifferences(const char* what, const QList<rehearsal::CandidateFigures>& figures,
                      const QList<rehearsal::CandidateFigures>& expected)
{
    for (qsizetype i = 0; i < std::max(figures.size(), expected.size()); ++i) {
        const auto f = figures.value(i);
        const auto e = expected.value(i);
        if (!(f == e))
            std::fprintf(stderr, "zcps-rehearsal: %s of %s: %d/%d/%d, the ballots say %d/%d/%d\n", what,
                         qUtf8Printable(e.a0100), f.agree, f.disagree, f.abstain, e.agree, e.disagree,
                         e.abstain);
    }
}

// Every candidate's figures three ways: those the count wrote, a direct count of the ballots, and
// what the judges' fixed votes add up to.
int compareFigures(db::Connection& connection, int judges, int candidates)
{
    const auto ballots = rehearsal::ballotFigures(connection);
    const auto expected = rehearsal::expectedFigures(connection, judges);
    const auto counted = rehearsal::countedFigures(connection);
    printDifferences("the direct count", ballots, expected);
    printDifferences("the console's count", counted, ballots);
    const bool same = ballots.size() == candidates && ballots == expected && counted == ballots;
    std::printf("count: %lld candidates, the console's figures %s the ballots\n",
                static_cast<long long>(counted.size()), same ? "equal" : "DIFFER FROM");
    return same ? 0 : 1;
}

// The meeting console's count, then the figures checked.
int count(db::Connection& connection, int judges, int candidates)
{
    const panel::EvaluationKind& kind = panel::EvaluationKind::title();
    const auto meeting = meeting::MeetingInfo::load(connection, kind);
    if (!meeting) {
        std::fputs("zcps-rehearsal: no current meeting\n", stderr);
        return 1;
    }
    const meeting::VoteCounter::Outcome outcome =
        meeting::VoteCounter(connection, kind).CountVotes(*meeting, QDate::currentDate());
    if (outcome.status != meeting::VoteCounter::Outcome::Status::Counted ||
        outcome.candidates != candidates) {
        std::fprintf(stderr, "zcps-rehearsal: the count did not run (%d not voted, %d candidates)\n",
                     outcome.notVoted, outcome.candidates);
        return 1;
    }
    return compareFigures(connection, judges, candidates);
}

bool shown(const ui::UnattendedService& unattended, qsizetype from, const QString& text)
{
    const QStringList& all = unattended.messages();
    return std::any_of(all.begin() + from, all.end(), [&](const QString& m) { return m.contains(text); });
}

// Judge n at the judging form: the server goes away before the submit and comes back after it.
// 0 when the form's own submit stored the ballots once the server was back, 3 when the submit
// without the server did not say to wait, 1 for anything else.
int formJudge(const QString& server, const QString& dbName, int n, const QString& folder,
              const QString& release, const QString& back)
{
    ui::UnattendedService unattended;
    const std::optional<judging::JudgeLoginOutcome> login = logIn(unattended, server, dbName, n, folder);
    if (!login)
        return 1;
    const QString user = rehearsal::judgeUserName(n);
    auto form = std::make_unique<judging::JudgingForm>(login->session, panel::Evaluation::Title,
                                                       login->senateId, login->workState);
    form->show();
    form->Timer1_Timer();
    const auto& candidates = form->candidates();
    if (!candidates || form->FpSp->maxRows() != candidates->size()) {
        printMessages(user, unattended.messages());
        return 1;
    }
    // Grid row r shows list row r - 1 while every candidate is shown.
    for (int row = 1; row <= form->FpSp->maxRows(); ++row) {
        const int position = rehearsal::rehearsalVote(user, candidates->a0100(row - 1));
        form->FpSp->setComboIndex(1, row, position);
        form->FpSp_ComboSelChange(1, row, position);
    }
    hold(user, release);

    const QString wait = QStringLiteral("请稍候，等服务器恢复后再按“提 交”。");
    qsizetype from = unattended.messages().size();
    form->CmdSubmit_Click();
    const auto file = judging::VoteFile::read(judging::VoteFile::backupPath());
    if (!shown(unattended, from, wait) || !form->CmdSubmit->isEnabled() || !file ||
        file->records.size() != candidates->size()) {
        printMessages(user, unattended.messages().mid(from));
        std::fprintf(stderr, "%s: the submit without the server did not keep the votes and say to wait\n",
                     qUtf8Printable(user));
        return 3;
    }
    std::printf("%s: waiting (%lld votes on screen and in the vote file)\n", qUtf8Printable(user),
                static_cast<long long>(form->votes().size()));
    std::fflush(stdout);
    waitFor(back);

    from = unattended.messages().size();
    form->CmdSubmit_Click();
    if (!shown(unattended, from, QStringLiteral("数据已成功提交！"))) {
        printMessages(user, unattended.messages().mid(from));
        return 1;
    }
    form->close();
    if (form->isVisible()) {
        printMessages(user, unattended.messages().mid(from));
        return 1;
    }
    std::printf("%s: submitted\n", qUtf8Printable(user));
    return 0;
}

// The office's meeting console through the outage: ticks (as its timer would, every few tenths of
// a second here) until every judge has submitted, then counts with its own button.
int console(const QString& server, const QString& dbName, int judges, int candidates)
{
    ui::UnattendedService unattended;
    Session session;
    session.DataSource = server;
    session.DbName = dbName;
    try {
        session.MainConnection.open(server, dbName);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "zcps-rehearsal: %s\n", qUtf8Printable(e.text()));
        return 1;
    }
    const panel::EvaluationKind& kind = panel::EvaluationKind::title();
    std::unique_ptr<QWidget> window(meeting::createMeetingConsole(session, kind));
    auto* office = static_cast<meeting::Frm_ZCPS_ZCPS*>(window.get());
    if (!office)
        return 1;
    office->setAttribute(Qt::WA_DeleteOnClose, false);
    office->show();
    ui::guarded([&] { office->cmdStart_Click(); });
    office->Timer1->stop();
    const QString away = meeting::Frm_ZCPS_ZCPS::pausedText(db::DbError::Cause::ConnectionLost);
    const QString done = meeting::VoterStatus::dynamicInfo(judges, {0, judges, 0});
    bool wasAway = false;
    int boxesWhileAway = 0;
    QString last;
    while (last != done || !wasAway) {
        const qsizetype boxes = unattended.messages().size();
        ui::guarded([&] { office->Timer1_Timer(); });
        QCoreApplication::processEvents();
        last = office->CurDynamicInfo->text();
        if (last == away && !wasAway) {
            wasAway = true;
            std::printf("console: away\n");
            std::fflush(stdout);
        }
        if (wasAway)
            boxesWhileAway += int(unattended.messages().size() - boxes);
        QThread::msleep(200);
    }
    std::printf("console: back, every judge submitted; %d boxes while the server was away\n", boxesWhileAway);
    const qsizetype from = unattended.messages().size();
    ui::guarded([&] { office->CountVotes(); });
    if (boxesWhileAway != 0 || !shown(unattended, from, QStringLiteral("投票统计结束！"))) {
        printMessages(QStringLiteral("console"), unattended.messages());
        return 1;
    }
    const int compared = compareFigures(session.MainConnection, judges, candidates);
    ui::guarded([&] { office->cmdExit_Click(); });
    return compared;
}

} // namespace

int main(int argc, char** argv)
{
    // The judging form and the console are windows: they open on no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    const QString server = args.value(1);
    const QString dbName = args.value(2);
    const int judges = args.value(3).toInt();
    const int candidates = args.value(4).toInt();
    // The name enters DROP DATABASE as an identifier.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const bool counted = mode == QLatin1String("setup") || mode == QLatin1String("check") ||
                         mode == QLatin1String("count") || mode == QLatin1String("console");
    const bool judging = mode == QLatin1String("judge") || mode == QLatin1String("form-judge");
    if (server.isEmpty() || !plainName.match(dbName).hasMatch() ||
        (counted && (judges <= 0 || candidates <= 0)) ||
        (judging && (judges <= 0 || args.value(4).isEmpty())) ||
        (mode == QLatin1String("form-judge") && (args.value(5).isEmpty() || args.value(6).isEmpty())) ||
        (!counted && !judging && mode != QLatin1String("drop"))) {
        std::fputs("usage: zcps-rehearsal setup|check|count SERVER DB JUDGES CANDIDATES | judge SERVER DB N "
                   "FOLDER [RELEASE] | form-judge SERVER DB N FOLDER RELEASE BACK | console SERVER DB JUDGES "
                   "CANDIDATES | drop SERVER DB\n",
                   stderr);
        return 2;
    }
    if (mode == QLatin1String("form-judge"))
        return formJudge(server, dbName, judges, args.value(4), args.value(5), args.value(6));
    if (mode == QLatin1String("console"))
        return console(server, dbName, judges, candidates);
    if (judging)
        return judge(server, dbName, judges, args.value(4), args.value(5));
    try {
        if (mode == QLatin1String("drop")) {
            db::Connection admin;
            admin.open(server, QStringLiteral("postgres"));
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
            return 0;
        }
        if (mode == QLatin1String("setup"))
            schema::DatabaseMaker::createOnServer(server, dbName, schema::DatabaseMaker::Content::Demo, true);
        db::Connection connection;
        connection.open(server, dbName);
        if (mode == QLatin1String("setup")) {
            rehearsal::prepareMeeting(connection, judges, candidates);
            return 0;
        }
        if (mode == QLatin1String("count"))
            return count(connection, judges, candidates);
        return check(connection, judges, candidates);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "zcps-rehearsal: %s\n", qUtf8Printable(e.text()));
        return 1;
    }
}
