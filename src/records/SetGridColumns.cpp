/*
 * Turns the dictionary's fields of a set into column definitions and sets up a grid's columns from
 * them. SetShowColCollect fills the list, and SetColumnTypes then applies it by position,
 * definition n-1 to grid column n, calling fitColumnsToGrid on the way. The grid needs its columns
 * beforehand, because definitions beyond maxCols() are passed over. Nothing is kept between calls.
 */
#include "records/SetGridColumns.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "grid/SpreadGrid.h"

#include <algorithm>
#include <cmath>

namespace zcps::records {

namespace {

const QColor kCodeColumnBack(255, 255, 223);
const QColor kWhite(255, 255, 255);
constexpr int kCodeColumnLength = 100;
constexpr int kDateLength = 10;
constexpr int kMonthLength = 7;
constexpr int kTextLength = 2000;
constexpr int kMostDigits = 8;
constexpr double kTypicalText = 12; // six Chinese characters
constexpr int kGridColumnFlag = 2;

bool isType(const ClsViewColumn& column, const char* type)
{
    return column.FieldType == QLatin1String(type);
}

// Nines: the largest number of `digits` digits (digits capped at eight).
double nines(int digits)
{
    // Three digits give 999; zero or a negative count is taken as one digit and gives 9.
    return std::pow(10.0, std::clamp(digits, 1, kMostDigits)) - 1;
}

} // namespace

void SetGridColumns::SetShowColCollect(db::Connection& connection, const QString& setId,
                                       const QString& personType, QList<ClsViewColumn>& columns,
                                       const QString& onlyField)
{
    // Emptied before the query, so that a failure cannot leave another set's definitions in the
    // list.
    columns.clear();
    QString sql = QStringLiteral(
        "SELECT sr_BuiltItem.SetId, sr_BuiltItem.TypeId, sr_BuiltItem.FieldName, SR_SourceItem.description, "
        "SR_SourceItem.Fieldtype, SR_SourceItem.FieldLen, SR_SourceItem.FieldDec, SR_SourceItem.CodeId "
        "FROM sr_BuiltItem INNER JOIN SR_SourceItem ON sr_BuiltItem.SetId = SR_SourceItem.SetId AND "
        "sr_BuiltItem.FieldName = SR_SourceItem.FieldName "
        "WHERE sr_BuiltItem.TypeId = ? AND sr_BuiltItem.SetId = ? ");
    QVariantList params{personType, setId};
    // The extra condition and its parameter are added together, since the parameters must stand in
    // the order of the question marks.
    if (!onlyField.isEmpty()) {
        sql += QStringLiteral("AND sr_BuiltItem.FieldName = ? ");
        params << onlyField;
    }
    sql += QStringLiteral("ORDER BY sr_BuiltItem.FieldName");

    db::Recordset rows(connection, sql, db::Recordset::Lock::ReadOnly, params);
    for (; !rows.eof(); rows.moveNext()) {
        ClsViewColumn column;
        column.FieldName = rows.text(QStringLiteral("FieldName"));
        column.Description = rows.text(QStringLiteral("description"));
        column.FieldType = rows.text(QStringLiteral("Fieldtype"));
        column.Fieldlen = qint16(rows.value(QStringLiteral("FieldLen")).toInt());
        column.intFielddec = qint16(rows.value(QStringLiteral("FieldDec")).toInt());
        column.CodeID = rows.text(QStringLiteral("CodeId"));
        // SetColumnTypes locks a column whose Bz is 1; with this value only a code set locks it.
        column.Bz = kGridColumnFlag;
        columns.append(column);
    }
}

grid::CellType SetGridColumns::cellType(const ClsViewColumn& column)
{
    // Type names are compared with regard to letter case. A coded cell shows the description and
    // not the code, so its limit is a fixed 100 and not the field's own length.
    if (isType(column, "VARCHAR"))
        return isCodeColumn(column) ? grid::CellType::text(kCodeColumnLength, true)
                                    : grid::CellType::text(std::max(column.Fieldlen, 0), true);
    if (isType(column, "DATETIME"))
        return grid::CellType::text(kDateLength);
    if (isType(column, "DATETIME6"))
        return grid::CellType::text(kMonthLength);
    if (isType(column, "TEXT"))
        return grid::CellType::text(kTextLength, true);
    if (isType(column, "INT")) {
        // Length 4 allows -9999 to 9999; from length 8 on the bound stays at 99999999.
        const auto most = qint64(nines(column.Fieldlen));
        return grid::CellType::integer(-most, most);
    }
    // FLOAT: the field's own decimals, its length counting the whole digits and the decimals.
    const int decimals = std::max(column.intFielddec, 0);
    // A missing length counts as eight digits.
    const int digits = column.Fieldlen > 0 ? std::min(column.Fieldlen, kMostDigits) : kMostDigits;
    // Length 6 with 2 decimals leaves 4 whole digits: 9999 + 1 - 0.01 = 9999.99. At least one
    // whole digit is kept, so length 2 with 2 decimals gives 9.99.
    const double most = nines(std::max(digits - decimals, 1)) + 1 - std::pow(10.0, -decimals);
    return grid::CellType::number(decimals, -most, most);
}

void SetGridColumns::fitColumnsToGrid(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns)
{
    const int count = std::min(int(columns.size()), grid.maxCols());
    for (int n = 1; n <= count; ++n) {
        const ClsViewColumn& column = columns.at(n - 1);
        // A typical value in digit widths (a Chinese character takes two).
        double typical = kTypicalText;
        // Weight 0 keeps a column out of the sharing of the remaining width.
        double weight = 0;
        if (isType(column, "DATETIME")) {
            typical = kDateLength;
        } else if (isType(column, "DATETIME6")) {
            typical = kMonthLength;
        } else if (isType(column, "INT") || isType(column, "FLOAT")) {
            // An INT of length 4 gets 5 digit widths, enough for -9999.
            typical = std::clamp<int>(column.Fieldlen, 1, kMostDigits) + 1;
        } else if (isCodeColumn(column)) {
            // This test follows those for dates and numbers, so a coded INT column is measured as
            // a number.
            typical = kTypicalText;
            weight = kTypicalText;
        } else if (isType(column, "VARCHAR") && column.Fieldlen > 0) {
            // Length 30 gives a typical width of 12 and a weight of 30; length 6 gives 6 for both.
            typical = std::min<double>(column.Fieldlen, kTypicalText);
            weight = std::min<double>(column.Fieldlen, kTextLength);
        } else {
            // TEXT, a VARCHAR without a length and unknown types end here and take the largest
            // weight.
            weight = kTextLength;
        }
        // Headings and typical values read whole; free text shares what is left.
        const double heading = grid.maxTextColumnWidth(n);
        // A heading of 9.3 over a typical value of 5 gives ceil(9.3) + 1 = 11.
        grid.setColumnFill(n, std::ceil(std::max(heading, typical)) + 1, weight);
    }
}

void SetGridColumns::SetColumnTypes(grid::SpreadGrid& grid, const QList<ClsViewColumn>& columns)
{
    const int count = std::min(int(columns.size()), grid.maxCols());
    for (int n = 1; n <= count; ++n) {
        const ClsViewColumn& column = columns.at(n - 1);
        // This lock is provisional; the last loop of the method decides it.
        grid.setColumnLocked(n, false);
        grid.setColumnType(n, cellType(column));
        Qt::Alignment horizontal = Qt::AlignLeft;
        // Stays an invalid QColor for plain VARCHAR, FLOAT and DATETIME6 columns, which get no
        // colour of their own.
        QColor back;
        if (isType(column, "VARCHAR")) {
            if (isCodeColumn(column))
                back = kCodeColumnBack;
        } else if (isType(column, "DATETIME") || isType(column, "TEXT")) {
            back = kWhite;
        } else if (isType(column, "INT")) {
            horizontal = Qt::AlignRight;
            back = kWhite;
        }
        grid.setColumnAlignment(n, horizontal | Qt::AlignVCenter);
        grid.setColumnBackColor(n, back);
    }
    fitColumnsToGrid(grid, columns);
    // Codes come only from the code picker: a coded column takes no typing, whatever its type.
    for (int n = 1; n <= count; ++n) {
        const ClsViewColumn& column = columns.at(n - 1);
        grid.setColumnLocked(n, column.Bz == 1 || isCodeColumn(column));
    }
}

} // namespace zcps::records
