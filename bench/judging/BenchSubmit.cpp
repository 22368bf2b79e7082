// Times 50 judges submitting 300 votes each at the same moment, every judge on a connection of its
// own, through BallotStore::submit; against the same 300 ballots and the account mark written by a
// bare prepared batch insert in one transaction per judge, 50 at once. Rounds alternate the two;
// the ratio compares the medians of the judges' times.
// Usage: bench_judging [host:port]   (the server defaults to $ZCPS_TEST_PG; PostgreSQL only)

#include "app/Session.h"
#include "BenchMain.h"
#include "db/Connection.h"
#include "judging/BallotStore.h"
#include "panel/EvaluationKind.h"
#include "schema/SchemaBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <latch>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <thread>
#include <vector>

using namespace zcps;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kJudges = 50;
constexpr int kCandidates = 300;
constexpr int kRounds = 5;
constexpr double kWallGoalMs = 2000.0;

const panel::EvaluationKind& Title = panel::EvaluationKind::title();

// Judge 0 gets 0001 and judge 49 gets 0050. The password is also stored in each ballot and is the
// only thing there that tells judges apart, so it must stay unique per judge; the fixed width
// keeps the joined key in wrongBallots unambiguous.
QString password(int judge)
{
    return QStringLiteral("%1").arg(judge + 1, 4, 10, QLatin1Char('0'));
}

QString userName(int judge)
{
    return QStringLiteral("judge%1").arg(judge + 1);
}

QString candidate(int p)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(p, 12, 10, QLatin1Char('0'));
}

// The votes follow from the judge number alone, so wrongBallots can compute them again instead of
// keeping them. Judge 1 gives candidate 4 position (4 + 1) % 3 = 2, and neighbouring judges differ
// on every candidate, so votes swapped between them would show.
QList<judging::Vote> votesOf(int judge)
{
    QList<judging::Vote> votes;
    for (int p = 0; p < kCandidates; ++p)
        votes.append({candidate(p), (p + judge) % 3});
    return votes;
}

// Runs once per database; the rounds afterwards only call reset, which leaves the senate and the
// 50 accounts in place.
void prepare(db::Connection& c)
{
    schema::SchemaBuilder::create(c, schema::SchemaBuilder::Options{});
    c.begin();
    c.execute(QStringLiteral("INSERT INTO ZC_Senate (SenateId, Ps_Year, Ps_ZG) VALUES (1, '2026', '0101')"));
    c.execute(QStringLiteral("INSERT INTO ZC_SysInformation (SenateID, StartState) VALUES (1, '1')"));
    for (int j = 0; j < kJudges; ++j)
        c.execute(QStringLiteral("INSERT INTO ZC_SyndicLogin (SenateId, username, password, EnterSign) "
                                 "VALUES (1, ?, ?, '1')"),
                  {userName(j), password(j)});
    c.commit();
}

// Brings every round to the same start: no ballots and no marked account. VACUUM clears the dead
// rows that DELETE leaves behind, which would otherwise pile up and slow later rounds. PostgreSQL
// refuses VACUUM inside a transaction, so this must be called outside one.
void reset(db::Connection& c)
{
    c.execute(QStringLiteral("DELETE FROM ZC_Ballot_Information"));
    c.execute(QStringLiteral("UPDATE ZC_SyndicLogin SET BallotSign = NULL"));
    c.execute(QStringLiteral("VACUUM ANALYZE ZC_Ballot_Information"));
}

// One round: every judge opens its connection, then all start together; each judge's time runs
// from the common start to the end of its own write. Returns the wall time of the round.
double runRound(const QString& server, const QString& dbName,
                const std::function<void(Session&, int judge)>& write, std::vector<double>& times,
                std::atomic<int>& errors)
{
    // Counts the 50 judges and the main thread, which arrives through arrive_and_wait; go then
    // releases all the judges together.
    std::latch ready(kJudges + 1);
    std::latch go(1);
    // Sized up front with one slot per judge, so the threads write without a lock. The shared
    // times vector is touched only after the joins.
    std::vector<double> own(kJudges, 0.0);
    std::vector<std::thread> threads;
    threads.reserve(kJudges);
    // Written before go.count_down() and read only after go.wait(), and the latch orders the two,
    // so a plain variable is enough.
    Clock::time_point start;
    for (int j = 0; j < kJudges; ++j) {
        // The judge number is copied because the loop goes on changing j. The rest is held by
        // reference, which the joins below keep valid.
        threads.emplace_back([&, j] {
            Session session;
            bool opened = false;
            // An exception leaving a thread would end the whole process, so it is printed and
            // counted instead.
            try {
                session.MainConnection.open(server, dbName, 20);
                session.LoginUserName = userName(j);
                session.LoginPassword = password(j);
                opened = true;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "judge %d: %s\n", j + 1, e.what());
                ++errors;
            }
            // Reached after a failed open too; without this arrival the main thread and every
            // other judge would wait forever.
            ready.count_down();
            go.wait();
            if (!opened)
                return;
            try {
                write(session, j);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "judge %d: %s\n", j + 1, e.what());
                ++errors;
            }
            own[j] = bench::msSince(start);
        });
    }
    // The clock starts only once every judge has tried to connect, so connection time stays out of
    // the measurement.
    ready.arrive_and_wait();
    start = Clock::now();
    go.count_down();
    for (std::thread& t : threads)
        t.join();
    times.insert(times.end(), own.begin(), own.end());
    // All judges share one start, so the longest single time is the wall time of the round.
    return *std::max_element(own.begin(), own.end());
}

// The vote list is built while the clock runs, as in bareOne, so both sides carry that cost. A
// false result becomes an exception, which runRound counts as an error.
void submitOne(Session& s, int judge)
{
    const QList<judging::Vote> votes = votesOf(judge);
    if (!judging::BallotStore(s.MainConnection, Title).submit(1, s.LoginUserName, s.LoginPassword, votes))
        throw std::runtime_error("the account was not marked");
}

void bareOne(Session& s, int judge)
{
    db::Connection& c = s.MainConnection;
    QSqlDatabase database = c.database();
    // One list per column, as execBatch expects; all five must have the same length, here 300.
    QVariantList senate, a0100, result, pass, state;
    for (const judging::Vote& v : votesOf(judge)) {
        senate << 1;
        a0100 << v.a0100;
        // Result holds the position counted from 1, so position 0 is written as "1". wrongBallots
        // relies on the same shift.
        result << QString::number(v.position + 1);
        pass << s.LoginPassword;
        state << QStringLiteral("2");
    }
    if (!database.transaction())
        throw std::runtime_error("begin failed");
    QSqlQuery insert(database);
    insert.prepare(
        QStringLiteral("INSERT INTO ZC_Ballot_Information (SenateID, A0100, Result, password, state) "
                       "VALUES (?, ?, ?, ?, ?)"));
    // Each whole list binds to one placeholder, so this order must match the column list of the
    // INSERT.
    for (const QVariantList* column : {&senate, &a0100, &result, &pass, &state})
        insert.addBindValue(*column);
    if (!insert.execBatch())
        throw std::runtime_error(insert.lastError().text().toStdString());
    // Runs in the same transaction as the ballots, so the account mark and the 300 rows become
    // visible together at commit.
    QSqlQuery mark(database);
    mark.prepare(
        QStringLiteral("UPDATE ZC_SyndicLogin SET BallotSign = '1' WHERE SenateID = ? AND UserName = ? "
                       "AND PassWord = ?"));
    mark.addBindValue(1);
    mark.addBindValue(s.LoginUserName);
    mark.addBindValue(s.LoginPassword);
    if (!mark.exec())
        throw std::runtime_error(mark.lastError().text().toStdString());
    if (!database.commit())
        throw std::runtime_error("commit failed");
}

// Ballots whose Result is not the judge's vote on the candidate.
int wrongBallots(db::Connection& c)
{
    // Keyed by password followed by candidate: for judge 1 and candidate 4 the key starts with
    // 0002 and the value is 3.
    QHash<QString, int> expected;
    for (int j = 0; j < kJudges; ++j)
        for (const judging::Vote& v : votesOf(j))
            expected.insert(password(j) + v.a0100, v.position + 1);
    int wrong = 0;
    QSqlQuery q = c.query(QStringLiteral("SELECT password, A0100, Result FROM ZC_Ballot_Information"));
    while (q.next()) {
        // A ballot with an unknown key is compared with 0, the default of value(). Missing or
        // doubled ballots do not show up here; the row count in run catches those.
        if (expected.value(q.value(0).toString() + q.value(1).toString()) != q.value(2).toInt())
            ++wrong;
    }
    return wrong;
}

bool run(const char* engine, db::Connection& c)
{
    const QString& server = c.dataSource();
    const QString& dbName = c.dbName();
    prepare(c);
    std::vector<double> ours, bare;
    double oursWall = 0, bareWall = 0;
    std::atomic<int> errors = 0;
    bool rowsOk = true;
    for (int round = 0; round < kRounds; ++round) {
        reset(c);
        // The wall figure kept is the slowest round, while ours collects each judge's time from
        // all rounds for the median.
        oursWall = std::max(oursWall, runRound(server, dbName, submitOne, ours, errors));
        const int ballots = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ZC_Ballot_Information")).toInt();
        const int marks =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM ZC_SyndicLogin WHERE BallotSign = '1'")).toInt();
        const int wrong = wrongBallots(c);
        // Checked before the next reset wipes the rows: 50 x 300 = 15,000 ballots, 50 marks and no
        // wrong vote. One bad round fails the whole run, though the remaining rounds still
        // execute.
        if (ballots != kJudges * kCandidates || marks != kJudges || wrong != 0) {
            std::printf("round %d: %d ballots (%d not as voted) and %d marks after the submissions "
                        "(expected %d and %d)\n",
                        round + 1, ballots, wrong, marks, kJudges * kCandidates, kJudges);
            rowsOk = false;
        }
        reset(c);
        bareWall = std::max(bareWall, runRound(server, dbName, bareOne, bare, errors));
    }
    // One judge alone, to set beside the times of fifty at once.
    std::vector<double> alone;
    {
        Session s;
        s.MainConnection.open(server, dbName, 20);
        s.LoginUserName = userName(0);
        s.LoginPassword = password(0);
        // There is no reset here, and the last bare round has left judge 1 with ballots and a
        // mark, so these submissions all repeat an earlier one. An exception here is not counted
        // but leaves run.
        for (int i = 0; i < 20; ++i) {
            const auto start = Clock::now();
            submitOne(s, 0);
            alone.push_back(bench::msSince(start));
        }
    }
    std::printf("%s: one judge alone, median of 20: %.1f ms\n", engine, bench::median(alone));
    const double m = bench::median(ours);
    const double b = bench::median(bare);
    const double ratio = m / b;
    // Every condition must hold: medians of 30 ms and 20 ms give 1.5 and pass, yet a single error
    // or one round over 2000 ms still misses the goal. The time of one judge alone plays no part.
    const bool ok = errors == 0 && rowsOk && ratio <= 2.0 && oursWall <= kWallGoalMs;
    std::printf("%s: %d judges x %d votes at once, %d rounds: submit median %.1f ms (slowest round "
                "%.1f ms), bare batch insert median %.1f ms (slowest round %.1f ms), %d errors "
                "(goal: ratio <= 2.0, all done within %.0f ms, no error) %s\n",
                engine, kJudges, kCandidates, kRounds, m, oursWall, b, bareWall, errors.load(), kWallGoalMs,
                ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Judges submit to the server only: the database file is not measured.
    return bench::benchMain(argc, argv, "bench_judging", [](const char* engine, db::Connection& c) {
        // SQLite yields true without calling run, so it can never miss the goal.
        return c.engine() == db::Engine::Sqlite || run(engine, c);
    });
}
