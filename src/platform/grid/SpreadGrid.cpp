/*
 * Presents a spreadsheet as two table views over one model, selection model and delegate: the main
 * view holds the columns, and a second view laid over it repeats the leftmost frozen ones. Public
 * calls count columns and rows from 1, use 0 for headings, and are shifted to the model's 0-based
 * indexes here. Cursor moves go through the shared selection model, and allowMove settles an open
 * edit and raises leaveCell before it lets one pass. An edit runs from requestEdit to
 * editorCreated and ends in finishEdit, which stores the text and raises cellChanged. Scoped flags
 * such as m_silentMove, m_codeMove and m_inHandler tell these paths who started a move and whether
 * a signal handler is still running.
 */
#include "grid/SpreadGrid.h"

#include "grid/GridDelegate.h"
#include "grid/GridSelectionModel.h"
#include "grid/GridStyle.h"
#include "grid/GridTextEdit.h"
#include "grid/GridView.h"
#include "grid/SpreadGridModel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

namespace zcps::grid {

// Builds the objects in the order they depend on each other, then wires both views alike. The
// default sizes come last, because converting them to pixels reads the main view's font and style,
// and setting them lays out the frozen view.
SpreadGrid::SpreadGrid(QWidget* parent) : QWidget(parent)
{
    m_view = new GridView(this, false, this);
    // Being a child of the main view, the frozen view moves with it, is clipped by it and is
    // deleted with it.
    m_frozen = new GridView(this, true, m_view);
    m_style = new GridStyle;
    // QWidget::setStyle does not take ownership, so the grid is made the owner of the style that
    // both views share.
    m_style->setParent(this);
    m_model = new SpreadGridModel(this);
    m_selection = new GridSelectionModel(m_model, this);
    m_delegate = new GridDelegate(this, m_model);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout holds just the main view; layoutFrozen positions the frozen one by hand.
    layout->addWidget(m_view);

    for (GridView* v : {m_view, m_frozen}) {
        v->setStyle(m_style);
        v->setModel(m_model);
        v->setSelectionModel(m_selection);
        v->setItemDelegate(m_delegate);
        v->horizontalHeader()->viewport()->installEventFilter(this);
        connect(v, &QAbstractItemView::clicked, this, &SpreadGrid::onViewClicked);
        connect(v, &QAbstractItemView::doubleClicked, this, &SpreadGrid::onViewDoubleClicked);
    }
    m_view->verticalHeader()->viewport()->installEventFilter(this);
    // The viewport and the frozen view are siblings, so their stacking decides which one covers
    // the other.
    m_view->viewport()->stackUnder(m_frozen);
    m_frozen->hide();
    // QTableView offers no accessor for its corner button. Searching direct children keeps out the
    // frozen view's own corner button, which sits one level deeper.
    m_corner = m_view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);

    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &SpreadGrid::onCurrentChanged);

    // The frozen view follows the main view's rows, scrolling and frozen column widths.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Setting the frozen bar emits its valueChanged in turn; the flag stops that handler from
        // writing back to the main bar.
        const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
        m_frozen->verticalScrollBar()->setValue(value);
    });
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncingScroll && !m_frozen->isHidden())
            m_view->verticalScrollBar()->setValue(value);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        // While setRowHeight(-1) changes the default on both headers, the rows need not be copied
        // one by one.
        if (!m_syncingRows)
            m_frozen->verticalHeader()->resizeSection(row, size);
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < m_frozenCols) {
            m_frozen->horizontalHeader()->resizeSection(col, size);
            layoutFrozen();
        }
    });
    // Dragging a frozen heading resizes the main column, whose handler sets the frozen column
    // again. The exchange ends there, since QHeaderView emits nothing when a section already has
    // the requested size.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < m_frozenCols)
            m_view->setColumnWidth(col, size);
    });

    setColumnWidth(-1, 9);
    setRowHeight(-1, 15);
}

// The focus signal is cut first, because destroying the views can move the focus and
// onFocusChanged must not run on a grid that is being taken apart.
SpreadGrid::~SpreadGrid()
{
    // The views go first: they hold the model, the delegate and the style.
    disconnect(qApp, nullptr, this, nullptr);
    delete m_view;
}

// ---------------------------------------------------------------- addresses and units

bool SpreadGrid::validCell(int col, int row) const
{
    return row >= 1 && row <= m_model->rowCount() && col >= 1 && col <= m_model->columnCount();
}

// Swaps the order as well as the base: column 3, row 1 becomes index(0, 2). Headings, numbered 0,
// and anything past the end give an invalid index.
QModelIndex SpreadGrid::cellIndex(int col, int row) const
{
    return validCell(col, row) ? m_model->index(row - 1, col - 1) : QModelIndex();
}

QModelIndex SpreadGrid::currentIndex() const
{
    return m_selection->currentIndex();
}

double SpreadGrid::charWidth() const
{
    // Widths are counted in digits of the view's font. The lower bound of 1 keeps the divisions in
    // columnWidth and maxTextColumnWidth from dividing by zero.
    return std::max(1.0, QFontMetricsF(m_view->font()).horizontalAdvance(QLatin1Char('0')));
}

int SpreadGrid::cellPadding() const
{
    return 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
}

int SpreadGrid::pointsToPixels(double points) const
{
    // A point is 1/72 inch, so at 96 dpi 15 points become 15 * 96 / 72 = 20 pixels. Rounding means
    // a height may not read back exactly: 10 points give 13 pixels, which read back as 9.75.
    return std::max(0, int(std::lround(points * m_view->logicalDpiY() / 72.0)));
}

double SpreadGrid::pixelsToPoints(int pixels) const
{
    return pixels * 72.0 / m_view->logicalDpiY();
}

// ---------------------------------------------------------------- size and texts

int SpreadGrid::maxRows() const
{
    return m_model->rowCount();
}

void SpreadGrid::setMaxRows(int rows)
{
    // The edit ends before the rows change, as its cell may be among those cut off.
    cancelEdit();
    m_model->setRowCount(rows);
    ensureActiveCell();
}

int SpreadGrid::maxCols() const
{
    return m_model->columnCount();
}

void SpreadGrid::setMaxCols(int cols)
{
    cancelEdit();
    m_model->setColumnCount(cols);
    // The frozen count must be cut before the two calls below use it: with 3 frozen columns and a
    // new total of 2, it becomes 2.
    m_frozenCols = std::min(m_frozenCols, m_model->columnCount());
    syncFrozenColumns();
    layoutFrozen();
    ensureActiveCell();
}

int SpreadGrid::dataRowCount() const
{
    return m_model->lastDataRow() + 1;
}

int SpreadGrid::dataColCount() const
{
    return m_model->lastDataColumn() + 1;
}

// The corner is tested first because it matches both the heading case (row 0) and the row label
// case (column 0).
QString SpreadGrid::text(int col, int row) const
{
    if (row == 0 && col == 0)
        return m_model->cornerText();
    if (row == 0)
        return m_model->heading(col - 1);
    if (col == 0)
        return m_model->rowLabel(row - 1);
    return m_model->text(row - 1, col - 1);
}

void SpreadGrid::setText(int col, int row, const QString& text)
{
    if (row == 0 && col == 0) {
        m_model->setCornerText(text);
        // The corner is a button outside the model's cells, so a model change does not repaint it.
        if (m_corner)
            m_corner->update();
    } else if (row == 0) {
        m_model->setHeading(col - 1, text);
    } else if (col == 0) {
        m_model->setRowLabel(row - 1, text);
    } else {
        m_model->setText(row - 1, col - 1, text);
    }
}

void SpreadGrid::setRowTexts(int row, const QStringList& texts, int firstCol)
{
    m_model->setRowTexts(row - 1, firstCol - 1, texts);
}

// Calls nest: only the outermost one starts the bulk change and stops painting, and only the
// matching last endUpdate undoes both. Disabling updates on the main view covers the frozen view
// too, as its child.
void SpreadGrid::beginUpdate()
{
    if (m_updateDepth++ > 0)
        return;
    m_model->beginBulk();
    m_view->setUpdatesEnabled(false);
}

void SpreadGrid::endUpdate()
{
    // A call without a matching beginUpdate finds the depth at 0 and does nothing, so the counter
    // cannot go negative.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    m_model->endBulk();
    m_view->setUpdatesEnabled(true);
    ensureActiveCell();
}

void SpreadGrid::clearAll()
{
    cancelEdit();
    m_model->clearTexts();
}

void SpreadGrid::deleteRows(int row, int count)
{
    if (row < 1 || row > maxRows() || count < 1)
        return;
    cancelEdit();
    // Row and column are copied as plain numbers before the deletion, since the index itself may
    // be shifted or lost by it.
    const QModelIndex active = currentIndex();
    const int activeRow = active.row();
    const int activeColumn = active.column();
    m_model->deleteRows(row - 1, count);
    // The cursor stays on the same row number, which now shows the row that moved up.
    if (active.isValid()) {
        const QScopedValueRollback<bool> silent(m_silentMove, true);
        // The row is capped to the new last one: with 5 rows and the cursor on index 4, deleting
        // two rows leaves 3, and the cursor goes to index 2. The move is silent, so allowMove
        // raises no leaveCell for it.
        m_selection->setCurrentIndex(m_model->index(std::min(activeRow, maxRows() - 1), activeColumn),
                                     QItemSelectionModel::NoUpdate);
    }
    ensureActiveCell();
}

QVariant SpreadGrid::rowKey(int row) const
{
    return m_model->rowKey(row - 1);
}

void SpreadGrid::setRowKey(int row, const QVariant& key)
{
    m_model->setRowKey(row - 1, key);
}

// Searches from the top, so of several rows with equal keys the first is returned. The result
// counts from 1, which leaves 0 free to mean not found.
int SpreadGrid::findRowKey(const QVariant& key) const
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->rowKey(r) == key)
            return r + 1;
    return 0;
}

// ---------------------------------------------------------------- active cell

int SpreadGrid::activeCol() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() + 1 : 0;
}

int SpreadGrid::activeRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

// With raiseEvents the move may be refused by a leaveCell handler; m_codeMove marks it as the
// program's own, so that it passes even inside a handler. Without it, allowMove returns at once
// and would leave an open edit alone, so the edit is committed here first. The result is read back
// from the cursor, which may have stayed put or been moved elsewhere.
bool SpreadGrid::setActiveCell(int col, int row, bool raiseEvents)
{
    const QModelIndex target = cellIndex(col, row);
    if (!target.isValid())
        return false;
    if (raiseEvents) {
        const QScopedValueRollback<bool> code(m_codeMove, true);
        m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        finishEdit(true);
        const QScopedValueRollback<bool> silent(m_silentMove, true);
        m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    return activeCol() == col && activeRow() == row;
}

bool SpreadGrid::moveToNextCell()
{
    // Committing first stores the edit even when there is no further cell to go to. Unlike Tab,
    // this call then returns false and leaves the focus where it is.
    finishEdit(true);
    return stepCell(true);
}

bool SpreadGrid::moveToPreviousCell()
{
    finishEdit(true);
    return stepCell(false);
}

// Gives the grid a cursor when it has cells but no current one, for example after the first rows
// are added. It takes the first visible column of the first row, or column 0 if all are hidden,
// and moves silently because no cell is being left.
void SpreadGrid::ensureActiveCell()
{
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    if (currentIndex().isValid() || rows == 0 || cols == 0)
        return;
    int c = 0;
    while (c < cols && m_view->isColumnHidden(c))
        ++c;
    const QScopedValueRollback<bool> silent(m_silentMove, true);
    m_selection->setCurrentIndex(m_model->index(0, c < cols ? c : 0), QItemSelectionModel::NoUpdate);
}

// Takes 0-based numbers. Asking for the move is not enough, since it can be refused, so the cursor
// is compared with the target afterwards.
bool SpreadGrid::moveTo(int row, int column)
{
    const QModelIndex target = m_model->index(row, column);
    m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    const QModelIndex now = currentIndex();
    return now.row() == row && now.column() == column;
}

// Walks in reading order and wraps at row ends, skipping hidden columns. In a grid of 3 columns
// and 2 rows, forward from row 0, column 2 gives row 1, column 0; forward from row 1, column 2
// runs out of rows and gives an invalid index. Running out of rows also ends the loop when all
// columns are hidden.
QModelIndex SpreadGrid::nextCell(bool forward) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    int r = current.row();
    int c = current.column();
    do {
        c += forward ? 1 : -1;
        if (c >= cols) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols - 1;
            --r;
        }
        if (r < 0 || r >= rows)
            return {};
    } while (m_view->isColumnHidden(c));
    return m_model->index(r, c);
}

bool SpreadGrid::stepCell(bool forward)
{
    const QModelIndex next = nextCell(forward);
    return next.isValid() && moveTo(next.row(), next.column());
}

bool SpreadGrid::leaveGrid(bool forward)
{
    // The cursor leaves its cell for no other: a handler may keep it there all the same.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // While a handler runs the focus stays, just as a user's cell move is refused in
        // allowMove.
        if (m_inHandler)
            return false;
        bool cancel = false;
        {
            const QScopedValueRollback<bool> handler(m_inHandler, true);
            // The target 0, 0 tells the handler that no other cell is being entered.
            Q_EMIT leaveCell(current.column() + 1, current.row() + 1, 0, 0, cancel);
        }
        if (cancel)
            return false;
    }
    return focusNextPrevChild(forward);
}

void SpreadGrid::tabOn(bool forward)
{
    // Past the last (first) cell the focus goes on to the next (previous) control.
    const QModelIndex next = nextCell(forward);
    if (next.isValid())
        moveTo(next.row(), next.column());
    else
        leaveGrid(forward);
}

void SpreadGrid::enterPressed()
{
    switch (m_enterAction) {
    case EnterAction::None:
        break;
    case EnterAction::NextCell:
        tabOn(true); // as Tab
        break;
    case EnterAction::Down: {
        // On the last row the cursor stays where it is; unlike NextCell, this action does not pass
        // the focus on to another control.
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.row() + 1 < m_model->rowCount())
            moveTo(current.row() + 1, current.column());
        break;
    }
    }
}

// Decides whether the cursor may go from one cell to another. Silent moves, moves without a valid
// start or target and moves to the same cell pass without signals. Otherwise the open edit is
// committed, leaveCell is raised, and the move passes if the handler did not cancel it and nothing
// shifted in the meantime.
bool SpreadGrid::allowMove(const QModelIndex& from, const QModelIndex& to)
{
    if (m_silentMove || !from.isValid() || !to.isValid() || from == to)
        return true;
    // No second leave-cell while a handler runs: the program's own moves pass quietly, the
    // user's wait until it has returned.
    if (m_inHandler)
        return m_codeMove;
    const int toRow = to.row();
    const int toColumn = to.column();
    // Both signals run program code that may delete rows or move the cursor. Persistent indexes
    // follow such changes: if a row above the target is removed, target.row() no longer equals
    // toRow and the move is dropped rather than landing on a different row.
    const QPersistentModelIndex origin(from);
    const QPersistentModelIndex target(to);
    auto unchanged = [&] {
        return origin.isValid() && target.isValid() && target.row() == toRow && target.column() == toColumn &&
               currentIndex() == origin;
    };
    finishEdit(true); // cellChanged comes before leaveCell
    if (!unchanged())
        return false;
    bool cancel = false;
    {
        const QScopedValueRollback<bool> handler(m_inHandler, true);
        Q_EMIT leaveCell(origin.column() + 1, origin.row() + 1, toColumn + 1, toRow + 1, cancel);
    }
    // Checked a second time because the leaveCell handler may have moved the cursor itself.
    return !cancel && unchanged();
}

// ---------------------------------------------------------------- editing

void SpreadGrid::setEditMode(bool editing)
{
    if (!editing) {
        finishEdit(true);
        return;
    }
    const QModelIndex current = currentIndex();
    // AllEditTriggers stands for a request by the program: it passes the trigger filter in
    // requestEdit, but the cell must still be editable.
    if (current.isValid())
        requestEdit(m_view, current, QAbstractItemView::AllEditTriggers, nullptr);
}

void SpreadGrid::setEditable(bool editable)
{
    if (!editable)
        cancelEdit();
    m_editable = editable;
}

bool SpreadGrid::isEditing() const
{
    return !m_editor.isNull();
}

QString SpreadGrid::editText() const
{
    return m_editor ? m_delegate->editorText(m_editor) : QString();
}

void SpreadGrid::setEditSelection(int start, int length)
{
    if (m_editor)
        m_delegate->setEditSelection(m_editor, start, length);
}

// Single way into an edit for keys, double clicks and program calls. With an editor already open,
// a request for the same cell just refocuses it, and one for another cell is refused. A new editor
// needs the cell to be the current one and the model to allow editing. True means that an editor
// is open on the cell.
bool SpreadGrid::requestEdit(GridView* from, const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
                             QEvent* event, bool popup)
{
    using View = QAbstractItemView;
    if (!m_editable)
        return false;
    if (trigger != View::AllEditTriggers && trigger != View::DoubleClicked &&
        trigger != View::EditKeyPressed && trigger != View::AnyKeyPressed)
        return from->openEditor(index, trigger, event); // the view's checks on presses and moves
    if (!index.isValid())
        return false;
    if (m_editor) {
        if (m_editIndex != index)
            return false;
        m_editor->setFocus(Qt::OtherFocusReason);
        // The key reached the view although an editor is open; handing it over keeps the typed
        // character from being lost.
        if (event && event->type() == QEvent::KeyPress)
            QCoreApplication::sendEvent(m_editor, event);
        return true;
    }
    if (index != currentIndex() || !m_model->isEditable(index.row(), index.column()))
        return false;
    // The view that passed the request does not matter. The frozen view covers these columns, so
    // an editor opened in the main view would lie beneath it.
    GridView* target = index.column() < m_frozenCols ? m_frozen : m_view;
    if (!target->openEditor(index, trigger, event) || !m_editor)
        return false;
    if (trigger != View::AnyKeyPressed)
        m_delegate->placeCursorAtEnd(m_editor);
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data());
        combo && (popup || trigger == View::DoubleClicked || trigger == View::EditKeyPressed)) {
        // After the click that opened it has ended, or the list would close at once.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    }
    return true;
}

void SpreadGrid::editorCreated(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    // An item view parents its editors to its viewport, so the view itself is two levels up.
    m_editorView = qobject_cast<GridView*>(editor->parentWidget()->parentWidget());
    m_editIndex = index;
}

// Closes the open editor and, if commit is set, stores its text. The text is read while the editor
// still exists, the editor is dropped next, and the model is written last, so handlers of the
// resulting signals find no edit in progress.
void SpreadGrid::finishEdit(bool commit)
{
    if (!m_editor || m_finishing)
        return;
    QWidget* editor = m_editor;
    const QPersistentModelIndex index = m_editIndex;
    std::optional<QString> value;
    {
        // Moving the focus and dropping the editor can lead back into this method; the flag makes
        // such a nested call return at once.
        const QScopedValueRollback<bool> finishing(m_finishing, true);
        if (commit)
            value = m_delegate->editorValue(editor);
        // Hand the focus to the grid first: a focused editor that is hidden passes the focus on.
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            m_view->setFocus(Qt::OtherFocusReason);
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
        if (m_editorView)
            m_editorView->dropEditor(editor);
    }
    // The cell may have been removed while it was edited; the persistent index is then invalid and
    // the text is discarded.
    if (value && index.isValid())
        storeUserText(index.row(), index.column(), *value);
}

// Stores text entered by the user and raises the change signals, comboSelChanged before
// cellChanged. Text equal to the old one raises nothing, so opening and closing a cell is not a
// change. Texts set by the program through setText do not come this way.
void SpreadGrid::storeUserText(int row, int column, const QString& text)
{
    if (m_model->text(row, column) == text)
        return;
    m_model->setText(row, column, text);
    const CellType& type = m_model->cellType(row, column);
    // The kind and the item number are copied before any signal, because a handler may change the
    // cell's type and make the reference stale. The item is -1 if the text is not in the list.
    const bool combo = type.kind == CellKind::Combo;
    const int item = int(type.items.indexOf(text));
    const QScopedValueRollback<bool> handler(m_inHandler, true);
    if (combo)
        Q_EMIT comboSelChanged(column + 1, row + 1, item);
    Q_EMIT cellChanged(column + 1, row + 1);
}

// ---------------------------------------------------------------- keys

bool SpreadGrid::viewKeyPress(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    if (m_editor && focus && (focus == m_editor || m_editor->isAncestorOf(focus)))
        return false; // passed up by the editor, which has raised it already
    bool handled = false;
    // The program sees the key before the grid acts on it, and a handled key goes no further.
    Q_EMIT keyDown(event->key(), event->modifiers(), handled);
    if (handled) {
        event->accept();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Keys of the numeric keypad carry their own modifier, so it is ignored here; otherwise its
    // Enter would not count as plain.
    const bool plain = !(modifiers & ~Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // Going back arrives either as Backtab or as Tab with Shift, so both are tested.
        tabOn(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        event->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain)
            enterPressed();
        event->accept();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        // As in a spreadsheet: the cell opens emptied.
        const QModelIndex current = currentIndex();
        // Combo cells are left as they are. For others only the editor is emptied, not the model,
        // so Escape still brings the old text back.
        if (plain && current.isValid() &&
            m_model->cellType(current.row(), current.column()).kind != CellKind::Combo &&
            requestEdit(m_view, current, QAbstractItemView::EditKeyPressed, nullptr))
            m_delegate->clearEditor(m_editor);
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

// Handles keys typed into the open editor; true means that the editor must not process the key.
// The program's keyDown comes first, unless this same event is the one already noted in
// m_reportedKey, which would otherwise be raised twice.
bool SpreadGrid::editorKeyPress(QWidget* editor, QKeyEvent* event)
{
    if (event != m_reportedKey) {
        bool handled = false;
        Q_EMIT keyDown(event->key(), event->modifiers(), handled);
        if (handled) {
            event->accept();
            return true;
        }
        // The handler may have closed this editor or opened another one. The pointer is therefore
        // compared, not used, and the key is dropped.
        if (m_editor != editor)
            return true; // the handler ended the edit
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool plain = !(modifiers & ~Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // The commit cannot be left to the move: at the last cell tabOn calls leaveGrid, which
        // does not end an edit.
        finishEdit(true);
        tabOn(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            finishEdit(true);
            enterPressed();
        } else if (auto* memo = qobject_cast<GridTextEdit*>(editor);
                   memo && (modifiers & Qt::ControlModifier)) {
            memo->insertPlainText(QStringLiteral("\n"));
        }
        return true;
    case Qt::Key_Escape:
        finishEdit(false);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- settings

void SpreadGrid::setColumnType(int col, const CellType& type)
{
    // The open editor was made for the old type, so it must go before the type changes.
    if (m_editor && m_editIndex.column() == col - 1)
        cancelEdit();
    m_model->setColumnType(col - 1, type);
}

CellType SpreadGrid::columnType(int col) const
{
    return m_model->columnType(col - 1);
}

void SpreadGrid::setCellType(int col, int row, const CellType& type)
{
    if (m_editor && m_editIndex == cellIndex(col, row))
        cancelEdit();
    m_model->setCellType(row - 1, col - 1, type);
}

CellType SpreadGrid::cellType(int col, int row) const
{
    return m_model->cellType(row - 1, col - 1);
}

void SpreadGrid::setColumnLocked(int col, bool locked)
{
    m_model->setColumnLocked(col - 1, locked);
}

void SpreadGrid::setCellLocked(int col, int row, bool locked)
{
    m_model->setCellLocked(row - 1, col - 1, locked);
}

bool SpreadGrid::isLocked(int col, int row) const
{
    return m_model->isLocked(row - 1, col - 1);
}

void SpreadGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(col - 1, alignment);
}

void SpreadGrid::setCellAlignment(int col, int row, Qt::Alignment alignment)
{
    m_model->setCellAlignment(row - 1, col - 1, alignment);
}

Qt::Alignment SpreadGrid::alignment(int col, int row) const
{
    return m_model->alignment(row - 1, col - 1);
}

void SpreadGrid::setColumnBackColor(int col, const QColor& color)
{
    m_model->setColumnBackColor(col - 1, color);
}

void SpreadGrid::setColumnForeColor(int col, const QColor& color)
{
    m_model->setColumnForeColor(col - 1, color);
}

void SpreadGrid::setCellBackColor(int col, int row, const QColor& color)
{
    m_model->setCellBackColor(row - 1, col - 1, color);
}

void SpreadGrid::setCellForeColor(int col, int row, const QColor& color)
{
    m_model->setCellForeColor(row - 1, col - 1, color);
}

void SpreadGrid::setRowBackColor(int row, const QColor& color)
{
    // The colour is written cell by cell, so columns added later do not get it. The bulk pair
    // groups the writes into one change.
    m_model->beginBulk();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setCellBackColor(row - 1, c, color);
    m_model->endBulk();
}

void SpreadGrid::setRowForeColor(int row, const QColor& color)
{
    m_model->beginBulk();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setCellForeColor(row - 1, c, color);
    m_model->endBulk();
}

QColor SpreadGrid::backColor(int col, int row) const
{
    return m_model->backColor(row - 1, col - 1);
}

QColor SpreadGrid::foreColor(int col, int row) const
{
    return m_model->foreColor(row - 1, col - 1);
}

int SpreadGrid::comboIndex(int col, int row) const
{
    const CellType& type = m_model->cellType(row - 1, col - 1);
    // The number is found from the cell's text: -1 if the text is not among the items or the cell
    // is no combo, and the first match if an item occurs twice.
    return type.kind == CellKind::Combo ? int(type.items.indexOf(m_model->text(row - 1, col - 1))) : -1;
}

void SpreadGrid::setComboIndex(int col, int row, int index)
{
    const QStringList items = m_model->cellType(row - 1, col - 1).items;
    // An index outside the list, such as -1, empties the cell.
    m_model->setText(row - 1, col - 1, index >= 0 && index < items.size() ? items[index] : QString());
}

// ---------------------------------------------------------------- geometry

void SpreadGrid::setColumnFill(int col, double minChars, double weight)
{
    if (col < 1)
        return;
    // A column beyond the current count is remembered all the same; applyColumnFill skips it while
    // it does not exist.
    m_fill.insert(col, Fill{std::max(minChars, 0.0), std::max(weight, 0.0)});
    applyColumnFill();
}

// Gives each fill column its minimum width and shares the remaining room by weight. With minima of
// 50 and 100 pixels, weights 1 and 3, another column of 60 and room for 411, 210 are used and 411
// - 210 - 1 = 200 are spare, so the widths become 100 and 250. If the room is too small, spare is
// 0 and the minima stand.
void SpreadGrid::applyColumnFill()
{
    if (m_fill.isEmpty() || m_filling)
        return;
    const QScopedValueRollback<bool> filling(m_filling, true);
    QMap<int, int> widths;
    int used = 0;
    double weights = 0;
    for (auto it = m_fill.cbegin(); it != m_fill.cend(); ++it) {
        if (it.key() > maxCols() || isColumnHidden(it.key()))
            continue;
        const int pixels = int(std::ceil(it->minChars * charWidth())) + cellPadding();
        widths.insert(it.key(), pixels);
        used += pixels;
        weights += it->weight;
    }
    // The columns without a fill keep their widths and take their room first.
    for (int c = 1; c <= maxCols(); ++c)
        if (!widths.contains(c) && !isColumnHidden(c))
            used += m_view->columnWidth(c - 1);
    // Room for a vertical scroll bar is kept, so rows that come later do not push the last
    // column out of sight.
    const int headerWidth = rowHeadersVisible() ? m_view->verticalHeader()->width() : 0;
    const int room = m_view->contentsRect().width() - headerWidth -
                     m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const int spare = std::max(0, room - used - 1);
    if (weights > 0) {
        // Each share is cut to whole pixels, so rounding cannot push the total beyond the spare
        // room.
        for (auto it = widths.begin(); it != widths.end(); ++it)
            it.value() += int(spare * m_fill.value(it.key()).weight / weights);
    }
    // Sets the widths on the view directly: the grid's own setColumnWidth would clear the fills
    // being applied.
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        m_view->setColumnWidth(it.key() - 1, it.value());
}

void SpreadGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyColumnFill();
}

void SpreadGrid::setColumnWidth(int col, double chars)
{
    // A width set by hand ends column filling for all columns, or the next resize would overwrite
    // it. The row header, column 0, takes no part in the filling.
    if (col != 0)
        m_fill.clear();
    // With digits 8 pixels wide and a padding of 6, 9 characters give 9 * 8 + 6 = 78 pixels;
    // columnWidth reverses this as (78 - 6) / 8 = 9.
    const int pixels = int(std::lround(std::max(chars, 0.0) * charWidth())) + cellPadding();
    if (col == -1) {
        m_view->horizontalHeader()->setDefaultSectionSize(pixels);
        m_frozen->horizontalHeader()->setDefaultSectionSize(pixels);
        layoutFrozen();
    } else if (col == 0) {
        m_view->verticalHeader()->setFixedWidth(pixels);
    } else if (col >= 1 && col <= maxCols()) {
        m_view->setColumnWidth(col - 1, pixels);
    }
}

double SpreadGrid::columnWidth(int col) const
{
    int pixels = 0;
    if (col == -1)
        pixels = m_view->horizontalHeader()->defaultSectionSize();
    else if (col == 0)
        pixels = m_view->verticalHeader()->width();
    else if (col >= 1 && col <= maxCols())
        pixels = m_view->columnWidth(col - 1);
    return std::max(0, pixels - cellPadding()) / charWidth();
}

// Returns the width of the widest line among the column's heading and cells, counted in digit
// widths and without padding. A text with line breaks counts as several lines. An unknown column
// gives 0.
double SpreadGrid::maxTextColumnWidth(int col) const
{
    if (col < 1 || col > maxCols())
        return 0;
    // The two-character breaks come first, so a CR LF pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n\r|\n|\r"));
    const QFontMetricsF metrics(m_view->font());
    // Measuring every text of a long column is slow. A line's width is estimated from its
    // characters' advances first; only lines whose estimate comes within a character of the widest
    // estimate are measured, since shaping and kerning move a width by far less than that.
    QHash<QChar, qreal> advances;
    const auto estimate = [&](const QString& line) {
        qreal w = 0;
        for (const QChar c : line) {
            auto it = advances.constFind(c);
            if (it == advances.constEnd())
                it = advances.insert(c, metrics.horizontalAdvance(c));
            w += *it;
        }
        return w;
    };
    std::vector<std::pair<qreal, QString>> lines;
    lines.reserve(m_model->rowCount() + 1);
    qreal widestEstimate = 0;
    const auto add = [&](const QString& text) {
        const auto addLine = [&](const QString& line) {
            const qreal e = estimate(line);
            widestEstimate = std::max(widestEstimate, e);
            lines.emplace_back(e, line);
        };
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            addLine(text);
        else
            for (const QString& line : text.split(lineBreak))
                addLine(line);
    };
    add(m_model->heading(col - 1));
    for (int r = 0; r < m_model->rowCount(); ++r)
        add(m_model->text(r, col - 1));
    // Lines of one estimate differ by kerning at most: one of them is measured.
    const qreal threshold = widestEstimate - charWidth();
    QSet<qint64> measured;
    qreal width = 0;
    for (const auto& [e, line] : lines) {
        // Estimates are compared in steps of 1/64 pixel, so 50.25 becomes 3216; whole numbers
        // avoid exact comparison of floating-point sums.
        const qint64 key = qRound64(e * 64);
        if (e < threshold || measured.contains(key))
            continue;
        measured.insert(key);
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return width / charWidth();
}

void SpreadGrid::fitColumnWidths()
{
    // Rounds down and adds one, so there is always some slack: 7.3 gives 8, and so does exactly 7.
    // Going through setColumnWidth also drops any column fills.
    for (int c = 1; c <= maxCols(); ++c)
        setColumnWidth(c, std::floor(maxTextColumnWidth(c)) + 1);
}

void SpreadGrid::setRowHeight(int row, double points)
{
    const int pixels = pointsToPixels(points);
    if (row == -1) {
        const QScopedValueRollback<bool> syncing(m_syncingRows, true);
        m_view->verticalHeader()->setDefaultSectionSize(pixels);
        m_frozen->verticalHeader()->setDefaultSectionSize(pixels);
    } else if (row == 0) {
        m_view->horizontalHeader()->setFixedHeight(pixels);
        m_frozen->horizontalHeader()->setFixedHeight(pixels);
        layoutFrozen();
    } else if (row >= 1 && row <= maxRows()) {
        // Set on the main view alone; its sectionResized handler copies the height to the frozen
        // view.
        m_view->setRowHeight(row - 1, pixels);
    }
}

double SpreadGrid::rowHeight(int row) const
{
    if (row == -1)
        return pixelsToPoints(m_view->verticalHeader()->defaultSectionSize());
    if (row == 0)
        return pixelsToPoints(m_view->horizontalHeader()->height());
    if (row >= 1 && row <= maxRows())
        return pixelsToPoints(m_view->rowHeight(row - 1));
    return 0;
}

void SpreadGrid::setColumnHidden(int col, bool hidden)
{
    if (col < 1 || col > maxCols())
        return;
    m_view->setColumnHidden(col - 1, hidden);
    // The main view holds the hidden state; the frozen view takes it over here, and its total
    // width changes with it.
    syncFrozenColumns();
    layoutFrozen();
}

bool SpreadGrid::isColumnHidden(int col) const
{
    return col >= 1 && col <= maxCols() && m_view->isColumnHidden(col - 1);
}

void SpreadGrid::setFrozenCols(int n)
{
    // The count includes hidden columns: with 3 frozen and one of them hidden, two are shown.
    n = std::clamp(n, 0, maxCols());
    if (n == m_frozenCols)
        return;
    finishEdit(true); // its editor may sit in the other view
    m_frozenCols = n;
    syncFrozenColumns();
    layoutFrozen();
}

int SpreadGrid::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < std::min(m_frozenCols, m_model->columnCount()); ++c)
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    return width;
}

// The frozen view has the same model and hence the same columns, so those that are not frozen or
// are hidden in the main view must be hidden there.
void SpreadGrid::syncFrozenColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool shown = c < m_frozenCols && !m_view->isColumnHidden(c);
        // Showing a column in the frozen view gives it the default width there, which its resize
        // handler hands on to the main view: take the width first.
        const int width = m_view->columnWidth(c);
        m_frozen->setColumnHidden(c, !shown);
        if (shown)
            m_frozen->setColumnWidth(c, width);
    }
}

// Places the frozen view in the main view's coordinates. It starts above the cells by the header's
// height so that the headings line up: with the cells at y = 24 and a header of 24, it starts at
// 0. Its width is limited to the visible cell area. Anything that changes the headers, the frozen
// widths or the frozen count has to call this again.
void SpreadGrid::layoutFrozen()
{
    if (!m_view || !m_frozen || !m_model)
        return;
    if (m_frozenCols == 0 || m_model->columnCount() == 0) {
        m_frozen->hide();
        return;
    }
    // Over the main view's leftmost cells and their headings, below nothing else.
    const QHeaderView* header = m_view->horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->height();
    const QRect cells = m_view->viewport()->geometry();
    m_frozen->horizontalHeader()->setHidden(header->isHidden());
    if (!header->isHidden())
        m_frozen->horizontalHeader()->setFixedHeight(headerHeight);
    m_frozen->setGeometry(cells.x(), cells.y() - headerHeight, std::min(frozenWidth(), cells.width()),
                          cells.height() + headerHeight);
    m_frozen->show();
    const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
    // The new geometry can change the frozen bar's range, so its position is taken from the main
    // view again.
    m_frozen->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
}

// ---------------------------------------------------------------- look

void SpreadGrid::setRowHeadersVisible(bool visible)
{
    m_view->verticalHeader()->setVisible(visible);
    // Showing or hiding the row headers shifts the cells sideways, and the frozen view has to
    // follow.
    layoutFrozen();
}

bool SpreadGrid::rowHeadersVisible() const
{
    return !m_view->verticalHeader()->isHidden();
}

void SpreadGrid::setColumnHeadersVisible(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
    layoutFrozen();
}

void SpreadGrid::setGridLines(bool visible)
{
    m_view->setShowGrid(visible);
    m_frozen->setShowGrid(visible);
}

void SpreadGrid::setGridColor(const QColor& color)
{
    m_style->setGridColor(color);
    // The colour lives in the shared style object, and changing it there is not relied on to
    // repaint the views.
    m_view->viewport()->update();
    m_frozen->viewport()->update();
}

void SpreadGrid::setRowSelection(bool rows)
{
    m_rowSelection = rows;
    // The flag also makes onCurrentChanged repaint both views in full after a cursor move.
    m_view->viewport()->update();
    m_frozen->viewport()->update();
}

QTableView* SpreadGrid::view() const
{
    return m_view;
}

QTableView* SpreadGrid::frozenView() const
{
    return m_frozen;
}

// ---------------------------------------------------------------- events

void SpreadGrid::onFocusChanged(QWidget*, QWidget* now)
{
    if (now && (now == this || isAncestorOf(now))) {
        // gotFocus is raised once on entry; moving between the views and an editor inside the grid
        // does not raise it again.
        if (!m_focusWithin) {
            m_focusWithin = true;
            Q_EMIT gotFocus();
        }
        return;
    }
    // Only another control of this window counts as leaving; a message box, a popup or
    // another program does not.
    if (now && now->window() == window())
        m_focusWithin = false;
}

void SpreadGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_rowSelection) {
        m_view->viewport()->update();
        m_frozen->viewport()->update();
    }
    // m_silentMove is not consulted here: it holds back leaveCell, not this signal.
    if (current.isValid())
        Q_EMIT activeCellChanged(current.column() + 1, current.row() + 1);
}

void SpreadGrid::onViewClicked(const QModelIndex& index)
{
    // The handler of cellClicked may delete rows or move the cursor, so the cell is tracked by a
    // persistent index and tested again before its list is opened.
    const QPersistentModelIndex clicked(index);
    Q_EMIT cellClicked(index.column() + 1, index.row() + 1);
    // A click on the active combo cell drops its list.
    if (clicked.isValid() && clicked == currentIndex() && !m_editor &&
        m_model->cellType(clicked.row(), clicked.column()).kind == CellKind::Combo)
        requestEdit(m_view, clicked, QAbstractItemView::AllEditTriggers, nullptr, true);
}

void SpreadGrid::onViewDoubleClicked(const QModelIndex& index)
{
    Q_EMIT cellDoubleClicked(index.column() + 1, index.row() + 1);
}

// Reports clicks on the corner as cell 0, 0 and passes header events to headerMouse. Only the
// corner's paint event is swallowed, since paintCorner replaces the button's own drawing; mouse
// events still reach their widgets, so resizing by drag keeps working.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner) {
        if (event->type() == QEvent::Paint) {
            paintCorner();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            Q_EMIT cellClicked(0, 0);
        else if (event->type() == QEvent::MouseButtonDblClick)
            Q_EMIT cellDoubleClicked(0, 0);
        return false;
    }
    // The filter sits on the headers' viewports, so the header is the parent of the watched
    // object.
    if (auto* header = qobject_cast<QHeaderView*>(watched->parent()))
        headerMouse(header, event);
    return QWidget::eventFilter(watched, event);
}

void SpreadGrid::headerMouse(QHeaderView* header, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return;
    const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // Kept for the release, which compares its own position with it to tell a click from a
        // drag.
        m_headerPressPos = pos;
        m_view->setFocus(Qt::MouseFocusReason);
        return;
    }
    // A drag resizes a section; only a click in place is a click.
    if (type == QEvent::MouseButtonRelease &&
        (pos - m_headerPressPos).manhattanLength() > QApplication::startDragDistance())
        return;
    // Gives -1 beyond the last section, where a click is not reported. Logical numbers are the
    // model's columns and rows.
    const int section = header->logicalIndexAt(pos);
    if (section < 0)
        return;
    const bool heading = header->orientation() == Qt::Horizontal;
    // The third section of the column headings is reported as column 3, row 0, and that of the row
    // headers as column 0, row 3.
    const int col = heading ? section + 1 : 0;
    const int row = heading ? 0 : section + 1;
    if (type == QEvent::MouseButtonRelease)
        Q_EMIT cellClicked(col, row);
    else
        Q_EMIT cellDoubleClicked(col, row);
}

// Draws the button as a lone header section, so it looks like the headings beside it and can show
// the model's corner text.
void SpreadGrid::paintCorner()
{
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_model->cornerText();
    option.textAlignment = Qt::AlignCenter;
    QStylePainter painter(m_corner);
    painter.drawControl(QStyle::CE_Header, option);
}

} // namespace zcps::grid
