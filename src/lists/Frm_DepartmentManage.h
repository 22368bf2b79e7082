#pragma once

#include "lists/UnitCodeRules.h"
#include "lists/UnitEditResults.h"
#include "lists/UnitRow.h"
#include "lists/UnitTreeLoader.h"
#include "lists/UnitTreeStore.h"

#include <memory>
#include <QDialog>
#include <QHash>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}

namespace zcps::lists {

class Frm_EditUnit;

// The unit tree editor: the units of the merit unit table as a tree under "组织机构", the children
// of the chosen unit in a list, and the commands to add, edit and delete units. Whichever side opens
// it, it edits sr_Py_Department. The unit edit dialog writes its results into the members
// inherited from UnitEditResults (DwDes, DwCode, blnOk, LinkMan, LinkTel, LinkCombinedSet).
class Frm_DepartmentManage : public QDialog, public UnitEditResults
{
    Q_OBJECT
public:
    explicit Frm_DepartmentManage(Session& session, QWidget* parent = nullptr);
    ~Frm_DepartmentManage() override;

    // The calling side, set before the window is shown: "HZB", "ZCPS" or "PYJL", exactly.
    QString UWhoUseFrom;
    // The dialog of the add or edit in progress; null otherwise.
    Frm_EditUnit* frmEditUnit = nullptr;

    QMenuBar* MenuBar1 = nullptr;
    QMenu* mnu3 = nullptr; // 单位类别
    QAction* mnu_PYDw = nullptr;
    QAction* mnu_ZCDw = nullptr; // hidden
    QMenu* mnu0 = nullptr;       // the tree's popup
    QAction* mnu_AddTj = nullptr;
    QAction* mnu_AddXj = nullptr;
    QAction* mnu_Edit = nullptr;
    QAction* mnu_delUnit = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolButton* Toolbar1_New = nullptr; // drop-down with the items AddTj and AddXj
    QAction* Toolbar1_AddTj = nullptr;
    QAction* Toolbar1_AddXj = nullptr;
    QAction* Toolbar1_Edit = nullptr;
    QAction* Toolbar1_Del = nullptr;
    QAction* Toolbar1_Print = nullptr;
    QAction* Toolbar1_Exit = nullptr;
    QSplitter* VspBar = nullptr;
    QTreeWidget* Tv = nullptr;
    QTreeWidget* Lvw = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QLabel* StatusPanel3 = nullptr;

    // Checks UWhoUseFrom and loads the tree; runs once, when first shown or when called before that.
    // False when the caller is unknown: the message is shown and the window closes.
    bool Form_Load();

    // The commands, as the toolbar keys name them: "New", "AddTj", "AddXj", "Edit", "Del", "Print", "Exit".
    void Toolbar1_ButtonClick(const QString& key);
    // A click on a tree node: the list shows its children.
    void Tv_NodeClick(QTreeWidgetItem* node);
    // A right-button press on the tree: selects the node under the mouse and opens the popup.
    void Tv_RightPress(QTreeWidgetItem* node, const QPoint& globalPosition);
    // A double click in the list: edits the item's unit.
    void Lvw_DblClick();
    // The dialog's OK for a new unit: refuses a used code, or closes the dialog and confirms.
    void frmEditUnit_ValidateDepartmentCode();
    // A choice in the menu "单位类别".
    void mnu3_Choose(QAction* entry);

    // Enables the items of the tree's popup and of the "New" drop-down for the selected node.
    void updateCommands();

    [[nodiscard]] const UnitTreeLoader& tree() const { return *m_tree; }
    // The selected tree node; null when none is selected.
    [[nodiscard]] QTreeWidgetItem* selectedNode() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // False when the table has no unit.
    bool LoadUnitTree();
    void ShowChildUnits(QTreeWidgetItem* node);
    void AddSiblingUnit();
    void AddChildUnit();
    void EditUnit();
    void DeleteUnit();

    // Runs the dialog as frmEditUnit; returns blnOk as the dialog left it.
    bool runEditDialog(Frm_EditUnit& dialog);
    // A new dialog for a new unit ("ADDTJ", "ADDXJ") with the proposal, run as above.
    bool runAddDialog(const QString& state, const UnitCodeProposal& proposal);
    // Writes a new unit; adds its node below parent only once the row is in the table.
    QTreeWidgetItem* storeNewUnit(QTreeWidgetItem* parent, const QString& code, const QString& parentCode);
    void refuseCode(const QString& text);

    Session& m_session;
    UnitTreeStore m_store;
    std::unique_ptr<UnitTreeLoader> m_tree;
    QHash<QString, UnitRow> m_view; // the unit view as last read, by code
    QString m_unitTableName;
    QString m_pendingAdd; // "ADDTJ" or "ADDXJ", from the last add on
    QActionGroup* m_kinds = nullptr;
    QAction* m_kind = nullptr; // the ticked entry of 单位类别
    bool m_loaded = false;
};

} // namespace zcps::lists
