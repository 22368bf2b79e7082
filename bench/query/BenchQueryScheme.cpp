// Times a three-table query scheme over 10,000 generated persons: compiled from its rows and run
// with bound values, against the same statement written by hand with literals and run bare.
// Usage: bench_query_scheme [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite
// runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "listtools/FieldCatalogLoader.h"
#include "listtools/query/QueryLanguage.h"
#include "schema/SchemaBuilder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace zcps;

namespace {

// Builds the schema, fills three joined tables with data computed from the person number, then
// times two ways of asking the same question and counts the rows each returns. A pass needs the
// time ratio within kGoal and equal counts, so a fast but different answer also misses. benchMain
// hands run a connection to a fresh database per engine, which fill relies on because it creates
// the tables itself.
constexpr int kPersons = 10000;
constexpr int kRuns = 7;
constexpr double kGoal = 1.5;

double bestOf(const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, {}, timed);
}

void fill(db::Connection& c)
{
    // The schema must exist before the inserts; these then share one transaction, so 60,000 rows
    // do not each pay for a commit of their own.
    schema::SchemaBuilder::create(c, {});
    db::Transaction transaction(c);
    for (int p = 0; p < kPersons; ++p) {
        const QString id = QStringLiteral("P%1").arg(p, 6, 10, QLatin1Char('0'));
        c.execute(QStringLiteral(
                      "INSERT INTO A001A001 (A0100, B0110, id, A0101, A0107) VALUES (?, '0101', 100, ?, ?)"),
                  {id, QStringLiteral("人员%1").arg(p), p % 2 ? QStringLiteral("1") : QStringLiteral("2")});
        // Two rows per person decide the C0404 condition: p = 4 gives 28 and 41, both above 20,
        // while p = 0 gives 0 and 13 and so is not found.
        for (int k = 0; k < 2; ++k)
            c.execute(QStringLiteral("INSERT INTO A004A001 (A0100, id, C0404) VALUES (?, ?, ?)"),
                      {id, (k + 1) * 100, (p * 7 + k * 13) % 60});
        // Three rows with codes from 01 to 04: an even p has one row with 01 (p = 2 gets it at k =
        // 2), while p = 1 gets 02, 03 and 04.
        for (int k = 0; k < 3; ++k)
            c.execute(
                QStringLiteral("INSERT INTO A025A001 (A0100, id, A2510, A2520) VALUES (?, ?, ?, ?)"),
                {id, (k + 1) * 100, QString::number(2021 + k), QStringLiteral("0%1").arg((p + k) % 4 + 1)});
    }
    transaction.commit();
}

listtools::ConditionRow row(const char* table, const char* field, const char* op, const char* shown,
                            const char* code, const char* codeSet)
{
    listtools::ConditionRow r;
    r.TableName = QString::fromLatin1(table);
    r.FieldName = QString::fromLatin1(field);
    r.FieldType = QStringLiteral("VARCHAR");
    r.Operation = QString::fromLatin1(op);
    r.ViewValue = QString::fromUtf8(shown);
    r.FieldValue = QString::fromLatin1(code);
    r.FieldCode = QString::fromLatin1(codeSet);
    return r;
}

int countRows(QSqlQuery& q)
{
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

bool run(const char* engine, db::Connection& c)
{
    fill(c);
    QList<listtools::ConditionRow> rows{row("A001A001", "A0107", "=", "女", "2", "AX"),
                                        row("A004A001", "C0404", ">", "20", "", ""),
                                        row("A025A001", "A2520", "=", "优秀", "01", "CC")};
    // row() marks fields as VARCHAR; C0404 holds numbers, and the handwritten statement compares
    // it with an unquoted 20.
    rows[1].FieldType = QStringLiteral("INT");
    // DISTINCT is needed because the joins repeat persons: p = 4 has two C0404 rows above 20, so
    // it would come back twice.
    const QString handWritten =
        QStringLiteral("SELECT DISTINCT A001A001.A0100 FROM A001A001 "
                       "INNER JOIN A004A001 ON A001A001.A0100=A004A001.A0100 "
                       "INNER JOIN A025A001 ON A001A001.A0100=A025A001.A0100 "
                       "WHERE (A001A001.A0107 = '2') AND (A004A001.C0404 > 20) AND (A025A001.A2520 = '01')");

    int ours = 0;
    int bare = 0;
    const double oursMs = bestOf([&] {
        // Loading the field catalogue and compiling the rows are inside the timed part, so the
        // ratio covers the whole cost of a scheme, not just its SQL.
        const listtools::CompiledScheme compiled = listtools::compileScheme(
            rows, QStringLiteral("1*2*3"), listtools::loadFieldCatalog(c, QStringLiteral("A001")));
        QSqlQuery q = c.query(compiled.composed.query.sql, compiled.composed.query.values);
        ours = countRows(q);
    });
    const double bareMs = bestOf([&] {
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        q.exec(handWritten);
        // Stepping through the result keeps fetching inside the measured time on both sides.
        bare = countRows(q);
    });
    const double ratio = oursMs / bareMs;
    std::printf("%-10s scheme of 3 tables over %d persons (%d found): compiled+bound %7.1f ms   literal SQL "
                "%7.1f ms   "
                "(goal <= %.1f) %s\n",
                engine, kPersons, ours, oursMs, bareMs, kGoal,
                ratio <= kGoal && ours == bare ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ratio <= kGoal && ours == bare;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::benchMain(argc, argv, "bench_query_scheme", run);
}
