#pragma once

#include "db/Recordset.h"
#include "startup/ClsViewColumn.h"

#include <QList>
#include <QString>

namespace zcps::records {

// The members every part of an applicant editor shares: what the caller sets before the window is
// shown, and the state the field boxes, code fields, grids, memos and paper document work on.
struct ApplicantEditorMembers
{
    // Set by the caller before the window is shown.
    QString DwNo;          // unit code (B0110) of the person; "666" in personal mode
    int FormWorkState = 0; // 1 management mode, 2 personal mode
    QString A0100;         // person id; empty: none chosen yet

    QString PersonTypeID; // "A001" title, "A002" merit: the suffix of every set table
    // The set whose rows EditRecordset holds ("" = none); a page change empties it.
    QString CurrentSetID;
    // The OrderID this window last obtained for a person it created (0 until then).
    int NewOrderID = 0;
    // The window's one updatable recordset (batch-optimistic), on the person's rows of one set.
    db::Recordset EditRecordset;
    // The code items the grids show descriptions for, read at load.
    db::Recordset GridCodeList;
    ClsViewColumn ColumnDef;
    QList<ClsViewColumn> ColumnDefs; // the column model of the grid being prepared, by field name order
    bool CellCheckFailed = false;
};

} // namespace zcps::records
