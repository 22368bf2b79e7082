#pragma once

#include "startup/ClsViewColumn.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zcps::db {
class Recordset;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

class GridCodeDescriptions;

// Fills a set grid from the person's rows: row n of the grid is the n-th row of the row set, and
// carries that row's RID as its row key, so that later writes and deletes find their stored row.
class SetGridLoader
{
public:
    explicit SetGridLoader(GridCodeDescriptions& codes) : m_codes(codes) {}

    // With no rows the grid's row count becomes 0; otherwise every cell is emptied, the grid gets one
    // row of `rowHeight` per stored row, and each cell shows its field (column n: the n-th definition).
    void LoadSetGrid(db::Recordset& rows, grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns,
                     double rowHeight = 15);

    // A stored value as its cell shows it: a code's description from the column's own code set,
    // dates as YYYY-MM-DD or YYYY-MM, a FLOAT with the field's decimals, an "ID" column in tenths.
    [[nodiscard]] QString cellText(const ClsViewColumn& column, const QVariant& value);

private:
    GridCodeDescriptions& m_codes;
};

} // namespace zcps::records
