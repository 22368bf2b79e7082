// Times listing a unit of 10,000 merit applicants in the unit-summary person list (the unit click
// to the filled grid: the query in the merit order, code and unit names, dates, fitted widths)
// against opening the same query as a Recordset and bulk-filling its raw texts into a grid.
// Usage: bench_person_list [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "BenchPersons.h"
#include "db/Recordset.h"
#include "grid/GridUpdate.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_Hzb_PersList.h"
#include "lists/UnitTreeLoader.h"
#include "WidgetBenchMain.h"

#include <QTreeWidget>

using namespace zcps;

namespace {

constexpr int kPersons = 10000;
constexpr int kRuns = 5;
constexpr double kGoalRatio = 1.5;
constexpr double kGoalMs = 500.0;

bool run(const char* engine, db::Connection& c)
{
    bench::createPersons(c, kPersons,
                         QStringLiteral("('UN', '01', '县局', 'UN', 0), ('UN', '0101', '一中', '01', 0)"),
                         {QStringLiteral("0101")});
    Session session;
    session.MainConnection.open(c.engine() == db::Engine::Sqlite ? c.filePath() : c.dataSource(), c.dbName());

    lists::Frm_Hzb_PersList list(session);
    list.Form_Load();
    QTreeWidgetItem* root = list.tree().root();
    QTreeWidgetItem* unit = list.tree().unitNode(QStringLiteral("0101"));
    const double ours = bench::bestOf(
        kRuns, [&] { list.Tv_NodeClick(root); }, [&] { list.Tv_NodeClick(unit); });
    if (list.FpSpList->maxRows() != kPersons)
        throw std::runtime_error("the list shows a wrong number of persons");

    // The same statement, its rows written into a grid as the database gives them.
    const db::BoundQuery query{list.persListRs.source(), {QStringLiteral("0101")}};
    grid::SpreadGrid grid;
    grid.setMaxCols(list.ListColumns().size());
    QStringList fields;
    for (const ClsViewColumn& column : list.ListColumns())
        fields << column.FieldName;
    const double bare = bench::bestOf(
        kRuns, [&] { grid.setMaxRows(0); },
        [&] {
            db::Recordset rs(session.MainConnection, query.sql, db::Recordset::Lock::ReadOnly, query.values);
            grid::GridUpdate update(grid);
            grid.setMaxRows(rs.recordCount());
            for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
                QStringList texts;
                for (const QString& field : fields)
                    texts << rs.text(field);
                grid.setRowTexts(row, texts);
            }
        });

    const double ratio = ours / bare;
    const bool ok = ratio <= kGoalRatio && ours <= kGoalMs;
    std::printf("%s: %d persons, unit click to filled grid %.1f ms, recordset and raw texts %.1f ms "
                "(goal: ratio <= %.1f, under %.0f ms) %s\n",
                engine, kPersons, ours, bare, kGoalRatio, kGoalMs, ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::widgetBenchMain(argc, argv, "bench_person_list", run);
}
