#pragma once

#include "grid/CellType.h"

#include <QAbstractItemView>
#include <QColor>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QHeaderView;
class QKeyEvent;
class QTableView;

namespace zcps::grid {

class GridDelegate;
class GridSelectionModel;
class GridStyle;
class GridView;
class SpreadGridModel;

// The spreadsheet grid of every window: a fixed number of rows and columns of texts, each column
// (or cell) with its cell kind, lock, colours and alignment, frozen leading columns, and the
// cell events the windows handle.
//
// Addresses are column first, then row, both counted from 1, as the windows speak of them.
// Row 0 is the header row and column 0 the row-header column: text(c, 0) is column c's heading,
// text(0, r) row r's header (its number unless given a label), text(0, 0) the corner.
// Addresses outside the grid read as empty and are not written.
//
// Units: column widths in characters of the grid's font (a digit's width; a Chinese character
// takes about two), row heights in points (15 is one line of a 10-point font).
//
// Events. cellChanged comes when the user has changed a cell's text and ends the edit (moving
// on, Enter, Tab, or the focus leaving for another control of the window); for a move it comes
// before leaveCell. leaveCell comes before the active cell moves by keyboard or mouse (or by
// setActiveCell when asked), and before Tab or Enter in the last cell moves the focus on to the
// next control (newCol and newRow 0 then); a handler that sets `cancel` keeps the active cell
// where it is, and the focus in the grid.
// While a cellChanged or leaveCell handler runs (a message box, say), the user cannot move the
// active cell and no further leaveCell comes; a move the handler makes itself goes through
// without events. keyDown comes for every key pressed in the grid, editing or not; a handler
// that sets `handled` takes the key from the grid. Handlers must be connected directly (the
// default connection within one thread), since they answer through the bool references.
class SpreadGrid : public QWidget
{
    Q_OBJECT

public:
    // What Enter does besides ending an edit.
    enum class EnterAction
    {
        None,
        NextCell,
        Down
    };

    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    // Size. maxRows is the row count the windows set: 0 empties the grid, one more adds an
    // empty last row. dataRowCount is the last row holding any text (0 when none).
    [[nodiscard]] int maxRows() const;
    void setMaxRows(int rows);
    [[nodiscard]] int maxCols() const;
    void setMaxCols(int cols);
    [[nodiscard]] int dataRowCount() const;
    [[nodiscard]] int dataColCount() const;

    // Texts as stored: the program's are taken as given (no length or range check); a cell
    // being edited keeps its old text until the edit ends (editText has the typed one).
    [[nodiscard]] QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    // Fills a row from firstCol on, texts past the last column dropped.
    void setRowTexts(int row, const QStringList& texts, int firstCol = 1);
    void setColumnHeading(int col, const QString& heading) { setText(col, 0, heading); }
    // Many changes in one go: repainting waits for the matching endUpdate (see GridUpdate).
    void beginUpdate();
    void endUpdate();
    // Empties every cell's text and every row's key; rows, settings and colours stay.
    void clearAll();
    // Deletes rows: the rows below move up, their keys and heights with them, and empty rows
    // join at the end, so maxRows stays (the windows lower it themselves where they want).
    void deleteRows(int row, int count = 1);

    // A value of the caller's kept with each row (a stored record's key, say); it moves with
    // its row when rows are deleted.
    [[nodiscard]] QVariant rowKey(int row) const;
    void setRowKey(int row, const QVariant& key);
    [[nodiscard]] int findRowKey(const QVariant& key) const; // 0 when none

    // The active cell, the one with the cursor; 0, 0 when the grid has no cells.
    [[nodiscard]] int activeCol() const;
    [[nodiscard]] int activeRow() const;
    // Moves the active cell. An open edit is finished first (a change raises cellChanged).
    // With raiseEvents the move raises leaveCell like the user's and may be cancelled.
    // Returns whether the cell is now active.
    bool setActiveCell(int col, int row, bool raiseEvents = false);
    // The moves of Tab and Shift+Tab: along the row, then on to the next row. Raise leaveCell.
    bool moveToNextCell();
    bool moveToPreviousCell();

    // Edit mode: true opens the editor on the active cell with the cursor after its text (a
    // locked or static cell stays closed); false ends the edit, keeping what was typed.
    void setEditMode(bool editing);
    [[nodiscard]] bool isEditing() const;
    // The text in the open editor (stored form), empty when not editing.
    [[nodiscard]] QString editText() const;
    void setEditSelection(int start, int length);
    void setEnterAction(EnterAction action) { m_enterAction = action; }
    // A grid that only shows: no cell opens an editor (the column settings stay as made).
    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    [[nodiscard]] EnterAction enterAction() const { return m_enterAction; }

    // Column settings hold for every row, rows added later included; cell settings override
    // them for one cell.
    void setColumnType(int col, const CellType& type);
    [[nodiscard]] CellType columnType(int col) const;
    void setCellType(int col, int row, const CellType& type);
    [[nodiscard]] CellType cellType(int col, int row) const; // the one in force
    void setColumnLocked(int col, bool locked);
    void setCellLocked(int col, int row, bool locked);
    [[nodiscard]] bool isLocked(int col, int row) const;
    // Default: left, integer and float cells right; vertically centred unless given.
    void setColumnAlignment(int col, Qt::Alignment alignment);
    void setCellAlignment(int col, int row, Qt::Alignment alignment);
    [[nodiscard]] Qt::Alignment alignment(int col, int row) const;
    // An invalid colour means the grid's default (white cells, black text).
    void setColumnBackColor(int col, const QColor& color);
    void setColumnForeColor(int col, const QColor& color);
    void setCellBackColor(int col, int row, const QColor& color);
    void setCellForeColor(int col, int row, const QColor& color);
    // Every cell of the row, columns 1 to maxCols (the row header keeps its look).
    void setRowBackColor(int row, const QColor& color);
    void setRowForeColor(int row, const QColor& color);
    [[nodiscard]] QColor backColor(int col, int row) const;
    [[nodiscard]] QColor foreColor(int col, int row) const;

    // Combo cells hold the text of their chosen item; these read and choose by position
    // (0-based, -1 = none; choosing -1 empties the cell). Choosing from the program raises
    // no event.
    [[nodiscard]] int comboIndex(int col, int row) const;
    void setComboIndex(int col, int row, int index);

    // Geometry. Column 0 is the row-header column; -1 sets every data column (present and
    // later). Row 0 is the header row; -1 sets every data row (present and later).
    void setColumnWidth(int col, double chars);
    [[nodiscard]] double columnWidth(int col) const;
    // Width of the widest text of the column, heading included, in characters.
    [[nodiscard]] double maxTextColumnWidth(int col) const;
    // Each column as wide as its widest text plus one character, rounded down.
    void fitColumnWidths();
    // Sizes a column to the grid's width: at least minChars wide, and a share of the width the
    // grid has beyond all such columns' minimums, by weight (0: no share). Held whenever the grid
    // is resized, until setColumnWidth or fitColumnWidths sets widths of its own.
    void setColumnFill(int col, double minChars, double weight);
    void setRowHeight(int row, double points);
    [[nodiscard]] double rowHeight(int row) const;
    void setColumnHidden(int col, bool hidden);
    [[nodiscard]] bool isColumnHidden(int col) const;
    // Columns 1 to n stay in place when the grid scrolls sideways; 0 frees them.
    void setFrozenCols(int n);
    [[nodiscard]] int frozenCols() const { return m_frozenCols; }

    // Look.
    void setRowHeadersVisible(bool visible);
    [[nodiscard]] bool rowHeadersVisible() const;
    void setColumnHeadersVisible(bool visible);
    void setGridLines(bool visible);
    void setGridColor(const QColor& color);
    // Marks the active cell's whole row as selected (the person lists).
    void setRowSelection(bool rows);
    [[nodiscard]] bool rowSelection() const { return m_rowSelection; }

    // The inner views, for tests and special needs: the main view, and the view over it that
    // shows the frozen columns. Addresses there count from 0.
    [[nodiscard]] QTableView* view() const;
    [[nodiscard]] QTableView* frozenView() const;

Q_SIGNALS:
    // The focus came into the grid from another control of its window (or at first), not
    // when it moves between cells, into an editor and back, or returns from another window.
    void gotFocus();
    // Row 0 is a heading click, column 0 a row-header click.
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    void cellChanged(int col, int row);
    void leaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    // The user chose another item of a combo cell (before its cellChanged).
    void comboSelChanged(int col, int row, int index);
    // Qt key code (Qt::Key_Return, Qt::Key_Delete, ...) and modifiers.
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool& handled);
    // After the active cell has moved.
    void activeCellChanged(int col, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridDelegate;
    friend class GridSelectionModel;
    friend class GridView;

    [[nodiscard]] bool validCell(int col, int row) const;
    [[nodiscard]] QModelIndex cellIndex(int col, int row) const;
    [[nodiscard]] QModelIndex currentIndex() const;
    [[nodiscard]] double charWidth() const;
    [[nodiscard]] int cellPadding() const;
    [[nodiscard]] int pointsToPixels(double points) const;
    [[nodiscard]] double pixelsToPoints(int pixels) const;
    [[nodiscard]] int frozenWidth() const;
    void layoutFrozen();
    void applyColumnFill();
    void resizeEvent(QResizeEvent* event) override;
    void syncFrozenColumns();
    void ensureActiveCell();
    void cancelEdit() { finishEdit(false); }
    bool moveTo(int row, int column);
    // The cell Tab (or Shift+Tab) moves to; invalid past the last (first) cell.
    [[nodiscard]] QModelIndex nextCell(bool forward) const;
    bool stepCell(bool forward);
    // The focus goes on to the next (previous) control of the window, after a leaveCell that
    // may keep it; false when it stays.
    bool leaveGrid(bool forward);
    // Tab's move: to the next (previous) cell, or past the last (first) one out of the grid.
    void tabOn(bool forward);
    void enterPressed();
    void onFocusChanged(QWidget* old, QWidget* now);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onViewClicked(const QModelIndex& index);
    void onViewDoubleClicked(const QModelIndex& index);
    void headerMouse(QHeaderView* header, QEvent* event);
    void paintCorner();

    // Called by the selection model before the active cell moves; false keeps it.
    bool allowMove(const QModelIndex& from, const QModelIndex& to);
    // Called by the views for every edit request; opens the editor in the view showing the cell.
    bool requestEdit(GridView* from, const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
                     QEvent* event, bool popup = false);
    // Called by the views for keys they receive; true when the grid took the key.
    bool viewKeyPress(QKeyEvent* event);
    // Called by the delegate for keys in an open editor; true when the grid took the key.
    bool editorKeyPress(QWidget* editor, QKeyEvent* event);
    void editorCreated(QWidget* editor, const QModelIndex& index);
    // Closes the open editor; with commit, stores its text when changed and raises cellChanged.
    void finishEdit(bool commit);
    void storeUserText(int row, int column, const QString& text);

    SpreadGridModel* m_model = nullptr;
    GridStyle* m_style = nullptr;
    GridView* m_view = nullptr;
    GridView* m_frozen = nullptr;
    GridSelectionModel* m_selection = nullptr;
    GridDelegate* m_delegate = nullptr;
    QAbstractButton* m_corner = nullptr;

    struct Fill
    {
        double minChars = 0;
        double weight = 0;
    };
    QMap<int, Fill> m_fill; // by column, from 1
    bool m_filling = false;
    int m_frozenCols = 0;
    int m_updateDepth = 0;
    EnterAction m_enterAction = EnterAction::NextCell;
    bool m_rowSelection = false;
    bool m_editable = true;

    QPointer<QWidget> m_editor;
    QPointer<GridView> m_editorView;
    QPersistentModelIndex m_editIndex;
    bool m_finishing = false;

    bool m_inHandler = false;
    bool m_silentMove = false;
    bool m_codeMove = false;
    bool m_focusWithin = false;
    bool m_syncingScroll = false;
    bool m_syncingRows = false;
    QKeyEvent* m_reportedKey = nullptr; // a key already raised as keyDown, on its way to an editor

    QPoint m_headerPressPos;
};

} // namespace zcps::grid
