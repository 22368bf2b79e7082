/*
 * Builds the voting grid and keeps its rows in step with the votes. SetupVoteGrid() has to run
 * first because it creates the columns, and setSourceTexts() before FillVoteGrid(), which looks
 * the texts up while filling. For each candidate the fill brings the dictionary entry, the vote
 * cell and the list's flag to the same position. Grid rows and columns count from 1 and column 1
 * is the vote, so entry 0 of the layout's columns is grid column 2.
 */
#include "judging/VoteGridFiller.h"

#include "grid/GridUpdate.h"
#include "grid/SpreadGrid.h"

#include <QProgressBar>
#include <stdexcept>

namespace zcps::judging {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kCurrent(230, 230, 230);
const QColor kWhite(255, 255, 255);
constexpr double kLineHeight = 15; // points, one line of the grid's font

// The one colour rule, used both when rows are filled and when a single row is recoloured.
bool drawnRed(int position)
{
    return position == vote::kDisagree || position == vote::kAbstain;
}

} // namespace

VoteGridFiller::VoteGridFiller(grid::SpreadGrid& grid, const VoteGridLayout& layout)
    : m_grid(grid), m_layout(layout)
{}

void VoteGridFiller::SetupVoteGrid()
{
    // One column more than the layout lists, for the vote cell.
    const int columns = int(m_layout.columns.size()) + 1;
    m_grid.setMaxCols(columns);
    m_grid.setMaxRows(0);
    m_grid.setGridColor(kBlack);
    m_grid.setRowHeight(-1, 15);
    m_grid.setRowHeight(0, 20);
    m_grid.setEnterAction(grid::SpreadGrid::EnterAction::None);

    m_grid.setColumnHeading(1, QStringLiteral("投票结果"));
    m_grid.setColumnWidth(1, 9); // "不同意" beside the drop-down arrow
    m_grid.setColumnType(1, grid::CellType::combo(vote::texts()));
    m_grid.setColumnAlignment(1, Qt::AlignCenter);
    for (int c = 2; c <= columns; ++c) {
        const VoteGridColumn& column = m_layout.columns.at(c - 2);
        m_grid.setColumnHeading(c, column.heading);
        if (column.width > 0)
            m_grid.setColumnWidth(c, column.width);
        // Case is ignored here as it is in m_sourceTexts, so a source's spelling in the layout
        // does not decide whether it may show several lines.
        const bool lines = m_layout.listColumns.contains(column.source, Qt::CaseInsensitive);
        m_grid.setColumnType(c, grid::CellType::text(m_layout.textLimit, lines));
        m_grid.setColumnAlignment(c, Qt::AlignCenter);
        // The data columns are locked, which leaves the vote cell as the one to edit.
        m_grid.setColumnLocked(c, true);
    }
    // No heading is cut: a column is at least as wide as its heading.
    for (int c = 1; c <= columns; ++c) {
        // There are no rows yet, so the widest text measured is the heading. The added 1 leaves
        // some room beside it.
        const double heading = m_grid.maxTextColumnWidth(c) + 1;
        if (m_grid.columnWidth(c) < heading)
            m_grid.setColumnWidth(c, heading);
    }
}

void VoteGridFiller::setSourceTexts(const QString& source, QHash<QString, QString> texts)
{
    // The key is lowered here and in cellText(), and both must stay alike for the lookup to
    // succeed. A second call for the same source replaces its texts.
    m_sourceTexts.insert(source.toLower(), std::move(texts));
}

QString VoteGridFiller::cellText(const CandidateList& list, qsizetype row, const QString& source) const
{
    // Once a source has texts of its own, the candidate list is not asked for it: a person without
    // an entry gets an empty cell.
    const auto own = m_sourceTexts.constFind(source.toLower());
    if (own != m_sourceTexts.constEnd())
        return own->value(list.a0100(row));
    return list.value(row, source).toString() + QLatin1Char(' ');
}

void VoteGridFiller::FillVoteGrid(CandidateList& list, const QList<qsizetype>& rows, int mode,
                                  VoteDictionary& votes, QProgressBar* progress)
{
    // Lives until the function ends, by an early return or an exception too, and so spans the
    // whole fill.
    grid::GridUpdate hold(m_grid);
    // Set before the empty test, so an empty selection still clears the rows of the previous fill.
    m_grid.setMaxRows(int(rows.size()));
    if (rows.isEmpty())
        return;
    m_grid.setRowHeight(-1, m_layout.rowHeight);
    // The destructor hides the bar however the fill ends, also when a bad stored Result throws
    // halfway.
    struct ProgressShown
    {
        QProgressBar* bar;
        ~ProgressShown()
        {
            if (bar)
                bar->hide();
        }
    } shown{progress};
    if (progress) {
        progress->setRange(0, int(rows.size()));
        progress->setValue(0);
        progress->show();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype row = rows.at(i);
        const int r = int(i) + 1;
        const QString a0100 = list.a0100(row);
        // A stored "3" seeds position 2, and a blank Result counts as agree. When an entry exists
        // the stored Result is not even parsed, so a bad one then does not throw.
        if (!votes.contains(a0100)) {
            int position = vote::kAgree;
            const QString stored = list.result(row);
            if (!stored.trimmed().isEmpty()) {
                const std::optional<int> parsed = vote::positionOf(stored);
                if (!parsed)
                    throw std::runtime_error(
                        QStringLiteral("投票结果“%1”无效").arg(stored).toUtf8().toStdString());
                position = *parsed;
            }
            votes.addIfMissing(a0100, position);
        }
        const int position = votes.position(a0100).value_or(vote::kAgree);
        // The position serves directly as the index in the drop-down list, so the order of
        // vote::texts() must match the vote constants.
        m_grid.setComboIndex(1, r, position);
        list.setFlag(row, position);
        QStringList texts;
        for (const VoteGridColumn& column : m_layout.columns)
            texts << cellText(list, row, column.source);
        m_grid.setRowTexts(r, texts, 2);
        // A row of several papers grows by a line for each, so none is cut off.
        qsizetype lines = 1;
        // The cell with the most lines decides the height. With a row height of 20, two papers
        // hold one line break, so lines is 2 and the row becomes 20 + 1 * 15 = 35.
        for (const QString& text : texts)
            lines = std::max(lines, text.count(QLatin1Char('\n')) + 1);
        if (lines > 1)
            m_grid.setRowHeight(r, m_layout.rowHeight + double(lines - 1) * kLineHeight);
        // Black is set explicitly as well, because a row kept from an earlier fill may still be
        // red.
        m_grid.setRowForeColor(r, mode == 0 && drawnRed(position) ? kRed : kBlack);
        if (progress)
            progress->setValue(r);
    }
    // A column grows to show its texts whole; the papers and open lessons keep their width.
    for (int c = 2; c <= m_grid.maxCols(); ++c) {
        if (m_layout.listColumns.contains(m_layout.columns.at(c - 2).source, Qt::CaseInsensitive))
            continue;
        // Measured after all rows are filled. Widths only grow, so a later fill with shorter texts
        // keeps the wider column.
        const double needed = m_grid.maxTextColumnWidth(c) + 1;
        if (m_grid.columnWidth(c) < needed)
            m_grid.setColumnWidth(c, needed);
    }
}

void VoteGridFiller::colourRow(int row, int position)
{
    if (row < 1 || position < vote::kAgree || position > vote::kAbstain)
        return;
    m_grid.setRowForeColor(row, drawnRed(position) ? kRed : kBlack);
}

void VoteGridFiller::HighlightCurrentRow(int prevRow, int curRow)
{
    // Rows outside the grid are passed over, so a previous row that a smaller refill has removed
    // does no harm.
    const auto paint = [&](int row, const QColor& colour) {
        if (row >= 1 && row <= m_grid.maxRows())
            m_grid.setRowBackColor(row, colour);
    };
    // The grid's active row has not left prevRow, so curRow is ignored and the highlight stays.
    if (m_grid.activeRow() == prevRow) {
        paint(prevRow, kCurrent);
        return;
    }
    // White comes before grey, so if both numbers name the same row it ends up highlighted.
    paint(prevRow, kWhite);
    paint(curRow, kCurrent);
}

VoteCounts VoteGridFiller::counts() const
{
    VoteCounts counts;
    // The total is the number of rows, not the sum of the three counts: a row whose vote cell
    // holds none of the three positions is in the total only.
    counts.total = m_grid.maxRows();
    for (int r = 1; r <= counts.total; ++r) {
        switch (m_grid.comboIndex(1, r)) {
        case vote::kAgree:
            ++counts.agree;
            break;
        case vote::kDisagree:
            ++counts.disagree;
            break;
        case vote::kAbstain:
            ++counts.abstain;
            break;
        default:
            break;
        }
    }
    return counts;
}

QString VoteGridFiller::countsText(const VoteCounts& counts)
{
    return QStringLiteral("当前共：%1 ｜同意：%2 ｜不同意：%3 ｜弃权：%4")
        .arg(counts.total)
        .arg(counts.agree)
        .arg(counts.disagree)
        .arg(counts.abstain);
}

} // namespace zcps::judging
