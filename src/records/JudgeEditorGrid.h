#pragma once

#include "records/GridCodeDescriptions.h"
#include "records/SetGridStore.h"

#include <QObject>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

struct ApplicantEditorMembers;
class GridRowCommands;
class PersonRecordStore;

// The judge editor's work-record grid (set A011): its columns from the field dictionary, the check
// and immediate write of an edited cell, and the buttons that add, save and delete rows. Each grid
// row carries its stored row's RID as its row key, and every write and delete goes by that key.
class JudgeEditorGrid : public QObject
{
    Q_OBJECT
public:
    JudgeEditorGrid(Session& session, ApplicantEditorMembers& members, PersonRecordStore& store,
                    grid::SpreadGrid* grid, QString setId, QObject* parent = nullptr);

    // The column model of the set and the grid's columns (the load, for every judge).
    void prepare();
    // The judge's stored rows of the set, one grid row each; a judge without rows keeps the grid's
    // designed rows.
    void load();

    // The user changed a cell: checked by its column's type, and written at once into its stored row.
    void cellChanged(int col, int row);
    // A refused cell keeps the cursor once.
    void leaveCell(bool& cancel);
    // 0 adds a row, 1 saves every row, 2 deletes the active row; any other index does nothing.
    void command(int index);

private:
    [[nodiscard]] SetGridStore rows() const;
    void add(GridRowCommands& commands);
    void save(GridRowCommands& commands);

    Session& m_session;
    ApplicantEditorMembers& m;
    PersonRecordStore& m_store;
    grid::SpreadGrid* m_grid;
    QString m_setId;
    GridCodeDescriptions m_codes;
};

} // namespace zcps::records
