// Times the evaluation numbering of 10,000 title applicants against a bare prepared UPDATE loop
// writing the same numbers in one transaction, on both engines.
// Usage: bench_numbering [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "schema/SchemaBuilder.h"
#include "shell/EvaluationNumbering.h"

#include <cstdio>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <vector>

using namespace zcps;

namespace {

// Fills one table with applicants spread over units and codes, lets EvaluationNumbering number
// them, and then times plain updates that write the same numbers back. The baseline can be
// prepared only after the numbering has run, because it reads the numbers left in C0145. A pass
// depends on the time ratio alone.
constexpr int kApplicants = 10000;
constexpr int kRuns = 5;
constexpr double kGoal = 2.0;

void fill(db::Connection& c)
{
    schema::SchemaBuilder::create(c, {});
    // One transaction and one prepared statement keep the 10,000 inserts quick; a failed insert
    // throws before the commit is reached.
    db::Transaction transaction(c);
    QSqlQuery q(c.database());
    q.prepare(QStringLiteral("INSERT INTO A001A001 (A0100, B0110, C0101, C0143, A0164, OrderID, id, Status) "
                             "VALUES (?, ?, ?, ?, ?, ?, 100, '1000000000')"));
    for (int i = 0; i < kApplicants; ++i) {
        q.bindValue(0, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        // The remainders spread applicants over 150 units, 12, 5 and 20 codes. Width 2 is a
        // minimum: i = 7 gives 0107 and i = 149 gives 01149.
        q.bindValue(1, QStringLiteral("01%1").arg(i % 150, 2, 10, QLatin1Char('0')));
        q.bindValue(2, QStringLiteral("07%1").arg(i % 12, 2, 10, QLatin1Char('0')));
        q.bindValue(3, QString::number(i % 5));
        q.bindValue(4, QStringLiteral("06%1").arg(i % 20, 2, 10, QLatin1Char('0')));
        q.bindValue(5, i);
        if (!q.exec())
            throw db::DbError::fromSql(q.lastError(), QStringLiteral("fill"));
    }
    transaction.commit();
}

bool run(const char* engine, db::Connection& c)
{
    fill(c);
    shell::EvaluationNumbering numbering(c, shell::EvaluationNumbering::Kind::Title);
    // The same rows are numbered five times, so later runs meet rows that already carry a number,
    // as the baseline's updates also do.
    const double ours = bench::bestOf(kRuns, {}, [&] { numbering.run(); });

    // The baseline writes the numbers the run left, row by row, through one prepared statement.
    std::vector<std::pair<QVariant, QVariant>> rows;
    {
        // The block ends this SELECT before the updates of the same table begin.
        QSqlQuery q = c.query(QStringLiteral("SELECT RID, C0145 FROM A001A001"));
        while (q.next())
            rows.emplace_back(q.value(0), q.value(1));
    }
    const double bare = bench::bestOf(kRuns, {}, [&] {
        db::Transaction transaction(c);
        {
            // The inner block destroys the prepared statement before the commit, so it is no
            // longer open then.
            QSqlQuery q(c.database());
            q.prepare(QStringLiteral("UPDATE A001A001 SET C0145 = ? WHERE RID = ?"));
            for (const auto& [rid, number] : rows) {
                q.bindValue(0, number);
                q.bindValue(1, rid);
                if (!q.exec())
                    throw db::DbError::fromSql(q.lastError(), QStringLiteral("baseline"));
            }
        }
        transaction.commit();
    });
    const double ratio = ours / bare;
    std::printf("%-10s numbering %d applicants: ours %8.1f ms   bare %8.1f ms   (goal <= %.1f) %s\n", engine,
                kApplicants, ours, bare, kGoal, ratio <= kGoal ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    // Missing the goal returns false, which becomes exit code 1; a thrown DbError is printed and
    // becomes 2.
    return ratio <= kGoal;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::benchMain(argc, argv, "bench_numbering", run);
}
