#pragma once

#include "records/BindingTag.h"

namespace zcps::db {
class Recordset;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

class ApplicantEditor;

// A piece of an applicant editor built beside the window (set grids, memo sets, exit checks, paper
// document). The window calls its parts at these points, in the order the parts were added.
class EditorPart
{
public:
    virtual ~EditorPart() = default;

    // The load meets a grid: called for every grid, whether its set has rows or not.
    virtual void prepareGrid(int index, grid::SpreadGrid* grid, const BindingTag& tag) {}
    // Then, when the person has rows in the grid's set: the rows, read-only, on the first row.
    virtual void loadGrid(int index, grid::SpreadGrid* grid, db::Recordset& rows) {}
    // The tab page changed (after the window closed EditRecordset and emptied CurrentSetID).
    virtual void pageChanged(int page) {}
    // The window is about to close (the focused box has been saved): false keeps it open.
    virtual bool queryUnload() { return true; }
    // The window closes.
    virtual void unload() {}
};

} // namespace zcps::records
