#pragma once

#include "grid/SpreadGrid.h"

namespace zcps::grid {

// Holds a grid's repainting back while it is filled: beginUpdate now, endUpdate when it ends.
class GridUpdate
{
public:
    explicit GridUpdate(SpreadGrid& grid) : m_grid(grid) { m_grid.beginUpdate(); }
    ~GridUpdate() { m_grid.endUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    SpreadGrid& m_grid;
};

} // namespace zcps::grid
