#pragma once

#include "startup/ClsViewColumn.h"

#include <QList>

class QProgressBar;

namespace zcps::db {
class Recordset;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::lists {

class PersonCellTexts;

// The routines of the person grids: set a grid up from a column model, head it, fill it from a
// recordset (row n shows record n) and fit its widths.
namespace PersonGrid {

void SetupPersonGrid(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns);
void SetPersonGridHeaders(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns);
// Fills from the recordset's current record to its end in one update; an empty recordset leaves
// the grid without rows. Afterwards the recordset stands on the grid's active row.
void FillPersonGrid(db::Recordset& records, grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns,
                    PersonCellTexts& texts, QProgressBar* progress);
void FitColumnWidths(grid::SpreadGrid& grid);

} // namespace PersonGrid

} // namespace zcps::lists
