// Times the vote count of 300 candidates by 35 judges against one GROUP BY of the same ballots and
// a bare prepared UPDATE of the 300 rows in one transaction; and the console's count-timer tick of
// a 50-judge panel (median of 200) against the same two counts by bare QSqlQuery.
// Usage: bench_meeting [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "db/Connection.h"
#include "meeting/console/MeetingInfo.h"
#include "meeting/console/VoteCounter.h"
#include "meeting/console/VoterStatus.h"
#include "panel/EvaluationKind.h"
#include "schema/SchemaBuilder.h"
#include "WidgetBenchMain.h"

#include <chrono>
#include <QSqlQuery>
#include <vector>

using namespace zcps;

namespace {

// Fills a fresh database with two meetings and takes two independent measurements from it, each
// paired with bare SQL doing comparable work. Meeting 1 has the candidates and ballots for the
// vote count; meeting 2 has only a login list, which the console tick reads. fill has to finish
// before either measurement starts. run prints a verdict for each and succeeds only when both
// goals are met.
constexpr int kCandidates = 300;
constexpr int kJudges = 35;
constexpr int kTickJudges = 50;
constexpr int kTicks = 200;

const panel::EvaluationKind& Title = panel::EvaluationKind::title();

void fill(db::Connection& c)
{
    schema::SchemaBuilder::create(c, schema::SchemaBuilder::Options{});
    c.begin();
    // Only meeting 1 also gets a ZC_SysInformation row, with StartState 1. Its Ps_ZG of 0101
    // matches the C0143 given to every candidate below.
    c.execute(QStringLiteral("INSERT INTO ZC_Senate (SenateId, Ps_Year, Ps_ZG) VALUES (1, '2026', '0101')"));
    c.execute(QStringLiteral("INSERT INTO ZC_Senate (SenateId, Ps_Year, Ps_ZG) VALUES (2, '2026', '0102')"));
    c.execute(QStringLiteral("INSERT INTO ZC_SysInformation (SenateID, StartState) VALUES (1, '1')"));
    // Judge j gets the password 100 + j, so 101 to 135; the ballots below carry the same values,
    // which ties each ballot to a login.
    for (int j = 1; j <= kJudges; ++j) {
        c.execute(QStringLiteral("INSERT INTO ZC_SyndicPersonList (SenateId, A0100) VALUES (1, ?)"),
                  {QStringLiteral("J%1").arg(j)});
        c.execute(
            QStringLiteral("INSERT INTO ZC_SyndicLogin (SenateId, username, password, EnterSign, BallotSign) "
                           "VALUES (1, ?, ?, '0', '1')"),
            {QStringLiteral("j%1").arg(j), QString::number(100 + j)});
    }
    // Odd numbers get EnterSign 1, which makes 25 of 50. BallotSign is 1 except for every third
    // judge, who gets NULL from the empty QVariant, which leaves 34.
    for (int j = 1; j <= kTickJudges; ++j) {
        c.execute(
            QStringLiteral("INSERT INTO ZC_SyndicLogin (SenateId, username, password, EnterSign, BallotSign) "
                           "VALUES (2, ?, ?, ?, ?)"),
            {QStringLiteral("k%1").arg(j), QString::number(100 + j),
             j % 2 ? QStringLiteral("1") : QStringLiteral("0"), j % 3 ? QStringLiteral("1") : QVariant()});
    }
    for (int p = 0; p < kCandidates; ++p) {
        const QString id = QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0'));
        c.execute(
            QStringLiteral("INSERT INTO A001A001 (A0100, A0101, C0143, A0164) VALUES (?, ?, '0101', '0401')"),
            {id, id});
        // Results rotate through 1, 2 and 3, so each candidate collects 11 or 12 ballots of each.
        // For p = 0, result 1 comes from judges 3, 6 and so on to 33, which is 11. Every candidate
        // therefore has at least one result 1. In all this makes 10,500 ballots.
        for (int j = 1; j <= kJudges; ++j)
            c.execute(
                QStringLiteral("INSERT INTO ZC_Ballot_Information (SenateID, A0100, Result, password, state) "
                               "VALUES (1, ?, ?, ?, '2')"),
                {id, QString::number(1 + (p + j) % 3), QString::number(100 + j)});
    }
    c.commit();
    // Has to come after the commit, because PostgreSQL does not allow VACUUM in a transaction
    // block.
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("VACUUM ANALYZE"));
}

bool run(const char* engine, db::Connection& c)
{
    fill(c);
    // The result is dereferenced unchecked, so the meeting rows from fill must already be in
    // place.
    const meeting::MeetingInfo info = *meeting::MeetingInfo::load(c, Title);
    meeting::VoteCounter counter(c, Title);
    // No reset is needed between runs: the ballots do not change and the date is fixed, so each
    // run counts the same input. The row check sits inside the timed step and stops the bench at
    // the first wrong count.
    const double ours = bench::bestOf(
        3, [] {},
        [&] {
            if (counter.CountVotes(info, QDate(2026, 12, 14)).candidates != kCandidates)
                throw std::runtime_error("the count wrote a wrong number of rows");
        });
    const double bare = bench::bestOf(
        3, [] {},
        [&] {
            // One transaction covers the read and all the updates, so the bare way pays for a
            // single commit.
            c.begin();
            std::vector<std::pair<QString, int>> agree;
            {
                // The inner block destroys the query before the updates start, so no open result
                // set remains on the connection.
                QSqlQuery q =
                    c.query(QStringLiteral("SELECT A0100, Result, COUNT(*) FROM ZC_Ballot_Information "
                                           "WHERE SenateID = 1 GROUP BY A0100, Result"));
                // The grouping returns three rows per candidate, 900 in all; the 300 with result 1
                // are kept, one for each candidate.
                while (q.next())
                    if (q.value(1).toString() == QLatin1String("1"))
                        agree.emplace_back(q.value(0).toString(), q.value(2).toInt());
            }
            QSqlQuery update(c.database());
            // Prepared once and run for each candidate. The values are bound by position, so their
            // order below must follow the question marks, with the id last.
            update.prepare(
                QStringLiteral("UPDATE A001A001 SET C0105 = ?, C0104 = ?, C0149 = ? WHERE A0100 = ?"));
            for (const auto& [id, n] : agree) {
                update.addBindValue(QString::number(n));
                update.addBindValue(kJudges);
                update.addBindValue(QStringLiteral("02"));
                update.addBindValue(id);
                update.exec();
            }
            c.commit();
        });
    const double countRatio = ours / bare;
    const bool countOk = countRatio <= 2.0 && ours < 500.0;
    std::printf("%s: count of %d candidates x %d judges %.1f ms, aggregate and bare update %.1f ms "
                "(goal: ratio <= 2.0, under 500 ms) %s\n",
                engine, kCandidates, kJudges, ours, bare, countOk ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", countRatio);

    meeting::VoterStatus status(c, Title);
    std::vector<double> tickTimes;
    std::vector<double> bareTimes;
    // Each pass times one tick and then its bare counterpart, so a slow spell of the machine or
    // server tends to fall on both series alike.
    for (int i = 0; i < kTicks; ++i) {
        auto start = std::chrono::steady_clock::now();
        // The tick includes building the display information from the counts; its result is
        // dropped because only the time matters here.
        const meeting::VoterStatus::Tick tick = status.read(2, kTickJudges);
        (void)meeting::VoterStatus::dynamicInfo(kTickJudges, tick);
        tickTimes.push_back(bench::msSince(start));
        start = std::chrono::steady_clock::now();
        // With the data from fill these give 25 and 34. Each query is run and its row fetched, but
        // the number itself is not read.
        for (const char* sql :
             {"SELECT COUNT(*) FROM ZC_SyndicLogin WHERE SenateId = 2 AND EnterSign = '1'",
              "SELECT COUNT(*) FROM ZC_SyndicLogin WHERE SenateId = 2 AND BallotSign = '1'"}) {
            QSqlQuery q(c.database());
            q.exec(QLatin1String(sql));
            q.next();
        }
        bareTimes.push_back(bench::msSince(start));
    }
    // The median keeps a few slow passes out of 200 from shifting the figure.
    const double tick = bench::median(tickTimes);
    const double tickBare = bench::median(bareTimes);
    const double tickRatio = tick / tickBare;
    const bool tickOk = tickRatio <= 1.5 && tick < 5.0;
    std::printf("%s: console tick of %d judges, median of %d: %.3f ms, bare counts %.3f ms "
                "(goal: ratio <= 1.5, under 5 ms) %s\n",
                engine, kTickJudges, kTicks, tick, tickBare, tickOk ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", tickRatio);
    std::fflush(stdout);
    // Both verdicts are printed before this, so a miss in the count does not hide the tick's
    // result.
    return countOk && tickOk;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::widgetBenchMain(argc, argv, "bench_meeting", run);
}
