// Times clicking a unit of the merit person list whose subtree holds 10,000 merit applicants (the
// subject join, the merit order, the fill with code and unit names and fitted widths) against
// the plain read of the same rows by their unit prefix, filled the same way.
// Usage: bench_merit_person_list [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite
// runs)

#include "app/Session.h"
#include "BenchPersons.h"
#include "db/Recordset.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_ZCPY_PersList.h"
#include "lists/PersonCellTexts.h"
#include "lists/PersonGrid.h"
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
    // A school of two parts: the clicked unit's subtree holds all the applicants.
    bench::createPersons(c, kPersons,
                         QStringLiteral("('UN', '01', '县局', 'UN', 0), ('UN', '0101', '一中', '01', 0), "
                                        "('UN', '010101', '一中高中部', '0101', 0), "
                                        "('UN', '010102', '一中初中部', '0101', 0)"),
                         {QStringLiteral("0101"), QStringLiteral("010101"), QStringLiteral("010102")});
    Session session;
    session.MainConnection.open(c.engine() == db::Engine::Sqlite ? c.filePath() : c.dataSource(), c.dbName());

    lists::Frm_ZCPY_PersList list(session);
    list.Form_Load();
    QTreeWidgetItem* root = list.tree().root();
    QTreeWidgetItem* unit = list.tree().unitNode(QStringLiteral("0101"));
    const double ours = bench::bestOf(
        kRuns, [&] { list.Tv_NodeClick(root); }, [&] { list.Tv_NodeClick(unit); });
    if (list.FpSpList->maxRows() != kPersons)
        throw std::runtime_error("the list shows a wrong number of persons");

    // The same rows read by the unit prefix alone, filled with the same columns and lookups.
    std::optional<lists::PersonColumnModel> model = lists::PersonColumnModel::BuildColumnModel(
        session.MainConnection, QStringLiteral("A001"), QStringLiteral("A002"));
    lists::PersonCellTexts cells(session.MainConnection);
    cells.loadCodeSets(model->codeSets);
    cells.loadUnits(QStringLiteral("SR_Py_department"));
    grid::SpreadGrid grid;
    lists::PersonGrid::SetupPersonGrid(grid, model->ListColumns);
    const double bare = bench::bestOf(
        kRuns, [&] { grid.setMaxRows(0); },
        [&] {
            db::Recordset rs(session.MainConnection,
                             QStringLiteral("Select * from A001A002 where B0110 like ?"),
                             db::Recordset::Lock::ReadOnly, {QStringLiteral("0101%")});
            lists::PersonGrid::FillPersonGrid(rs, grid, model->ListColumns, cells, nullptr);
            lists::PersonGrid::FitColumnWidths(grid);
        });
    if (grid.maxRows() != kPersons)
        throw std::runtime_error("the plain read shows a wrong number of persons");

    const double ratio = ours / bare;
    const bool ok = ratio <= kGoalRatio && ours <= kGoalMs;
    std::printf("%s: %d merit applicants in a subtree, unit click to filled grid %.1f ms, plain prefix read "
                "with the same fill %.1f ms (goal: ratio <= %.1f, under %.0f ms) %s\n",
                engine, kPersons, ours, bare, kGoalRatio, kGoalMs, ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::widgetBenchMain(argc, argv, "bench_merit_person_list", run);
}
