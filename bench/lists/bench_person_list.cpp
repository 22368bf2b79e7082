// Times listing a unit of 10,000 merit applicants in the unit-summary person list (the unit click
// to the filled grid: the query in the merit order, code and unit names, dates, fitted widths)
// against opening the same query as a Recordset and bulk-filling its raw texts into a grid.
// Usage: bench_person_list [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "db/Recordset.h"
#include "grid/GridUpdate.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_Hzb_PersList.h"
#include "lists/UnitTreeLoader.h"
#include "schema/SchemaBuilder.h"
#include "WidgetBenchMain.h"

#include <QTreeWidget>
#include <QUuid>

using namespace zcps;

namespace {

constexpr int kPersons = 10000;
constexpr int kRuns = 5;
constexpr double kGoalRatio = 1.5;
constexpr double kGoalMs = 500.0;

void createPersons(db::Connection& c)
{
    schema::SchemaBuilder::create(c, schema::SchemaBuilder::Options{});
    c.execute(QStringLiteral("Insert into sr_Py_Department (CodeID, Code, Description, PPtr, CPtr) values "
                             "('UN', '01', '县局', 'UN', 0), ('UN', '0101', '一中', '01', 0)"));
    const QStringList subjects{QStringLiteral("0601"), QStringLiteral("0602"), QStringLiteral("0603"),
                               QStringLiteral("0604"), QStringLiteral("0502"), QStringLiteral("0503")};
    c.begin();
    for (int i = 0; i < kPersons; ++i) {
        c.execute(
            QStringLiteral("Insert into A001A002 (B0110, A0100, id, OrderID, Status, A0101, A0107, A0111, "
                           "A0164, C0101, C0122, C0136, C0144) values ('0101', ?, 100, ?, '1000000000', ?, "
                           "?, ?, ?, '0705', '02', '01', 12.5)"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), i, QStringLiteral("教师%1").arg(i),
             i % 2 ? QStringLiteral("1") : QStringLiteral("2"),
             QStringLiteral("19%1-0%2-1%3").arg(70 + i % 25).arg(1 + i % 9).arg(i % 9),
             subjects.at(i % subjects.size())});
    }
    c.commit();
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("VACUUM ANALYZE"));
}

bool run(const char* engine, db::Connection& c)
{
    createPersons(c);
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
