#pragma once

#include "records/RecordEditorWindow.h"

#include <memory>
#include <QMap>

class QAction;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

class JudgeEditorGrid;

// The judge record editor: one judge (person type "A003"), the basic data of set A001 on the first
// page and the work record (set A011) in a grid on the second. Every box is written to the database
// as the user leaves it; the grid's rows are added, saved and deleted by its three buttons.
//
// The caller sets A0100 (empty: a new judge, whose row "新人" is written at load) and DwNo, then
// shows the window modally. The window shares the applicant editors' members: CurrentSetID and
// EditRecordset are the working set and row set, NewOrderID the order number of a judge this window
// created, CellCheckFailed the flag of a refused grid cell, ColumnDefs the grid's columns.
class Frm_Hzb_Syndic : public RecordEditorWindow
{
    Q_OBJECT
public:
    explicit Frm_Hzb_Syndic(Session& session, QWidget* parent = nullptr);
    ~Frm_Hzb_Syndic() override;

    // A field box is left: trims, checks by its tag and saves it. False keeps the focus in the box.
    bool Text1_Validate(int index) override;
    // The grid's buttons: 0 adds a row, 1 saves every row, 2 deletes the active row.
    void CommandA011_Click(int index);
    // The toolbar: "Exit" closes the window through the closing checks.
    void Toolbar1_ButtonClick(const QString& key);

    // The closing checks; false keeps the window open.
    bool CheckRequiredBasicFields();

    // Controls (arrays by element index).
    QToolBar* Toolbar1 = nullptr;
    QAction* exitButton = nullptr; // key "Exit", caption "退出"
    QWidget* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QMap<int, QPushButton*> CommandA011;

protected:
    void prepareLoad() override;
    bool loadOwnControl(QWidget* control, const BindingTag& tag) override;
    bool Form_QueryUnload() override;

private:
    void buildLayout();
    void addBox(QWidget* page, QGridLayout* form, int cell, const ControlDef& def);
    void addGrid(QWidget* page, const ControlDef& def);
    void wireControls();

    std::unique_ptr<JudgeEditorGrid> m_grid;
};

} // namespace zcps::records
