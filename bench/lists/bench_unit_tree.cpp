// Times loading a unit tree of 5,000 units in four levels into a QTreeWidget against reading the
// same rows into a plain list, on SQLite and on PostgreSQL.
// Usage: bench_unit_tree [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "lists/UnitRow.h"
#include "lists/UnitTreeLoader.h"
#include "WidgetBenchMain.h"

#include <cstdio>
#include <functional>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace zcps;

namespace {

// Builds a synthetic unit table, then measures two ways of reading it on the same connection and
// judges one by the other. createUnits must run first, since both measurements in run read the
// table it fills. run checks that each way delivered the full set of rows before it returns the
// two times in a Figures, and report turns these into a printed line and a pass or fail. main
// joins run and report in one lambda, which the shared bench main calls with an engine name and an
// open connection.
constexpr int kUnits = 5000;
constexpr int kRuns = 5;
constexpr double kGoalRatio = 3.0;
constexpr double kGoalMs = 300.0;
const QString kTable = QStringLiteral("sr_Py_Department");

// Fixes the number of runs at kRuns, so that the tree and the plain list are measured under the
// same rule.
double bestOf(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, prepare, timed);
}

// Ten top-level units with ten units each, ten below each of those, and the fourth level filled
// up to kUnits: codes of two digits per level, as the editor makes them.
void createUnits(db::Connection& c)
{
    // The dialect supplies the setup statements, the row id column and the type names, so one
    // CREATE TABLE text serves both engines.
    const db::Dialect& d = c.dialect();
    for (const QString& s : d.prelude())
        c.execute(s);
    const QString text = d.columnType(db::ColumnType::Text);
    const QString integer = d.columnType(db::ColumnType::Int);
    c.execute(QStringLiteral("CREATE TABLE %1 (%2, CodeID %3, Code %3, Description %3, PPtr %3, CPtr %4, "
                             "LinkMan %3, LinkTelephone %3, LinkCombinedSet %3)")
                  .arg(kTable, d.ridColumn(), text, integer));
    // One transaction around all the inserts spares a commit for each of the 5,000 rows.
    c.begin();
    int made = 0;
    const auto add = [&](const QString& code, const QString& parent) {
        c.execute(
            QStringLiteral("INSERT INTO %1 (CodeID, Code, Description, PPtr, CPtr, LinkMan, LinkTelephone, "
                           "LinkCombinedSet) VALUES ('UN', ?, ?, ?, 0, ?, ?, ?)")
                .arg(kTable),
            {code, QString(QStringLiteral("单位") + code), parent, QStringLiteral("联系人"),
             QStringLiteral("0536-3212001"), QStringLiteral("13963612001")});
        ++made;
    };
    // Pads to two digits, so 1 gives "01" and 10 gives "10"; a child's code is its parent's code
    // plus one segment, as in 01, 0101, 010101.
    const auto segment = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QStringList level3;
    for (int a = 1; a <= 10; ++a) {
        const QString top = segment(a);
        add(top, QStringLiteral("UN"));
        for (int b = 1; b <= 10; ++b) {
            const QString second = top + segment(b);
            add(second, top);
            for (int e = 1; e <= 10; ++e) {
                add(second + segment(e), second);
                level3 << second + segment(e);
            }
        }
    }
    // The first three levels make 10 + 100 + 1,000 = 1,110 units. Each round then gives every
    // third-level unit one more child: three full rounds reach 4,110, and the fourth stops after
    // 890 parents, at exactly 5,000. The inner check is what ends a round partway.
    for (int n = 1; made < kUnits; ++n) {
        for (const QString& parent : level3) {
            if (made >= kUnits)
                break;
            add(parent + segment(n), parent);
        }
    }
    c.commit();
    // PostgreSQL refuses VACUUM inside a transaction block, so this has to follow the commit. It
    // also refreshes the planner's statistics after the bulk insert.
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("VACUUM ANALYZE %1").arg(kTable));
}

// Best times in milliseconds, one for each way of reading the table.
struct Figures
{
    double tree = 0;
    double list = 0;
};

Figures run(db::Connection& c)
{
    createUnits(c);
    Figures f;
    QTreeWidget tree;
    lists::UnitTreeLoader loader(&tree);
    // Emptying the tree belongs to the prepare step, so each load starts from an empty widget.
    f.tree = bestOf([&] { tree.clear(); }, [&] { loader.load(c, kTable); });
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++nodes;
    // The iterator walks nodes of every depth. One node more than the units is expected: the top
    // units name UN as their parent, and no row has that code.
    if (nodes != kUnits + 1)
        throw std::runtime_error("the tree holds a wrong number of nodes");

    QList<lists::UnitRow> rows;
    const QString sql =
        QStringLiteral("Select CodeID, Code, Description, PPtr, CPtr, LinkMan, LinkTelephone, "
                       "LinkCombinedSet from %1 order by Code")
            .arg(kTable);
    // Swapping with a temporary frees the list's storage, so each run pays again for growing it.
    // Without the emptying, rows of earlier runs would pile up and the size check below would
    // fail.
    f.list = bestOf([&] { QList<lists::UnitRow>().swap(rows); },
                    [&] {
                        QSqlQuery q(c.database());
                        // Must be set before exec; the driver then need not keep rows already
                        // passed.
                        q.setForwardOnly(true);
                        if (!q.exec(sql))
                            throw db::DbError::fromSql(q.lastError(), sql);
                        while (q.next()) {
                            rows.append(lists::UnitRow{q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString(),
                                                       q.value(4).toInt(), q.value(5).toString(),
                                                       q.value(6).toString(), q.value(7).toString()});
                        }
                    });
    if (rows.size() != kUnits)
        throw std::runtime_error("the plain list read a wrong number of rows");
    return f;
}

bool report(const char* engine, const Figures& f)
{
    const double ratio = f.tree / f.list;
    // Both limits must hold: 90 ms against 25 ms is a ratio of 3.6 and misses, though 90 ms is
    // well under the time limit.
    const bool ok = ratio <= kGoalRatio && f.tree <= kGoalMs;
    std::printf(
        "%s: %d units, tree load %.1f ms, plain list %.1f ms (goal: ratio <= %.0f, under %.0f ms) %s\n",
        engine, kUnits, f.tree, f.list, kGoalRatio, kGoalMs, ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::widgetBenchMain(argc, argv, "bench_unit_tree", [](const char* engine, db::Connection& c) {
        return report(engine, run(c));
    });
}
