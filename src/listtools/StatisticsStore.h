#pragma once

#include "listtools/StatisticsArea.h"
#include "listtools/StatisticsFormulas.h"

#include <optional>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::listtools {

// The statistics tables: each table's data area (BB_TableList), its formulas (BB_Formula with
// their conditions in BB_QueryMain), and the saved results per table and unit (BB_TableData).
// Every failure throws db::DbError.
class StatisticsStore
{
public:
    explicit StatisticsStore(db::Connection& connection) : m_connection(connection) {}

    // The data area of a table; an error when the table has no row or a bound is missing.
    [[nodiscard]] StatisticsArea LoadTableRange(const QString& tableId);
    // The table's type-1 formulas, read once for a count.
    [[nodiscard]] StatisticsFormulas loadFormulas(const QString& tableId, const StatisticsArea& area);

    struct SavedRow
    {
        QString tableId;
        int id = 0;
        QString unitNo;
        QString unitName;
        QString tableData;
    };
    // The saved results of a table and unit, if any.
    [[nodiscard]] std::optional<SavedRow> savedRow(const QString& tableId, const QString& unitNo);
    // Replaces the saved results of a table and unit in one transaction: the new row takes the
    // table's highest id + 1. On failure the earlier row stays.
    void SaveReportData(const QString& tableId, const QString& unitNo, const QString& unitName,
                        const QString& tableData);

private:
    db::Connection& m_connection;
};

} // namespace zcps::listtools
