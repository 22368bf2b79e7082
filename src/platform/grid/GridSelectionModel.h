#pragma once

#include <QItemSelectionModel>

namespace zcps::grid {

class SpreadGrid;

// The one current index that both views of a grid share: the grid's active cell. Every move of
// it, from the keyboard, the mouse or the program, passes the grid's leave-cell check first.
class GridSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    GridSelectionModel(QAbstractItemModel* model, SpreadGrid* grid);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    SpreadGrid* m_grid;
};

} // namespace zcps::grid
