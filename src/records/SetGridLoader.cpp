/*
 * Writes stored rows into a grid as display text. LoadSetGrid walks the row set from its first row
 * and passes each field through cellText, which looks codes up in the shared m_codes. The
 * definitions must be those the grid was set up with, because texts are placed by position.
 */
#include "records/SetGridLoader.h"

#include "db/Dates.h"
#include "db/Recordset.h"
#include "grid/GridUpdate.h"
#include "records/GridCodeDescriptions.h"

#include <algorithm>

namespace zcps::records {

QString SetGridLoader::cellText(const ClsViewColumn& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString& type = column.FieldType;
    if (type == QLatin1String("VARCHAR")) {
        if (column.CodeID.isEmpty())
            return value.toString();
        return m_codes.description(column.CodeID, value.toString());
    }
    // A stored 15 in column "ID" shows as 1.5 and a stored 20 as 2, since the 'g' format drops
    // trailing zeros.
    if (type == QLatin1String("INT")) {
        // A column named exactly "ID" keeps its numbers in tenths.
        if (column.FieldName == QLatin1String("ID"))
            return QString::number(value.toDouble() / 10, 'g', 15);
        return value.toString();
    }
    if (type == QLatin1String("FLOAT")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // With two decimals 2.5 shows as 2.50; a value that is no number is shown as it is.
        return ok ? QString::number(number, 'f', std::max(column.intFielddec, 0)) : value.toString();
    }
    if (type == QLatin1String("DATETIME"))
        return dates::formatDate(value);
    if (type == QLatin1String("DATETIME6"))
        return dates::formatMonth(value);
    return value.toString();
}

void SetGridLoader::LoadSetGrid(db::Recordset& rows, grid::SpreadGrid& grid,
                                const QList<ClsViewColumn>& columns, double rowHeight)
{
    if (rows.isEmpty()) {
        grid.setMaxRows(0);
        return;
    }
    const grid::GridUpdate update(grid);
    grid.clearAll();
    grid.setMaxRows(rows.recordCount());
    // Rows read without a RID still load, but no key is set for them.
    const bool keyed = rows.hasField(QStringLiteral("RID"));
    int row = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ++row;
        grid.setRowHeight(row, rowHeight);
        if (keyed)
            grid.setRowKey(row, rows.value(QStringLiteral("RID")));
        for (int n = 1; n <= columns.size(); ++n) {
            const ClsViewColumn& column = columns.at(n - 1);
            grid.setText(n, row, cellText(column, rows.value(column.FieldName)));
        }
    }
}

} // namespace zcps::records
