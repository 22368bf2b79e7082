/*
 * Matches a table's formulas to its data area by comparing bounds exactly. The constructor sorts
 * the formulas once, and the private search returns the first fitting one, so row and column
 * lookups merely phrase their question as four bounds. The collected list goes through these same
 * lookups, so it agrees with what a single lookup returns. Returned pointers point into this
 * object and hold only while it lives unchanged.
 */
#include "listtools/StatisticsFormulas.h"

#include <algorithm>

namespace zcps::listtools {

StatisticsFormulas::StatisticsFormulas(const StatisticsArea& area, std::vector<StatisticsFormula> formulas,
                                       std::optional<StatisticsFormula> tableWide)
    : m_area(area), m_formulas(std::move(formulas)), m_tableWide(std::move(tableWide))
{
    // A stable sort keeps formulas with equal IDs in the order they came in, which loadFormulas
    // makes the RID order.
    std::stable_sort(m_formulas.begin(), m_formulas.end(),
                     [](const StatisticsFormula& a, const StatisticsFormula& b) { return a.id < b.id; });
}

const StatisticsFormula* StatisticsFormulas::tableWide() const
{
    return m_tableWide && !m_tableWide->expression.trimmed().isEmpty() ? &*m_tableWide : nullptr;
}

const StatisticsFormula* StatisticsFormulas::find(int rowBegin, int rowEnd, int colBegin, int colEnd) const
{
    const auto it = std::find_if(m_formulas.begin(), m_formulas.end(), [&](const StatisticsFormula& f) {
        // The expression is tested inside the match, so a blank formula with ID 3 does not hide a
        // filled one with ID 7 for the same cells.
        return f.rowBegin == rowBegin && f.rowEnd == rowEnd && f.colBegin == colBegin && f.colEnd == colEnd &&
               !f.expression.trimmed().isEmpty();
    });
    return it == m_formulas.end() ? nullptr : &*it;
}

const StatisticsFormula* StatisticsFormulas::rowFormula(int row) const
{
    return find(row, row, m_area.colBegin, m_area.colEnd);
}

const StatisticsFormula* StatisticsFormulas::columnFormula(int col) const
{
    return find(m_area.rowBegin, m_area.rowEnd, col, col);
}

std::vector<const StatisticsFormula*> StatisticsFormulas::used() const
{
    std::vector<const StatisticsFormula*> result;
    if (const StatisticsFormula* t = tableWide())
        result.push_back(t);
    // Both ends of the area are inclusive: rows 2 to 4 take three lookups.
    for (int r = m_area.rowBegin; r <= m_area.rowEnd; ++r) {
        if (const StatisticsFormula* f = rowFormula(r))
            result.push_back(f);
    }
    for (int c = m_area.colBegin; c <= m_area.colEnd; ++c) {
        if (const StatisticsFormula* f = columnFormula(c))
            result.push_back(f);
    }
    return result;
}

} // namespace zcps::listtools
