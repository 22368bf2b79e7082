#pragma once

#include "grid/CellType.h"
#include "startup/ClsViewColumn.h"

#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

// The column model of a set grid, read from the field dictionary, and the grid columns it sets up.
// Shared by the applicant editors and the judge editor.
class SetGridColumns
{
public:
    // Fills `columns` with one definition per field that sr_BuiltItem lists for the set and person
    // type, in field-name order (Bz 2). With onlyField, that field alone. Throws DbError; the
    // definitions read before the error stay in `columns`.
    static void SetShowColCollect(db::Connection& connection, const QString& setId, const QString& personType,
                                  QList<ClsViewColumn>& columns, const QString& onlyField = {});

    // Cell kind, length limit, alignment, colour, width and lock of each grid column by its field
    // type.
    static void SetColumnTypes(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns);
    // Column widths: each heading and a typical value of its type read whole, and the free-text
    // columns share the grid's remaining width by their lengths.
    static void fitColumnsToGrid(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns);

    [[nodiscard]] static bool isCodeColumn(const ClsViewColumn& column) { return !column.CodeID.isEmpty(); }
    [[nodiscard]] static grid::CellType cellType(const ClsViewColumn& column);
};

} // namespace zcps::records
