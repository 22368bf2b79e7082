// Times the recordset against bare Qt SQL on both engines:
//   (a) reading 100,000 rows x 20 columns, (b) writing 10,000 changed rows back.
// Usage: bench_recordset [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Recordset.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <vector>

using namespace zcps;

namespace {

constexpr int kRows = 100000;
constexpr int kChanged = 10000;
constexpr int kRuns = 3;
// Limits on recordset time divided by bare time: reading may take twice as long, writing three
// times.
constexpr double kReadGoal = 2.0;
constexpr double kWriteGoal = 3.0;

double bestOf(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, prepare, timed);
}

// Builds and fills the table inside the database, so no row passes through the code being
// measured.
void createTable(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    for (const QString& s : d.prelude())
        c.execute(s);
    const QString text = d.columnType(db::ColumnType::Text);
    const QString integer = d.columnType(db::ColumnType::Int);
    const QString real = d.columnType(db::ColumnType::Float);
    const QString date = d.columnType(db::ColumnType::Date);
    // RID and 19 columns: 9 text, 5 integer, 3 real, 2 date.
    QStringList columns{d.ridColumn()};
    // The column number is padded to two digits: 1 gives c01 and 19 gives c19. The insert below
    // builds its names the same way.
    for (int i = 1; i <= 19; ++i) {
        const QString type = i <= 9 ? text : i <= 14 ? integer : i <= 17 ? real : date;
        columns << QStringLiteral("c%1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(type);
    }
    c.execute(QStringLiteral("CREATE TABLE bench (%1)").arg(columns.join(QStringLiteral(", "))));

    // Each value is an SQL expression over the row number n. For n = 1000, c01 is "text 1 1000",
    // c10 is 10000, c15 is 1265 and c18 is 2002-09-27, 1000 days after the start date.
    QStringList names, values;
    for (int i = 1; i <= 19; ++i) {
        names << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i <= 9)
            values << QStringLiteral("'text %1 ' || CAST(n AS varchar(10))").arg(i);
        else if (i <= 14)
            values << QStringLiteral("n * %1").arg(i);
        else if (i <= 17)
            values << QStringLiteral("n * 1.25 + %1").arg(i);
        else if (c.engine() == db::Engine::Postgres)
            values << QStringLiteral("DATE '2000-01-01' + (n % 9000)");
        else
            values << QStringLiteral("date('2000-01-01', '+' || (n % 9000) || ' days')");
    }
    // Both forms yield 1 to kRows. In the recursive one the last step starts from kRows - 1 and
    // adds one, so the limit itself is included.
    const QString numbers =
        c.engine() == db::Engine::Postgres
            ? QStringLiteral("SELECT n FROM generate_series(1, %1) AS g(n)").arg(kRows)
            : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                             "WHERE n < %1) SELECT n FROM g")
                  .arg(kRows);
    c.begin();
    c.execute(QStringLiteral("INSERT INTO bench (%1) SELECT %2 FROM (%3) AS numbers")
                  .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), numbers));
    c.commit();
    // VACUUM can't run inside a transaction block, so it has to follow the commit.
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("VACUUM ANALYZE bench"));
}

// Best times in milliseconds for the two jobs, each through the recordset and through bare Qt SQL.
struct Figures
{
    double readRecordset = 0, readBare = 0, writeRecordset = 0, writeBare = 0;
};

// Reads come before writes, so both reading loops see the table as createTable filled it.
Figures run(db::Connection& c)
{
    createTable(c);
    Figures f;
    const QString all = QStringLiteral("SELECT * FROM bench ORDER BY RID");

    std::unique_ptr<db::Recordset> rs;
    // The old recordset is freed in the untimed part; otherwise the second and third runs would
    // also pay for destroying the rows of the run before. The last one is kept for the count
    // check.
    f.readRecordset =
        bestOf([&] { rs.reset(); },
               [&] { rs = std::make_unique<db::Recordset>(c, all, db::Recordset::Lock::BatchOptimistic); });
    if (rs->recordCount() != kRows)
        throw std::runtime_error("the recordset read a wrong number of rows");
    rs.reset();

    std::vector<QVariant> cells;
    // Swapping with an empty vector gives the memory back, which clear() need not do. Each run
    // thus grows the vector from nothing.
    f.readBare = bestOf([&] { std::vector<QVariant>().swap(cells); },
                        [&] {
                            QSqlQuery q(c.database());
                            // Rows are visited once and in order, so the driver needn't keep
                            // earlier ones for moving back.
                            q.setForwardOnly(true);
                            if (!q.exec(all))
                                throw db::DbError::fromSql(q.lastError(), all);
                            const int columns = q.record().count();
                            while (q.next()) {
                                for (int i = 0; i < columns; ++i)
                                    cells.push_back(q.value(i));
                            }
                        });
    // RID and 19 columns make 20 cells a row, 2,000,000 in all.
    if (cells.size() != std::size_t(kRows) * 20)
        throw std::runtime_error("the bare loop read a wrong number of cells");
    std::vector<QVariant>().swap(cells);

    // Each run writes new values, so every row really changes.
    int round = 0;
    // Relies on RIDs numbered from 1 without gaps, so that this selects exactly kChanged rows.
    const QString some = QStringLiteral("SELECT * FROM bench WHERE RID <= %1 ORDER BY RID").arg(kChanged);
    f.writeRecordset = bestOf(
        [&] {
            // round makes the values differ between runs: row index 7 gets 200007 in round 2 and
            // 300007 in round 3. Since i stays below 100000, the ranges of two rounds can't
            // overlap. Reading and changing the rows is untimed; only updateBatch is measured.
            ++round;
            rs = std::make_unique<db::Recordset>(c, some, db::Recordset::Lock::BatchOptimistic);
            for (int i = 0; !rs->eof(); rs->moveNext(), ++i) {
                rs->setValue(QStringLiteral("c01"), QStringLiteral("changed %1 %2").arg(round).arg(i));
                rs->setValue(QStringLiteral("c10"), round * 100000 + i);
            }
        },
        [&] { rs->updateBatch(); });
    rs.reset();

    f.writeBare = bestOf({}, [&] {
        // round goes on from the recordset's three runs, so this loop starts at 4 and also writes
        // values the rows don't hold yet.
        ++round;
        c.begin();
        QSqlQuery q(c.database());
        const QString sql = QStringLiteral("UPDATE bench SET c01 = ?, c10 = ? WHERE RID = ?");
        if (!q.prepare(sql))
            throw db::DbError::fromSql(q.lastError(), sql);
        for (int i = 0; i < kChanged; ++i) {
            q.bindValue(0, QStringLiteral("changed %1 %2").arg(round).arg(i));
            q.bindValue(1, round * 100000 + i);
            // Index 0 is the row with RID 1, the same pairing as in the ordered recordset above.
            q.bindValue(2, i + 1);
            if (!q.exec())
                throw db::DbError::fromSql(q.lastError(), sql);
        }
        // Drops the prepared statement before the commit, so that it is no longer active on the
        // connection when the transaction ends.
        q = QSqlQuery();
        c.commit();
    });
    return f;
}

bool report(const char* engine, const Figures& f)
{
    // 300 ms against 200 ms gives 1.50 and passes the read goal of 2.0.
    const double read = f.readRecordset / f.readBare;
    const double write = f.writeRecordset / f.writeBare;
    std::printf("%-10s read %d x 20:   recordset %8.1f ms   bare %8.1f ms   ratio %.2f (goal <= %.0f) %s\n",
                engine, kRows, f.readRecordset, f.readBare, read, kReadGoal,
                read <= kReadGoal ? "ok" : "MISSED");
    std::printf("%-10s write %d rows: recordset %8.1f ms   bare %8.1f ms   ratio %.2f (goal <= %.0f) %s\n",
                engine, kChanged, f.writeRecordset, f.writeBare, write, kWriteGoal,
                write <= kWriteGoal ? "ok" : "MISSED");
    // The comparison lines every benchmark prints, one per comparison.
    std::printf("ratio: %.2f\nratio: %.2f\n", read, write);
    std::fflush(stdout);
    // True only when both goals are met; by then both lines have been printed.
    return read <= kReadGoal && write <= kWriteGoal;
}

} // namespace

int main(int argc, char** argv)
{
    // The callback ties the two steps together: run measures on the given connection, report
    // prints and judges.
    return bench::benchMain(argc, argv, "bench_recordset",
                            [](const char* engine, db::Connection& c) { return report(engine, run(c)); });
}
