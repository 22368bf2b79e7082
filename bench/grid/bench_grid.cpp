// Fills 10,000 rows x 20 columns of text into a SpreadGrid through its bulk API and into a bare
// QStandardItemModel shown in a QTableView, and prints both times and their ratio.
#include "BenchTiming.h"
#include "grid/GridUpdate.h"
#include "grid/SpreadGrid.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <vector>

namespace {

constexpr int Rows = 10000;
constexpr int Cols = 20;
constexpr int Rounds = 5;

// Row and column count from 1, so cellText(3, 7) gives 第3行第7列. Every fill builds its strings here
// while its timer runs, so that cost is common to all of them.
QString cellText(int row, int col)
{
    return QStringLiteral("第%1行第%2列").arg(row).arg(col);
}

struct Times
{
    double fill = 0;  // filling, model and view set up
    double shown = 0; // fill plus the first paint
};

Times fillGrid()
{
    // Started before the widget exists, so construction counts towards the fill.
    QElapsedTimer timer;
    timer.start();
    zcps::grid::SpreadGrid grid;
    grid.resize(1000, 700);
    {
        zcps::grid::GridUpdate update(grid);
        grid.setMaxCols(Cols);
        grid.setMaxRows(Rows);
        QStringList texts;
        texts.reserve(Cols);
        for (int r = 1; r <= Rows; ++r) {
            texts.clear();
            for (int c = 1; c <= Cols; ++c)
                texts << cellText(r, c);
            grid.setRowTexts(r, texts);
        }
    }
    Times t;
    t.fill = timer.nsecsElapsed() / 1e6;
    grid.show();
    // The events that show() queued are handled first; repaint() then paints before it returns,
    // whereas update() would only schedule a paint that the timer could miss.
    QApplication::processEvents();
    grid.view()->viewport()->repaint();
    t.shown = timer.nsecsElapsed() / 1e6;
    return t;
}

// The way code that addresses one cell at a time fills it, inside GridUpdate.
double fillGridCellByCell()
{
    QElapsedTimer timer;
    timer.start();
    zcps::grid::SpreadGrid grid;
    grid.resize(1000, 700);
    {
        zcps::grid::GridUpdate update(grid);
        grid.setMaxCols(Cols);
        grid.setMaxRows(Rows);
        // No paint is timed here, only the fill. setText takes the column before the row, the
        // reverse of QStandardItemModel::setItem below.
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Cols; ++c)
                grid.setText(c, r, cellText(r, c));
    }
    return timer.nsecsElapsed() / 1e6;
}

Times fillStandardModel()
{
    QElapsedTimer timer;
    timer.start();
    QTableView view;
    view.resize(1000, 700);
    // The view is the model's parent and frees it, and the model frees its items. Creating it at
    // full size spares setItem from growing it.
    auto* model = new QStandardItemModel(Rows, Cols, &view);
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Cols; ++c)
            model->setItem(r - 1, c - 1, new QStandardItem(cellText(r, c)));
    // Attached only after filling, so the view does not react to each of the 200,000 items.
    view.setModel(model);
    Times t;
    t.fill = timer.nsecsElapsed() / 1e6;
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    t.shown = timer.nsecsElapsed() / 1e6;
    return t;
}

} // namespace

using zcps::bench::median;

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept; the default has to be set before QApplication reads
    // it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    fillGrid(); // warm-up: fonts, styles, allocator
    fillStandardModel();
    std::vector<double> gridFill, gridShown, cellFill, itemFill, itemShown;
    // All three fills run in every round, so a slow spell of the machine touches each of them
    // rather than one alone.
    for (int i = 0; i < Rounds; ++i) {
        cellFill.push_back(fillGridCellByCell());
        const Times g = fillGrid();
        const Times s = fillStandardModel();
        gridFill.push_back(g.fill);
        gridShown.push_back(g.shown);
        itemFill.push_back(s.fill);
        itemShown.push_back(s.shown);
    }
    const double gf = median(gridFill), gs = median(gridShown);
    const double sf = median(itemFill), ss = median(itemShown);
    std::printf("%d rows x %d columns of text, median of %d rounds\n", Rows, Cols, Rounds);
    std::printf("%-28s %10s %18s\n", "", "fill (ms)", "fill + paint (ms)");
    std::printf("%-28s %10.1f %18.1f\n", "SpreadGrid (bulk API)", gf, gs);
    std::printf("%-28s %10.1f\n", "SpreadGrid (setText per cell)", median(cellFill));
    std::printf("%-28s %10.1f %18.1f\n", "QStandardItemModel", sf, ss);
    std::printf("%-28s %10.2f %18.2f\n", "ratio grid / standard", gf / sf, gs / ss);
    std::printf("ratio: %.2f\nratio: %.2f\n", gf / sf, gs / ss);
    // Only fill plus paint decides. With the grid at 250 ms, a standard model at 100 ms passes
    // (limit 300), but one at 80 ms fails (limit 240). A miss also sets exit code 1.
    const bool ok = gs < 300 && gs <= 3 * ss;
    std::printf("goal (< 300 ms, within 3x): %s\n", ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
