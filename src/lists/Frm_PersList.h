#pragma once

#include "db/BoundQuery.h"
#include "db/Recordset.h"
#include "lists/PersonColumnModel.h"
#include "lists/PersonListSide.h"

#include <memory>
#include <QDialog>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::lists {

class PersonCellTexts;
class UnitTreeLoader;

// The person list: the unit tree left, the persons of the clicked unit (or of a search) right,
// of one person type at a time. One implementation for every side; the side's row of
// PersonListSide says where they differ.
class Frm_PersList : public QDialog
{
    Q_OBJECT

public:
    Frm_PersList(Session& session, const PersonListSide& side, QWidget* parent = nullptr);
    ~Frm_PersList() override;

    // Public members.
    db::Recordset persListRs;
    db::Recordset persQueryRs;
    bool UIsFindFromQueryProject = false;
    // Shows on the query page the persons of the type whose A0100 the query selects.
    void ShowColligationQueryResult(const QString& QueryName, const db::BoundQuery& Sqlstr);

    // Controls, named as the window's parts are.
    QMenuBar* MenuBar1 = nullptr;
    QMenu* mnu_File = nullptr;
    QAction* mnu_Persons = nullptr; // mnu_ZcPersons or mnu_PyPersons
    QAction* mnu_SyndicPersons = nullptr;
    QAction* mnu_Exit = nullptr;
    QMenu* mnu_EditMenu = nullptr;
    QAction* mnu_Add = nullptr;
    QAction* mnu_Del = nullptr;
    QAction* mnu_Edit = nullptr;
    QAction* mnu_UpdateBatch = nullptr;
    QMenu* mnu_Set = nullptr;
    QAction* mnu_DirShow = nullptr;
    QAction* mnu_ListShow = nullptr;
    QAction* mnu_ZbTz = nullptr;
    QAction* mnu_ColFrozen = nullptr;
    QMenu* mnu_Judges = nullptr;  // hidden
    QMenu* mnu_Reviews = nullptr; // hidden
    QMenu* mnu_PrintMenu = nullptr;
    QAction* mnu_Print = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QSplitter* VspBar = nullptr;
    QFrame* FrameDw = nullptr;
    QTabWidget* SSTab = nullptr;
    QTreeWidget* Tv = nullptr;
    QFrame* FrameQue = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* QueryCheck = nullptr;
    QLineEdit* txtCondition = nullptr;
    QToolButton* cmdOpen = nullptr;
    grid::SpreadGrid* FpSpList = nullptr;
    grid::SpreadGrid* FpSpQuery = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QProgressBar* PBar = nullptr;

    // Events, callable by tests as the window's handlers.
    void Form_Load();
    void Tv_NodeClick(QTreeWidgetItem* node);
    void SSTab_Click(int previousTab);
    void switchPersonType(const QString& typeId);
    void Toolbar1_ButtonClick(const QString& key);
    void FpSpList_Click(int col, int row);
    void FpSpQuery_Click(int col, int row);
    void FpSpList_DblClick(int col, int row);
    void FpSpQuery_DblClick(int col, int row);
    void quickSearch(bool unitBox);
    void cmdOpen_Click();
    void mnu_Print_Click();
    void mnu_UpdateBatch_Click();
    void mnu_ZbTz_Click();
    void mnu_DirShow_Click();
    void mnu_ListShow_Click();
    void mnu_ColFrozen_Click();

    [[nodiscard]] const PersonListSide& side() const { return m_side; }
    [[nodiscard]] const QString& CurrentTypeID() const { return m_typeId; }
    [[nodiscard]] const QString& UnitTableName() const { return m_unitTable; }
    [[nodiscard]] const QString& CurrentNodeKey() const { return m_nodeKey; }
    [[nodiscard]] int CurrentPage() const { return m_page; }
    [[nodiscard]] const db::BoundQuery& QueryIdSql() const { return m_queryIdSql; }
    [[nodiscard]] int HighlightedRow() const { return m_highlightedRow; }
    [[nodiscard]] const QList<ClsViewColumn>& ListColumns() const { return m_model.ListColumns; }
    [[nodiscard]] const QList<ClsViewColumn>& QueryColumns() const { return m_model.QueryColumns; }
    [[nodiscard]] UnitTreeLoader& tree() { return *m_tree; }
    // The toolbar button of the key ("Add", "Del", "Print" ...).
    [[nodiscard]] QAction* toolAction(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A toolbar button of the key, with its caption under its picture (the image key).
    QAction* addToolButton(const QString& key, const QString& caption, const QString& image);
    void buildMenus();
    void buildPanes();
    void LoadPersonUnitTree();
    void openUnitRs();
    bool BuildColumnModel();
    void setUpGrid(grid::SpreadGrid& grid, bool queryGrid);
    void fill(db::Recordset& records, grid::SpreadGrid& grid, bool queryGrid);
    void HighlightCurrentRow();
    void setCount(int count);
    void setApplicantCaptions();

    [[nodiscard]] QTreeWidgetItem* chosenNode() const;
    [[nodiscard]] grid::SpreadGrid& gridInFront() const;
    [[nodiscard]] db::Recordset& recordsInFront();
    [[nodiscard]] bool personAt(db::Recordset& records, int row) const;
    // False, after saying why, when the record's person cannot be opened.
    [[nodiscard]] bool stillStored(db::Recordset& records);
    void openEditor(const QString& a0100, const QString& dwNo);
    void editFromList(int row);
    void addPerson();
    void deletePerson();
    void refresh();
    void relistUnit();
    void setTreeView(bool treeShown);
    void setFrozen(bool frozen);

    Session& m_session;
    const PersonListSide& m_side;
    std::unique_ptr<UnitTreeLoader> m_tree;
    std::unique_ptr<PersonCellTexts> m_cells;
    PersonColumnModel m_model;
    QAction* m_dir = nullptr;
    QAction* m_frozen = nullptr;

    QString m_typeId;
    QString m_unitTable;
    QString m_nodeKey;
    int m_page = 1;
    int m_highlightedRow = 0;
    int m_clickedRow = 0;
    db::BoundQuery m_listQuery;
    db::BoundQuery m_queryIdSql;
    bool m_loaded = false;
};

} // namespace zcps::lists
