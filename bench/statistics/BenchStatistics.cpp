// Times the count of statistics table 2 for unit "01" over 20,000 applicants in 200 units: our
// count (formulas read, conditions checked, one read-only statement per row) against the same cells
// as bare separate COUNT statements through QSqlQuery.
// Usage: bench_statistics [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "listtools/StatisticsCounter.h"
#include "listtools/StatisticsStore.h"
#include "schema/SchemaBuilder.h"

#include <cstdio>
#include <QSqlQuery>

using namespace zcps;
using namespace zcps::listtools;

namespace {

// Stores the applicants, reads the formulas of one statistics table, and sums its cells twice:
// through StatisticsCounter and through one COUNT statement per cell. The baseline's SQL is built
// beforehand from the same formulas, so both sums must agree. A pass needs equal sums, a ratio
// within kGoal and a best time below kLimitMs, so a slow baseline cannot excuse a slow count.
constexpr int kPersons = 20000;
constexpr int kUnits = 200;
constexpr int kRuns = 5;
constexpr double kGoal = 1.2;
constexpr double kLimitMs = 2000;
const QString kTable = QStringLiteral("2");

void fill(db::Connection& c)
{
    schema::SchemaBuilder::create(c, {});
    const char* subjects[] = {"0501", "0502", "0503", "0504", "0505", "0506", "0507", "0508", "0509", "0510",
                              "0511", "0514", "0601", "0602", "0603", "0607", "0612", "0615", "0401", "0201"};
    const char* qualifications[] = {"0101", "0102", "0101", "0102", "0201", "0402"};
    const char* education[] = {"11", "21", "21", "31", "41"};
    db::Transaction transaction(c);
    for (int p = 0; p < kPersons; ++p) {
        // Unit 0 becomes 01001, unit 99 becomes 01100, unit 100 becomes 02001 and unit 199 becomes
        // 02100. With 100 applicants in each unit, 10,000 of them lie under 01.
        const int unit = p % kUnits;
        // Half the units lie under "01", the other half under "02".
        const QString unitCode = QStringLiteral("%1%2")
                                     .arg(unit < kUnits / 2 ? QStringLiteral("01") : QStringLiteral("02"))
                                     .arg(unit % (kUnits / 2) + 1, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO A001A001 (A0100, B0110, id, A0107, A0164, C0113, C0143, C0149) "
                                 "VALUES (?, ?, 100, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("P%1").arg(p, 6, 10, QLatin1Char('0')), unitCode,
                   QString::number(p % 2 + 1), QString::fromLatin1(subjects[p % 20]),
                   QString::fromLatin1(education[p % 5]), QString::fromLatin1(qualifications[p % 6]),
                   p % 3 ? QStringLiteral("01") : QStringLiteral("02")});
    }
    transaction.commit();
    // Refreshes the planner's statistics once the rows are committed, so both sides run with plans
    // chosen for the filled table.
    c.execute(QStringLiteral("ANALYZE"));
}

bool run(const char* engine, db::Connection& c)
{
    fill(c);
    StatisticsStore store(c);
    // The area gives the inclusive row and column bounds that the loops below walk through.
    const StatisticsArea area = store.LoadTableRange(kTable);
    const QString unit = QStringLiteral("01");

    // The baseline's statements: each cell on its own, the same conditions, nothing checked.
    const StatisticsFormulas formulas = store.loadFormulas(kTable, area);
    QStringList cells;
    for (int r = area.rowBegin; r <= area.rowEnd; ++r) {
        for (int col = area.colBegin; col <= area.colEnd; ++col) {
            // The unit pattern stays a bound value, while the formulas' expressions become part of
            // the SQL text.
            QString where = QStringLiteral("B0110 LIKE ? ESCAPE '!'");
            // A cell counts the persons who meet its row's, its column's and the table-wide
            // condition together, each as a subquery on A0100. The three pointers are dereferenced
            // directly, so none may be null for a cell in the area.
            for (const StatisticsFormula* f :
                 {formulas.rowFormula(r), formulas.columnFormula(col), formulas.tableWide()})
                where += QStringLiteral(" and A0100 in (") + f->expression + QLatin1Char(')');
            cells << QStringLiteral("Select Count(A0100) from A001A001 where ") + where;
        }
    }

    qint64 ours = 0;
    qint64 bare = 0;
    const double oursMs = bench::bestOf(
        kRuns, [&] { ours = 0; },
        [&] {
            // Area and formulas are read again inside the timing, so our side pays for loading
            // them, while the baseline gets its statements ready-made.
            const StatisticsFormulas read = store.loadFormulas(kTable, store.LoadTableRange(kTable));
            // The callback receives a row's counts; adding them all up gives one figure to compare
            // with the baseline.
            StatisticsCounter(c).count(read, unit, [&](int, const std::vector<qint64>& counts) {
                for (qint64 n : counts)
                    ours += n;
            });
        });
    // ESCAPE '!' in the cell statements has to match the escaping used in this pattern.
    const QString pattern = db::likePrefix(unit);
    const double bareMs = bench::bestOf(
        kRuns, [&] { bare = 0; },
        [&] {
            for (const QString& sql : cells) {
                QSqlQuery q(c.database());
                q.setForwardOnly(true);
                // Prepared afresh for each cell, so the baseline bears the full cost of separate
                // statements.
                q.prepare(sql);
                q.addBindValue(pattern);
                q.exec();
                q.next();
                bare += q.value(0).toLongLong();
            }
        });
    const double ratio = oursMs / bareMs;
    const bool ok = ratio <= kGoal && oursMs < kLimitMs && ours == bare;
    std::printf("%-10s table 2 for unit 01, %d applicants in %d units (%lld counted): ours %7.1f ms   "
                "bare counts %7.1f ms   (goal <= %.1f, < %.0f ms) %s\n",
                engine, kPersons, kUnits, static_cast<long long>(ours), oursMs, bareMs, kGoal, kLimitMs,
                ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::benchMain(argc, argv, "bench_statistics", run);
}
