#pragma once

#include "records/SetGridStore.h"
#include "startup/ClsViewColumn.h"

#include <functional>
#include <QList>
#include <QString>

namespace zcps::db {
class Recordset;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

class SetGridLoader;

// "添加", "保存" and "删除" of a set grid, each one transaction on the connection; `work` is the
// window's working recordset, left open on the person's rows of the set. Every grid row carries its
// stored row's RID as its row key (SetGridLoader), and writes and deletes go by that key. Errors
// throw (DbError) after the transaction has been rolled back; the caller reports them and calls
// reload, so the grid shows again what the database holds.
class GridRowCommands
{
public:
    GridRowCommands(SetGridStore store, grid::SpreadGrid& grid, QList<ClsViewColumn> columns,
                    double rowHeight = 15);

    // Appends an empty grid row (active in the active column, column 1 in an empty grid) and its
    // stored row: B0110, A0100, Status "0000000000", id 100 above the person's largest. personId is
    // asked for inside the transaction (it may create the person), then orderId, when given, for
    // the row's OrderID. False when the grid already holds rowLimit rows or more (0: no limit);
    // nothing changes then.
    bool add(db::Recordset& work, const QString& dwNo, const std::function<QString()>& personId,
             int rowLimit = 0, const std::function<int()>& orderId = {});

    // The first grid row holding a cell without any character (blanks count as filled); 0 when none.
    [[nodiscard]] int firstIncompleteRow() const;

    // Rewrites the person's rows of the set from the grid, in grid order: ids 100, 200, ..., Status
    // "1000000000" on the last row only, OrderID orderId. Coded columns keep the codes their stored
    // rows held (the cells show descriptions). The grid rows get the new rows' keys.
    void save(db::Recordset& work, const QString& dwNo, const QString& personId, int orderId);

    // Deletes the active grid row and its stored row; false when the person has no row in the set
    // or the grid has no active row.
    bool deleteActiveRow(db::Recordset& work, const QString& personId);

    // The grid shows the person's stored rows again, and `work` is reopened on them.
    void reload(db::Recordset& work, const QString& personId, SetGridLoader& loader);

    [[nodiscard]] const SetGridStore& store() const { return m_store; }

private:
    SetGridStore m_store;
    grid::SpreadGrid& m_grid;
    QList<ClsViewColumn> m_columns;
    double m_rowHeight;
};

} // namespace zcps::records
