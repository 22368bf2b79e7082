/*
 * Prepares and fills the grids that list persons. SetupPersonGrid sizes the grid and gives each
 * column its type, colour, lock and visibility; SetPersonGridHeaders names the columns;
 * FillPersonGrid writes the rows. All three should get the same column list, because a column's
 * place in it decides its grid column.
 */
#include "lists/PersonGrid.h"

#include "db/Recordset.h"
#include "grid/GridUpdate.h"
#include "grid/SpreadGrid.h"
#include "lists/PersonCellTexts.h"

#include <algorithm>
#include <QProgressBar>

namespace zcps::lists::PersonGrid {

namespace {

const QColor kCodedColumn(255, 255, 223);

grid::CellType cellTypeOf(const ClsViewColumn& column)
{
    // A coded column shows a description instead of its code, so the field's own length does not
    // limit the cell.
    const QString& type = column.FieldType;
    if (type == QStringLiteral("VARCHAR"))
        return grid::CellType::text(column.CodeID.isEmpty() ? column.Fieldlen : 100);
    if (type == QStringLiteral("DATETIME"))
        return grid::CellType::text(10);
    if (type == QStringLiteral("DATETIME6"))
        return grid::CellType::text(7);
    if (type == QStringLiteral("TEXT"))
        return grid::CellType::text(1000);
    if (type == QStringLiteral("INT")) {
        // The limit is a run of nines, one for each digit: length 3 allows -999 to 999. A length
        // of 0 counts as 1, and 12 is cut to 8.
        const int digits = std::clamp(column.Fieldlen, 1, 8);
        qint64 nines = 0;
        for (int i = 0; i < digits; ++i)
            nines = nines * 10 + 9;
        return grid::CellType::integer(-nines, nines);
    }
    return grid::CellType::staticText();
}

} // namespace

void SetupPersonGrid(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(10);
    grid.setFont(font);
    grid.setColumnWidth(0, 5);
    grid.setMaxRows(0);
    grid.setMaxCols(int(columns.size()));
    grid.setRowHeight(-1, 15);
    grid.setRowHeight(0, 15);
    grid.setRowSelection(false);
    // Grid columns count from 1 and the list from 0; grid column 0 holds the row numbers.
    for (int k = 1; k <= columns.size(); ++k) {
        const ClsViewColumn& column = columns.at(k - 1);
        grid.setColumnLocked(k, false);
        grid.setColumnType(k, cellTypeOf(column));
        const bool coded = column.FieldType == QStringLiteral("VARCHAR") && !column.CodeID.isEmpty();
        grid.setColumnBackColor(k, coded ? kCodedColumn : QColor());
        // The column kind decides here: 1 locks and 3 hides, while 2 leaves the column open and
        // visible.
        grid.setColumnLocked(k, column.Bz == 1);
        grid.setColumnHidden(k, column.Bz == 3);
    }
}

void SetPersonGridHeaders(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns)
{
    for (int k = 1; k <= columns.size(); ++k) {
        const QString& heading = columns.at(k - 1).Description;
        grid.setColumnHeading(k, heading);
        // The width follows the heading's character count, two units for each: "单位" gets 4.
        grid.setColumnWidth(k, 2 * heading.size());
    }
    grid.setText(0, 0, QStringLiteral("序号"));
    grid.setColumnWidth(0, 5);
}

void FillPersonGrid(db::Recordset& records, grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns,
                    PersonCellTexts& texts, QProgressBar* progress)
{
    // This return comes before the progress bar is touched, so an empty list never shows it.
    if (!records.isOpen() || records.eof()) {
        grid.setMaxRows(0);
        return;
    }
    const int count = records.recordCount();
    if (progress) {
        progress->setRange(0, count);
        progress->setValue(0);
        progress->show();
    }
    {
        // The update object lives only in this block, so it is gone before the progress bar is
        // hidden and the active row is read.
        grid::GridUpdate update(grid);
        grid.clearAll();
        grid.setMaxRows(count);
        // Texts are made first, so the grid takes them row by row in one update.
        const QList<QStringList> rows = texts.rows(records, columns);
        for (int row = 0; row < rows.size(); ++row)
            grid.setRowTexts(row + 1, rows.at(row));
    }
    if (progress) {
        progress->setValue(count);
        progress->hide();
    }
    // On the active row; an active row beyond the records (the list got shorter) means the last.
    const int active = grid.activeRow();
    // Reading the rows left the recordset at its end, so it is moved back here. With active row 5
    // and 3 records it stands on record 3; with no active row it stays at the end.
    if (active >= 1 && count >= 1)
        records.setAbsolutePosition(std::min(active, count));
}

void FitColumnWidths(grid::SpreadGrid& grid)
{
    grid.fitColumnWidths();
}

} // namespace zcps::lists::PersonGrid
