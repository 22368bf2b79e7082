#pragma once

#include "db/BoundQuery.h"
#include "listtools/StatisticsFormulas.h"

#include <functional>
#include <QString>
#include <vector>

namespace zcps::db {
class Connection;
}

namespace zcps::listtools {

// Counts the persons of a unit's subtree for every cell of a statistics table: one statement per
// data-area row, one value per cell. A cell counts the persons of the unit (bound prefix)
// whose id its row condition, its column condition and the table-wide condition all select; a cell
// with neither a row nor a column condition is 0.
//
// The conditions are stored SQL: each must be a single SELECT, and the counts run read-only, so a
// stored text can neither change data nor escape the unit.
class StatisticsCounter
{
public:
    explicit StatisticsCounter(db::Connection& connection, QString personType = QStringLiteral("A001"));

    // DbError naming the formula's QueryID unless its expression is one SELECT.
    static void checkExpression(const StatisticsFormula& formula);

    // The statement of one data-area row: "Select ... as c1, ... as c2, ...", one value per column.
    [[nodiscard]] db::BoundQuery rowStatement(const StatisticsFormulas& formulas, int row,
                                              const QString& unitCode) const;

    using RowHandler = std::function<void(int row, const std::vector<qint64>& counts)>;
    // Counts every row in order and hands each to the handler. Returns false, counting nothing,
    // when the table has no formula. Every expression is checked before the first row is counted.
    bool count(const StatisticsFormulas& formulas, const QString& unitCode, const RowHandler& onRow);

private:
    db::Connection& m_connection;
    QString m_personTable;
};

} // namespace zcps::listtools
