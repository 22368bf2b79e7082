#include "grid/GridView.h"

#include "grid/SpreadGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace zcps::grid {

GridView::GridView(SpreadGrid* grid, bool frozen, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_frozen(frozen)
{
    setSelectionMode(NoSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setTabKeyNavigation(true);
    setWordWrap(true);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Clicks on headers are the grid's events; they neither select nor move the active cell.
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionsMovable(false);
        header->setMinimumSectionSize(1);
    }
    if (m_frozen) {
        setFocusPolicy(Qt::NoFocus);
        verticalHeader()->hide();
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

bool GridView::openEditor(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return QTableView::edit(index, trigger, event);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return m_grid->requestEdit(this, index, trigger, event);
}

void GridView::takeKey(QKeyEvent* event)
{
    if (m_grid->viewKeyPress(event))
        return;
    // A key that starts an edit goes on to the new editor: it must not be raised twice.
    const QScopedValueRollback<QKeyEvent*> reported(m_grid->m_reportedKey, event);
    QTableView::keyPressEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the frozen view (from one of its editors) move through the main view,
    // which knows every column.
    if (m_frozen)
        static_cast<GridView*>(m_grid->view())->takeKey(event);
    else
        takeKey(event);
}

bool GridView::focusNextPrevChild(bool next)
{
    // Reached from an editor that is hidden while it has the focus: the focus stays in the grid.
    if (!hasFocus()) {
        m_grid->view()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int frozen = m_grid->frozenCols();
    if (m_frozen || frozen == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen column is always in sight; any other must not end up under the frozen ones.
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozen) {
        horizontalScrollBar()->setValue(before);
        return;
    }
    const int hiddenPart = m_grid->frozenWidth() - visualRect(index).left();
    if (hiddenPart > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenPart);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    if (m_frozen)
        m_grid->view()->setFocus(Qt::MouseFocusReason);
    // A click beside the cells ends an edit as leaving the cell would.
    if (m_grid->isEditing() && !indexAt(event->position().toPoint()).isValid())
        m_grid->finishEdit(true);
    QTableView::mousePressEvent(event);
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (!m_frozen)
        m_grid->layoutFrozen();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_frozen)
        m_grid->layoutFrozen();
}

} // namespace zcps::grid
