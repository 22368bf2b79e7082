/*
 * Keeps the grid's contents in flat row-major vectors, one per cell attribute, and serves them to
 * the Qt views; rows and columns count from 0 here, row first. Texts have an entry for every cell,
 * while colours, locks, alignments and types may stay empty until a cell gets a value of its own.
 * A lookup takes the cell's own value first and falls back to the column's setting, so column
 * settings also reach rows added later. Changes of size run between Qt's begin and end calls and
 * take the per-cell vectors along together. Other visible changes signal the views at once, or set
 * one dirty flag during a bulk update, which the outermost endBulk turns into signals for the
 * whole grid.
 */
#include "grid/SpreadGridModel.h"

#include <algorithm>
#include <QBrush>
#include <utility>

namespace zcps::grid {

namespace {

// text() returns a reference, so an address outside the grid needs a string that outlives the
// call.
const QString emptyText;

// Lays a row-major vector out again for another number of columns.
template <typename T>
void relayout(std::vector<T>& cells, int rows, int oldColumns, int newColumns, bool lazy)
{
    // An empty lazy layer means that no cell has a value of its own, which holds for any number of
    // columns, so nothing is allocated.
    if (lazy && cells.empty())
        return;
    // The new vector starts with default values, so added columns hold empty texts and zeros, the
    // mark for "not set".
    std::vector<T> out(std::size_t(rows) * std::size_t(newColumns));
    const int keep = std::min(oldColumns, newColumns);
    // The row stride changes, so cells move even when their row and column stay: going from 3 to 4
    // columns, the cell at row 1, column 0 moves from position 3 to position 4.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < keep; ++c)
            out[std::size_t(r) * newColumns + c] = std::move(cells[std::size_t(r) * oldColumns + c]);
    cells.swap(out);
}

// The text as a cell shows it: the CR LF (and LF CR) breaks of stored texts become line breaks.
QString shownText(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // A carriage return left without a line feed beside it vanishes without making a break: "a\rb"
    // shows as "ab", while "a\r\nb" shows on two lines.
    out.remove(QLatin1Char('\r'));
    // Qt's text layout breaks a line at this character but not at a plain line feed.
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

} // namespace

SpreadGridModel::SpreadGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int SpreadGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; the same holds for
    // columnCount.
    return parent.isValid() ? 0 : m_rows;
}

int SpreadGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The one list of the vectors sized by cell. Resizing and row deletion go through it, so a
// per-cell vector left out would hold values for the wrong cells afterwards. The flag passed to f
// is true for layers that may be empty. f has to be generic, since the element types differ.
template <typename F> void SpreadGridModel::forEachLayer(F&& f)
{
    f(m_texts, false);
    f(m_back.cells, true);
    f(m_fore.cells, true);
    f(m_lock.cells, true);
    f(m_alignment.cells, true);
    f(m_type.cells, true);
}

bool SpreadGridModel::valid(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < int(m_columns.size());
}

QVariant SpreadGridModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row();
    const int c = index.column();
    if (!valid(r, c))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(m_texts[cell(r, c)]);
    case Qt::EditRole:
        // Editing gets the stored text with its original break characters, not the converted form
        // used for display.
        return m_texts[cell(r, c)];
    case Qt::BackgroundRole: {
        const QColor color = backColor(r, c);
        // An empty QVariant leaves the colour to the view's default.
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = foreColor(r, c);
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return int(alignment(r, c));
    default:
        return {};
    }
}

QVariant SpreadGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size()))
            return m_columns[std::size_t(section)].heading;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_rows)
        return rowLabel(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SpreadGridModel::flags(const QModelIndex& index) const
{
    if (!valid(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void SpreadGridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    // Rows are added and cut only at the end of the row-major vectors, so the positions of the
    // remaining cells do not change and a plain resize is enough.
    const std::size_t cells = std::size_t(rows) * m_columns.size();
    if (rows > m_rows) {
        // Qt requires the begin call before the row count changes and the end call after it, or
        // the views and persistent indexes lose step with the model.
        beginInsertRows({}, m_rows, rows - 1);
        forEachLayer([&](auto& v, bool lazy) {
            if (!lazy || !v.empty())
                v.resize(cells);
        });
        m_rowInfo.resize(std::size_t(rows));
        m_rows = rows;
        endInsertRows();
    } else {
        beginRemoveRows({}, rows, m_rows - 1);
        forEachLayer([&](auto& v, bool lazy) {
            if (!lazy || !v.empty())
                v.resize(cells);
        });
        m_rowInfo.resize(std::size_t(rows));
        m_rows = rows;
        endRemoveRows();
    }
}

void SpreadGridModel::setColumnCount(int columns)
{
    columns = std::max(columns, 0);
    const int old = int(m_columns.size());
    if (columns == old)
        return;
    if (columns > old)
        beginInsertColumns({}, old, columns - 1);
    else
        beginRemoveColumns({}, columns, old - 1);
    // Runs before m_columns is resized, with the old and new counts handed over, because each
    // layer still has the old stride.
    forEachLayer([&](auto& v, bool lazy) { relayout(v, m_rows, old, columns, lazy); });
    m_columns.resize(std::size_t(columns));
    if (columns > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void SpreadGridModel::deleteRows(int row, int count)
{
    if (row < 0 || row >= m_rows || count <= 0)
        return;
    // Cuts the count at the last row: with 10 rows, row 8 and count 5, only 2 rows go.
    count = std::min(count, m_rows - row);
    const int columns = int(m_columns.size());
    // Real removal and insertion, so the views shift their row heights along with the rows.
    beginRemoveRows({}, row, row + count - 1);
    forEachLayer([&](auto& v, bool) {
        if (v.empty() || columns == 0)
            return;
        // With 5 columns, deleting 2 rows from row 2 erases positions 10 to 19. Lazy layers that
        // are still empty were skipped above, as they have nothing to erase.
        v.erase(v.begin() + std::ptrdiff_t(cell(row, 0)), v.begin() + std::ptrdiff_t(cell(row + count, 0)));
    });
    // Keys and labels belong to the row, so they go and move up with it.
    m_rowInfo.erase(m_rowInfo.begin() + row, m_rowInfo.begin() + row + count);
    m_rows -= count;
    endRemoveRows();
    // Adds as many rows at the end as were removed, restoring the count. They have no text, key or
    // cell settings of their own, but the column settings apply to them.
    setRowCount(m_rows + count);
}

void SpreadGridModel::clearTexts()
{
    // Only texts and keys go; row labels, headings, colours, locks and types stay.
    for (QString& t : m_texts)
        t.clear();
    for (Row& r : m_rowInfo)
        r.key.clear();
    if (m_bulk > 0)
        m_bulkDirty = true;
    else if (m_rows > 0 && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int SpreadGridModel::lastDataRow() const
{
    const std::size_t columns = m_columns.size();
    // Searches from the bottom, so the first row with a text is the answer. Only texts count, not
    // colours or other settings; -1 means that there are none.
    for (int r = m_rows - 1; r >= 0; --r)
        for (std::size_t c = 0; c < columns; ++c)
            if (!m_texts[std::size_t(r) * columns + c].isEmpty())
                return r;
    return -1;
}

int SpreadGridModel::lastDataColumn() const
{
    int last = -1;
    const int columns = int(m_columns.size());
    for (int r = 0; r < m_rows; ++r)
        for (int c = columns - 1; c > last; --c)
            if (!m_texts[cell(r, c)].isEmpty()) {
                last = c;
                break;
            }
    return last;
}

const QString& SpreadGridModel::text(int row, int column) const
{
    // The reference points into the text vector, so it must not be kept across a change of the row
    // or column count.
    return valid(row, column) ? m_texts[cell(row, column)] : emptyText;
}

void SpreadGridModel::cellChanged(int row, int column)
{
    // During a bulk update only the flag is set; which cell changed is not recorded.
    if (m_bulk > 0) {
        m_bulkDirty = true;
        return;
    }
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i);
}

void SpreadGridModel::columnChanged(int column)
{
    if (m_bulk > 0)
        m_bulkDirty = true;
    else if (m_rows > 0)
        Q_EMIT dataChanged(index(0, column), index(m_rows - 1, column));
}

void SpreadGridModel::setText(int row, int column, const QString& text)
{
    if (!valid(row, column))
        return;
    QString& t = m_texts[cell(row, column)];
    // An unchanged text raises no signal, which spares the views a repaint.
    if (t == text)
        return;
    t = text;
    cellChanged(row, column);
}

void SpreadGridModel::setRowTexts(int row, int firstColumn, const QStringList& texts)
{
    if (row < 0 || row >= m_rows || firstColumn < 0)
        return;
    // With 5 columns, firstColumn 3 and 4 texts, last is min(5, 7) - 1 = 4: two texts are stored
    // in columns 3 and 4 and the other two are dropped.
    const int last = std::min(int(m_columns.size()), firstColumn + int(texts.size())) - 1;
    for (int c = firstColumn; c <= last; ++c)
        m_texts[cell(row, c)] = texts[c - firstColumn];
    // True for an empty list or a start past the last column; a signal would then carry an invalid
    // range.
    if (last < firstColumn)
        return;
    if (m_bulk > 0)
        m_bulkDirty = true;
    else
        Q_EMIT dataChanged(index(row, firstColumn), index(row, last));
}

QVariant SpreadGridModel::rowKey(int row) const
{
    return row >= 0 && row < m_rows ? m_rowInfo[std::size_t(row)].key : QVariant();
}

void SpreadGridModel::setRowKey(int row, const QVariant& key)
{
    // No signal is sent, because data() and headerData() do not show the key.
    if (row >= 0 && row < m_rows)
        m_rowInfo[std::size_t(row)].key = key;
}

QString SpreadGridModel::rowLabel(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    const QString& label = m_rowInfo[std::size_t(row)].label;
    // Numbers count from 1 for the user, so row 0 shows "1". Setting an empty label brings the
    // number back.
    return label.isEmpty() ? QString::number(row + 1) : label;
}

void SpreadGridModel::setRowLabel(int row, const QString& label)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowInfo[std::size_t(row)].label = label;
    if (m_bulk > 0)
        m_bulkDirty = true;
    else
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

QString SpreadGridModel::heading(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].heading : QString();
}

void SpreadGridModel::setHeading(int column, const QString& heading)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[std::size_t(column)].heading = heading;
    if (m_bulk > 0)
        m_bulkDirty = true;
    else
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

const CellType& SpreadGridModel::columnType(int column) const
{
    // Static because the function returns a reference, which must stay valid for columns outside
    // the grid.
    static const CellType plain;
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].type : plain;
}

void SpreadGridModel::setColumnType(int column, const CellType& type)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[std::size_t(column)].type = type;
    columnChanged(column);
}

bool SpreadGridModel::isColumnLocked(int column) const
{
    return column >= 0 && column < int(m_columns.size()) && m_columns[std::size_t(column)].locked;
}

void SpreadGridModel::setColumnLocked(int column, bool locked)
{
    // No signal here: the lock changes nothing that data() returns, and flags() works it out anew
    // whenever it is asked.
    if (column >= 0 && column < int(m_columns.size()))
        m_columns[std::size_t(column)].locked = locked;
}

QColor SpreadGridModel::columnBackColor(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].back : QColor();
}

void SpreadGridModel::setColumnBackColor(int column, const QColor& color)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[std::size_t(column)].back = color;
    columnChanged(column);
}

QColor SpreadGridModel::columnForeColor(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].fore : QColor();
}

void SpreadGridModel::setColumnForeColor(int column, const QColor& color)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[std::size_t(column)].fore = color;
    columnChanged(column);
}

void SpreadGridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[std::size_t(column)].alignment = alignment;
    columnChanged(column);
}

const CellType& SpreadGridModel::cellType(int row, int column) const
{
    // The stored number is the position in m_types plus 1, so that 0 can mean "use the column's
    // type".
    const quint16 own = valid(row, column) ? m_type.at(cell(row, column)) : 0;
    return own ? m_types[own - 1u] : columnType(column);
}

void SpreadGridModel::setCellType(int row, int column, const CellType& type)
{
    if (!valid(row, column))
        return;
    // Grids give whole rows the same few kinds, so a short table of distinct types suffices.
    auto found = std::find(m_types.begin(), m_types.end(), type);
    if (found == m_types.end()) {
        // A quint16 has room for the numbers 1 to 65535 beside the reserved 0. Once the table is
        // full, a further distinct type is ignored and the cell keeps the type it had.
        if (m_types.size() >= 0xFFFF)
            return;
        m_types.push_back(type);
        // Appending may invalidate the iterator, so it is taken again.
        found = m_types.end() - 1;
    }
    // The first type in the table is stored as 1. The text layer always covers all cells, so its
    // size serves as the cell count for a layer that may still be empty.
    m_type.set(cell(row, column), quint16(found - m_types.begin() + 1), m_texts.size());
    cellChanged(row, column);
}

bool SpreadGridModel::isLocked(int row, int column) const
{
    const quint8 own = valid(row, column) ? m_lock.at(cell(row, column)) : quint8(LockUnset);
    // Three states are needed so that a single cell can be unlocked in a locked column; a plain
    // bool could not tell "unlocked" from "not set".
    return own == LockUnset ? isColumnLocked(column) : own == Locked;
}

void SpreadGridModel::setCellLocked(int row, int column, bool locked)
{
    if (valid(row, column))
        m_lock.set(cell(row, column), locked ? Locked : Unlocked, m_texts.size());
}

bool SpreadGridModel::isEditable(int row, int column) const
{
    return valid(row, column) && !isLocked(row, column) && cellType(row, column).kind != CellKind::Static;
}

QColor SpreadGridModel::backColor(int row, int column) const
{
    // 0 marks a cell without a colour of its own. Opaque colours cannot collide with it, since
    // their alpha byte is set: opaque black is 0xFF000000.
    const QRgb own = valid(row, column) ? m_back.at(cell(row, column)) : 0;
    return own ? QColor::fromRgba(own) : columnBackColor(column);
}

void SpreadGridModel::setCellBackColor(int row, int column, const QColor& color)
{
    if (!valid(row, column))
        return;
    // An invalid colour stores 0, which hands the cell back to its column's colour.
    m_back.set(cell(row, column), color.isValid() ? color.rgba() : 0, m_texts.size());
    cellChanged(row, column);
}

QColor SpreadGridModel::foreColor(int row, int column) const
{
    const QRgb own = valid(row, column) ? m_fore.at(cell(row, column)) : 0;
    return own ? QColor::fromRgba(own) : columnForeColor(column);
}

void SpreadGridModel::setCellForeColor(int row, int column, const QColor& color)
{
    if (!valid(row, column))
        return;
    m_fore.set(cell(row, column), color.isValid() ? color.rgba() : 0, m_texts.size());
    cellChanged(row, column);
}

Qt::Alignment SpreadGridModel::alignment(int row, int column) const
{
    const quint16 own = valid(row, column) ? m_alignment.at(cell(row, column)) : 0;
    // A cell's own value replaces the column's as a whole; the two are not merged. An integer cell
    // given only AlignTop in a centred column comes out right and top, because the missing
    // horizontal part is filled in from the cell kind below.
    Qt::Alignment a =
        own ? Qt::Alignment(own)
            : (column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].alignment
                                                             : Qt::Alignment());
    if (!(a & Qt::AlignHorizontal_Mask)) {
        const CellKind kind = cellType(row, column).kind;
        a |= kind == CellKind::Integer || kind == CellKind::Float ? Qt::AlignRight : Qt::AlignLeft;
    }
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

void SpreadGridModel::setCellAlignment(int row, int column, Qt::Alignment alignment)
{
    if (!valid(row, column))
        return;
    // An alignment without flags stores 0 and so returns the cell to the column's setting.
    m_alignment.set(cell(row, column), quint16(alignment.toInt()), m_texts.size());
    cellChanged(row, column);
}

void SpreadGridModel::beginBulk()
{
    // Calls may nest, each needing its own endBulk. Only change signals wait; added or removed
    // rows and columns are still announced at once.
    ++m_bulk;
}

void SpreadGridModel::endBulk()
{
    // The order of the tests matters: the check for 0 keeps a surplus call from taking the counter
    // below zero, and the decrement must happen even when nothing is dirty. At depth 2 the first
    // call only lowers the counter to 1.
    if (m_bulk == 0 || --m_bulk > 0 || !m_bulkDirty)
        return;
    m_bulkDirty = false;
    // The flag does not say what changed, so all cells and both headers are reported. The checks
    // avoid ranges ending at -1 in an empty grid.
    if (m_rows > 0 && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    if (!m_columns.empty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    if (m_rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

} // namespace zcps::grid
