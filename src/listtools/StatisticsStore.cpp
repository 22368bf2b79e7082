/*
 * Reads data areas and formulas, and reads or replaces saved results, over one borrowed connection
 * that must outlive the store. For a count, the area comes first, since the formulas are matched
 * against it. The table list and the formulas are looked up by the table ID as a number, while the
 * saved results are looked up by the ID's text as given.
 */
#include "listtools/StatisticsStore.h"

#include "db/Connection.h"
#include "db/Transaction.h"

namespace zcps::listtools {
namespace {

// "Select * ... where Tableid=" of a numeric column: the table number as a number.
QVariant tableNumber(const QString& tableId)
{
    // Text that is no whole number becomes -1 instead of an error here: " 12 " binds 12, "x" binds
    // -1.
    bool ok = false;
    const int number = tableId.trimmed().toInt(&ok);
    return ok ? QVariant(number) : QVariant(-1);
}

// The column order must match the indexes in formulaOf. The text ends in a space because callers
// append a further "and" or an "order by" to it. The inner join leaves out a formula whose QueryID
// has no row in BB_QueryMain.
const QString kFormulaColumns = QStringLiteral(
    "Select BB_Formula.ID, RowBegin, RowEnd, ColBegin, ColEnd, BB_Formula.QueryID, SQlExpression "
    "from BB_Formula inner join BB_QueryMain on BB_Formula.QueryID = BB_QueryMain.QueryID "
    "where BB_Formula.Type = 1 and BB_Formula.TableID = ? ");

// Reads the current row by position, so the query must be on a row; a NULL bound becomes 0.
StatisticsFormula formulaOf(const QSqlQuery& q)
{
    StatisticsFormula f;
    f.id = q.value(0).toInt();
    f.rowBegin = q.value(1).toInt();
    f.rowEnd = q.value(2).toInt();
    f.colBegin = q.value(3).toInt();
    f.colEnd = q.value(4).toInt();
    f.queryId = q.value(5).toString();
    f.expression = q.value(6).toString();
    return f;
}

} // namespace

StatisticsArea StatisticsStore::LoadTableRange(const QString& tableId)
{
    QSqlQuery q = m_connection.query(
        QStringLiteral("Select RowBegin, RowEnd, ColBegin, ColEnd from BB_TableList where Tableid = ?"),
        {tableNumber(tableId)});
    const bool found = q.next();
    // NULL has to be tested apart from the value, because toInt would turn it into 0 and it would
    // pass for a real bound.
    bool complete = found;
    StatisticsArea area;
    if (found) {
        for (int i = 0; i < 4; ++i)
            complete = complete && !q.value(i).isNull();
        area = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
    }
    // Only the first row counts; the others are read through so that the select runs to its end.
    while (q.next()) {
    }
    if (!complete || !area.isValid())
        throw db::DbError(QStringLiteral("3021"),
                          QStringLiteral("统计表%1没有数据区（BB_TableList）。").arg(tableId),
                          QStringLiteral("read the data area of a statistics table"));
    return area;
}

StatisticsFormulas StatisticsStore::loadFormulas(const QString& tableId, const StatisticsArea& area)
{
    std::optional<StatisticsFormula> tableWide;
    {
        // This query orders by RID, so of several table-wide formulas the one with the lowest RID
        // wins, not the lowest ID as for rows and columns. The block ends the query before the
        // next one starts.
        QSqlQuery q = m_connection.query(kFormulaColumns +
                                             QStringLiteral("and RowBegin = 0 and RowEnd = 0 and ColBegin = "
                                                            "0 and ColEnd = 0 order by BB_Formula.RID"),
                                         {tableNumber(tableId)});
        if (q.next())
            tableWide = formulaOf(q);
        while (q.next()) {
        }
    }
    // This second list has no filter on bounds, so it holds the table-wide formulas too. That is
    // why StatisticsFormulas::isEmpty is false for a table that has nothing but a table-wide
    // formula.
    std::vector<StatisticsFormula> formulas;
    QSqlQuery q = m_connection.query(
        kFormulaColumns + QStringLiteral("order by BB_Formula.ID, BB_Formula.RID"), {tableNumber(tableId)});
    while (q.next())
        formulas.push_back(formulaOf(q));
    return StatisticsFormulas(area, std::move(formulas), std::move(tableWide));
}

std::optional<StatisticsStore::SavedRow> StatisticsStore::savedRow(const QString& tableId,
                                                                   const QString& unitNo)
{
    QSqlQuery q =
        m_connection.query(QStringLiteral("Select TableID, id, UnitNo, UnitName, TableData from BB_TableData "
                                          "where TableID = ? and UnitNo = ? order by RID"),
                           {tableId, unitNo});
    // With several rows for the table and unit, the one with the lowest RID is returned.
    std::optional<SavedRow> row;
    if (q.next())
        row = SavedRow{q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString()};
    while (q.next()) {
    }
    return row;
}

void StatisticsStore::SaveReportData(const QString& tableId, const QString& unitNo, const QString& unitName,
                                     const QString& tableData)
{
    // Delete and insert share this transaction, and the commit comes last, so an exception in
    // between does not lose the earlier row.
    db::Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("Delete from BB_TableData where TableID = ? and UnitNo = ?"),
                         {tableId, unitNo});
    // The highest id is read after the delete, so the replaced row no longer counts. With ids 1, 2
    // and 3, replacing row 3 gives 3 again, while replacing row 1 gives 4. With no rows left, max
    // is NULL and the new id is 1.
    const QVariant highest =
        m_connection.scalar(QStringLiteral("Select max(id) from BB_TableData where TableID = ?"), {tableId});
    const int id = highest.isNull() ? 1 : highest.toInt() + 1;
    m_connection.execute(
        QStringLiteral(
            "Insert into BB_TableData (TableID, id, UnitNo, UnitName, TableData) values (?, ?, ?, ?, ?)"),
        {tableId, id, unitNo, unitName, tableData});
    transaction.commit();
}

} // namespace zcps::listtools
