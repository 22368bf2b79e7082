/*
 * Stores a sheet's cells row by row and keeps its merged blocks in step as rows come and go.
 * Callers count rows and columns from 1 and the vectors from 0, so each lookup checks the range
 * and subtracts 1. setSize() gives all rows the same number of cells, and merge() drops the blocks
 * a new one overlaps, so a cell belongs to one block at most.
 */
#include "report/ReportSheet.h"

#include <algorithm>
#include <cmath>

namespace zcps::report {

QString ReportCell::shownText() const
{
    if (!number)
        return text;
    if (*number == 0 && zeroBlank)
        return {};
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return QString::number(*number, 'g', 15);
}

ReportSheet::ReportSheet(QString sheetName, int lastColumn, int lastRow) : name(std::move(sheetName))
{
    setSize(lastColumn, lastRow);
}

const ReportCell* ReportSheet::cell(int col, int row) const
{
    return isCell(col, row) ? &m_rows[std::size_t(row - 1)].cells[std::size_t(col - 1)] : nullptr;
}

ReportCell* ReportSheet::cell(int col, int row)
{
    return isCell(col, row) ? &m_rows[std::size_t(row - 1)].cells[std::size_t(col - 1)] : nullptr;
}

void ReportSheet::setSize(int lastColumn, int lastRow)
{
    m_lastColumn = std::max(0, lastColumn);
    m_rows.resize(std::size_t(std::max(0, lastRow)));
    for (Row& r : m_rows)
        r.cells.resize(std::size_t(m_lastColumn));
    m_columnWidths.resize(std::size_t(m_lastColumn), kDefaultColumnWidth);
    // Blocks that reach past the new edge are dropped whole, not cut.
    std::erase_if(m_merges,
                  [&](const Merge& m) { return m.lastColumn > m_lastColumn || m.lastRow > lastRow; });
}

void ReportSheet::insertRows(int row, int count)
{
    if (count <= 0 || row < 1 || row > rowCount())
        return;
    // New rows get the default height and style, nothing from their neighbours.
    Row blank;
    blank.cells.resize(std::size_t(m_lastColumn));
    m_rows.insert(m_rows.begin() + (row - 1), std::size_t(count), blank);
    // With 2 rows inserted at 5, a block on rows 5 to 6 moves to 7 to 8, and one on 3 to 6 grows
    // to 3 to 8.
    for (Merge& m : m_merges) {
        if (m.row >= row) {
            m.row += count;
            m.lastRow += count;
        } else if (m.lastRow >= row) {
            m.lastRow += count;
        }
    }
}

void ReportSheet::deleteRows(int row, int count)
{
    const int last = int(m_rows.size());
    if (count <= 0 || row < 1 || row > last)
        return;
    const int end = std::min(last, row + count - 1); // last row removed
    const int removed = end - row + 1;
    m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + end);
    for (Merge& m : m_merges) {
        // Deleting rows 3 and 4 turns a block on 2 to 6 into 2 to 4, and one on 4 to 6 into 3 to
        // 4.
        auto shift = [&](int r) {
            if (r > end)
                return r - removed;
            return r >= row ? row - 1 : r; // a removed row folds onto the row above the gap
        };
        // A removed first row folds down and a removed last row folds up, so a block wholly inside
        // the gap ends with lastRow < row and is erased below.
        const int first = m.row >= row && m.row <= end ? row : shift(m.row);
        m.lastRow = shift(m.lastRow);
        m.row = first;
    }
    std::erase_if(m_merges, [](const Merge& m) {
        return m.lastRow < m.row || (m.row == m.lastRow && m.column == m.lastColumn) || m.row < 1;
    });
}

double ReportSheet::rowHeight(int row) const
{
    return row >= 1 && row <= int(m_rows.size()) ? m_rows[std::size_t(row - 1)].height : kDefaultRowHeight;
}

double ReportSheet::columnWidth(int col) const
{
    return col >= 1 && col <= m_lastColumn ? m_columnWidths[std::size_t(col - 1)] : kDefaultColumnWidth;
}

void ReportSheet::setRowHeight(int row, double points)
{
    if (row >= 1 && row <= int(m_rows.size()) && points > 0)
        m_rows[std::size_t(row - 1)].height = points;
}

void ReportSheet::setColumnWidth(int col, double points)
{
    if (col >= 1 && col <= m_lastColumn && points > 0)
        m_columnWidths[std::size_t(col - 1)] = points;
}

void ReportSheet::merge(const Merge& block)
{
    if (!isCell(block.column, block.row) || !isCell(block.lastColumn, block.lastRow) ||
        block.lastColumn < block.column || block.lastRow < block.row)
        return;
    auto overlaps = [&](const Merge& m) {
        return m.column <= block.lastColumn && block.column <= m.lastColumn && m.row <= block.lastRow &&
               block.row <= m.lastRow;
    };
    std::erase_if(m_merges, overlaps);
    // A one-cell block is not stored, so merging a single cell just undoes the merge it lies in.
    if (block.column != block.lastColumn || block.row != block.lastRow)
        m_merges.push_back(block);
}

const Merge* ReportSheet::mergeAt(int col, int row) const
{
    for (const Merge& m : m_merges) {
        if (m.contains(col, row))
            return &m;
    }
    return nullptr;
}

} // namespace zcps::report
