#pragma once

#include "grid/CellType.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QRgb>
#include <QString>
#include <QVariant>
#include <vector>

namespace zcps::grid {

// The cells of a SpreadGrid: texts and settings in flat row-major vectors, no object per cell.
// Column settings hold for every row of the column, rows added later included; a cell's own
// setting wins over its column's. The per-cell layers are allocated on first use, so a grid of
// plain text costs one QString per cell. Rows and columns count from 0 here; SpreadGrid turns
// them into the 1-based addresses its callers use.
class SpreadGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SpreadGridModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRowCount(int rows);
    void setColumnCount(int columns);
    // Removes rows; the rows below move up and as many empty rows join at the end.
    void deleteRows(int row, int count);
    // Empties every cell's text and every row's key; settings stay.
    void clearTexts();
    [[nodiscard]] int lastDataRow() const; // -1 when every cell is empty
    [[nodiscard]] int lastDataColumn() const;

    [[nodiscard]] const QString& text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    void setRowTexts(int row, int firstColumn, const QStringList& texts);
    [[nodiscard]] QVariant rowKey(int row) const;
    void setRowKey(int row, const QVariant& key);
    [[nodiscard]] QString rowLabel(int row) const; // the row header: its own label, else its number
    void setRowLabel(int row, const QString& label);
    [[nodiscard]] QString heading(int column) const;
    void setHeading(int column, const QString& heading);
    [[nodiscard]] QString cornerText() const { return m_cornerText; }
    void setCornerText(const QString& text) { m_cornerText = text; }

    [[nodiscard]] const CellType& columnType(int column) const;
    void setColumnType(int column, const CellType& type);
    [[nodiscard]] bool isColumnLocked(int column) const;
    void setColumnLocked(int column, bool locked);
    [[nodiscard]] QColor columnBackColor(int column) const;
    void setColumnBackColor(int column, const QColor& color);
    [[nodiscard]] QColor columnForeColor(int column) const;
    void setColumnForeColor(int column, const QColor& color);
    void setColumnAlignment(int column, Qt::Alignment alignment);

    [[nodiscard]] const CellType& cellType(int row, int column) const;
    void setCellType(int row, int column, const CellType& type);
    [[nodiscard]] bool isLocked(int row, int column) const;
    void setCellLocked(int row, int column, bool locked);
    [[nodiscard]] bool isEditable(int row, int column) const;
    [[nodiscard]] QColor backColor(int row, int column) const; // invalid: the grid's default
    void setCellBackColor(int row, int column, const QColor& color);
    [[nodiscard]] QColor foreColor(int row, int column) const;
    void setCellForeColor(int row, int column, const QColor& color);
    [[nodiscard]] Qt::Alignment alignment(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);

    // Between these, cell changes send no signal each; the end sends one for the whole grid.
    void beginBulk();
    void endBulk();

private:
    struct Column
    {
        QString heading;
        CellType type;
        bool locked = false;
        QColor back;
        QColor fore;
        Qt::Alignment alignment; // empty: by the cell kind
    };
    struct Row
    {
        QVariant key;
        QString label;
    };
    // A per-cell setting; T{} means "not set, the column's applies".
    template <typename T> struct Layer
    {
        std::vector<T> cells;
        [[nodiscard]] T at(std::size_t i) const { return cells.empty() ? T{} : cells[i]; }
        void set(std::size_t i, T value, std::size_t size)
        {
            if (cells.empty()) {
                if (value == T{})
                    return;
                cells.assign(size, T{});
            }
            cells[i] = value;
        }
    };
    enum : quint8
    {
        LockUnset = 0,
        Unlocked = 1,
        Locked = 2
    };

    template <typename F> void forEachLayer(F&& f);
    [[nodiscard]] std::size_t cell(int row, int column) const
    {
        return std::size_t(row) * std::size_t(m_columns.size()) + std::size_t(column);
    }
    [[nodiscard]] bool valid(int row, int column) const;
    void cellChanged(int row, int column);
    void columnChanged(int column);

    int m_rows = 0;
    std::vector<Column> m_columns;
    std::vector<Row> m_rowInfo;
    std::vector<QString> m_texts;
    Layer<QRgb> m_back;
    Layer<QRgb> m_fore;
    Layer<quint8> m_lock;
    Layer<quint16> m_alignment;
    Layer<quint16> m_type; // 1-based index into m_types
    std::vector<CellType> m_types;
    QString m_cornerText;
    int m_bulk = 0;
    bool m_bulkDirty = false;
};

} // namespace zcps::grid
