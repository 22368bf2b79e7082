#pragma once

#include "records/ApplicantEditorMembers.h"
#include "records/BindingTag.h"
#include "records/CodeTableSnapshot.h"
#include "records/FieldValidator.h"
#include "records/PersonRecordStore.h"
#include "records/RecordEditorConfig.h"

#include <memory>
#include <QDialog>
#include <QHash>
#include <QList>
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
class Frm_Hzb_Syndic : public QDialog, public ApplicantEditorMembers
{
    Q_OBJECT
public:
    explicit Frm_Hzb_Syndic(Session& session, QWidget* parent = nullptr);
    ~Frm_Hzb_Syndic() override;

    // Runs once; the first show calls it.
    void Form_Load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // A field box is left: trims, checks by its tag and saves it. False keeps the focus in the box.
    bool Text1_Validate(int index);
    // A code box: a double click picks a code; Delete or Backspace clears it (Null).
    void Text2_DblClick(int index);
    void Text2_KeyDown(int index, int key);
    // The grid's buttons: 0 adds a row, 1 saves every row, 2 deletes the active row.
    void CommandA011_Click(int index);
    // The toolbar: "Exit" closes the window through the closing checks.
    void Toolbar1_ButtonClick(const QString& key);

    // The judge's id, the basic row written first when it is missing.
    QString EnsurePersonRecord();
    // The closing checks; false keeps the window open.
    bool CheckRequiredBasicFields();

    [[nodiscard]] Session& session() const { return m_session; }
    [[nodiscard]] PersonRecordStore& store() { return m_store; }
    // The bound controls in the window's control order (the load's and the checks' order).
    [[nodiscard]] const QList<QWidget*>& boundControls() const { return m_boundControls; }

    // Controls (arrays by element index).
    QToolBar* Toolbar1 = nullptr;
    QAction* exitButton = nullptr; // key "Exit", caption "退出"
    QTabWidget* SSTab1 = nullptr;
    QWidget* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QMap<int, grid::SpreadGrid*> fpSpread;
    QMap<int, QPushButton*> CommandA011;
    QMap<int, QLineEdit*> Text1;
    QMap<int, QLineEdit*> Text2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void addBox(QWidget* page, QGridLayout* form, int cell, const ControlDef& def);
    void addGrid(QWidget* page, const ControlDef& def);
    void wireControls();
    void showValue(QWidget* control, const BindingTag& tag, const db::Recordset& rows, bool hasRows);
    void save(QWidget* control, const BindingTag& tag, const QVariant& value);
    void showStoredValue(QWidget* control, const BindingTag& tag);
    bool Form_QueryUnload();
    void Form_Unload();

    Session& m_session;
    const RecordEditorConfig& m_config;
    PersonRecordStore m_store;
    FieldValidator m_validator;
    CodeTableSnapshot m_codes;
    std::unique_ptr<JudgeEditorGrid> m_grid;
    QList<QWidget*> m_boundControls;
    QHash<QWidget*, ControlDef> m_definitions;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace zcps::records
