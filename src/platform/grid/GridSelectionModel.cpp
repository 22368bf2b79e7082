/*
 * Asks the grid before each change of the current index.
 */
#include "grid/GridSelectionModel.h"

#include "grid/SpreadGrid.h"

namespace zcps::grid {

GridSelectionModel::GridSelectionModel(QAbstractItemModel* model, SpreadGrid* grid)
    : QItemSelectionModel(model, grid), m_grid(grid)
{}

void GridSelectionModel::setCurrentIndex(const QModelIndex& index,
                                         QItemSelectionModel::SelectionFlags command)
{
    // On refusal the base class is not called, so neither current index nor selection changes.
    if (m_grid->allowMove(currentIndex(), index))
        QItemSelectionModel::setCurrentIndex(index, command);
}

} // namespace zcps::grid
