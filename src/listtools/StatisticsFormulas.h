#pragma once

#include "listtools/StatisticsArea.h"

#include <optional>
#include <QString>
#include <vector>

namespace zcps::listtools {

// One count formula of a statistics table: the cells it covers and its condition, a SELECT of
// person ids.
struct StatisticsFormula
{
    int id = 0;
    int rowBegin = 0;
    int rowEnd = 0;
    int colBegin = 0;
    int colEnd = 0;
    QString queryId;
    QString expression;
};

// The type-1 formulas of one table matched to its data area. A formula takes part as the
// table-wide one (all bounds 0), as a row formula (one row, the area's full width) or as a column
// formula (one column, the area's full height); any other cover is ignored. Of several formulas
// for one row or column the lowest ID counts, and a formula without an expression counts as absent.
class StatisticsFormulas
{
public:
    StatisticsFormulas() = default;
    // `formulas` in ascending ID; `tableWide` the first table-wide formula the database returned.
    StatisticsFormulas(const StatisticsArea& area, std::vector<StatisticsFormula> formulas,
                       std::optional<StatisticsFormula> tableWide);

    [[nodiscard]] const StatisticsArea& area() const { return m_area; }
    // No formula of type 1 at all: a count changes nothing.
    [[nodiscard]] bool isEmpty() const { return m_formulas.empty(); }
    [[nodiscard]] const StatisticsFormula* tableWide() const;
    [[nodiscard]] const StatisticsFormula* rowFormula(int row) const;
    [[nodiscard]] const StatisticsFormula* columnFormula(int col) const;
    // Every formula that takes part in a count (table-wide, rows, columns), each once.
    [[nodiscard]] std::vector<const StatisticsFormula*> used() const;

private:
    [[nodiscard]] const StatisticsFormula* find(int rowBegin, int rowEnd, int colBegin, int colEnd) const;

    StatisticsArea m_area;
    std::vector<StatisticsFormula> m_formulas;
    std::optional<StatisticsFormula> m_tableWide;
};

} // namespace zcps::listtools
