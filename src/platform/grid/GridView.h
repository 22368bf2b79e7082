#pragma once

#include <QTableView>

namespace zcps::grid {

class SpreadGrid;

// One of the two table views of a SpreadGrid: the main view, or the view laid over its left
// edge that shows the frozen columns. Both hand edits, keys and moves to the grid.
class GridView : public QTableView
{
    Q_OBJECT

public:
    GridView(SpreadGrid* grid, bool frozen, QWidget* parent);

    [[nodiscard]] bool isFrozenView() const { return m_frozen; }
    // The table view's own edit, for the grid to open an editor in this view.
    bool openEditor(const QModelIndex& index, EditTrigger trigger, QEvent* event);
    void takeKey(QKeyEvent* event);
    // Closes an editor of this view without storing it.
    void dropEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyboardSearch(const QString&) override {}
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    SpreadGrid* m_grid;
    bool m_frozen;
};

} // namespace zcps::grid
