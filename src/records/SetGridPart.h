#pragma once

#include "records/EditorPart.h"
#include "startup/ClsViewColumn.h"

#include <memory>
#include <QList>
#include <QMap>
#include <QString>

namespace zcps::records {

class ApplicantEditor;
class GridCodeDescriptions;
class SetGridStore;

// The set grids of an applicant editor (fpSpread 0 to 6): their columns and rows at load, the
// focus handling that makes a grid's set the current one, the cell editing (checks and immediate
// writes, code picking, Delete in a coded cell, Ctrl+Enter) and the row commands "添加", "保存" and
// "删除" of each grid's buttons.
class SetGridPart : public EditorPart
{
public:
    explicit SetGridPart(ApplicantEditor& editor);
    ~SetGridPart() override;

    void prepareGrid(int index, grid::SpreadGrid* grid, const BindingTag& tag) override;
    void loadGrid(int index, grid::SpreadGrid* grid, db::Recordset& rows) override;

    // The grid's events, by element.
    void fpSpread_GotFocus(int index);
    void fpSpread_Click(int index, int col, int row);
    void fpSpread_DblClick(int index, int col, int row);
    void fpSpread_Change(int index, int col, int row);
    void fpSpread_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers, bool& handled);
    void fpSpread_LeaveCell(bool& cancel);
    // A button of a grid's button array: 0 "添加", 1 "保存", 2 "删除".
    void Command_Click(int index, int command);

    struct Rules;

private:
    struct Grid
    {
        int index = -1;
        grid::SpreadGrid* grid = nullptr;
        QString setId;
        QList<ClsViewColumn> columns;
    };

    void wire(Grid& g, const QString& buttonArray);
    [[nodiscard]] SetGridStore storeOf(const Grid& g) const;
    GridCodeDescriptions& codes();
    void SetShowColCollect(Grid& g);
    void GridRowCommand(Grid& g, int command);
    void reload(Grid& g);
    // EditRecordset on the grid's stored rows again; the grid keeps its texts.
    void reopenRows(Grid& g);
    // Writes a cell's value into its stored row through EditRecordset, which is first put on the
    // grid's set when it holds another.
    void writeCell(Grid& g, int row, const QString& fieldName, const QVariant& value);
    [[nodiscard]] bool savedCellByCell(const QString& setId) const;

    ApplicantEditor& m_editor;
    const Rules& m_rules;
    QMap<int, Grid> m_grids;
    std::unique_ptr<GridCodeDescriptions> m_codes;
};

// Adds the set grids' part to an editor.
void installSetGrids(ApplicantEditor& editor);

} // namespace zcps::records
