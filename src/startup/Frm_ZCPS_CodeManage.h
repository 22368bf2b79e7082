#pragma once

#include "startup/CodeTableStore.h"

#include <QDialog>
#include <QHash>

class QAction;
class QLabel;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}

namespace zcps::startup {

class Frm_ZCPS_CodeManage_Edit1;
class Frm_ZCPS_CodeManage_Edit2;

// The code-table manager: a tree of every code set with its codes, a list of the codes under the
// chosen node, and the commands to add, change and delete codes and sets. Shown modally.
class Frm_ZCPS_CodeManage : public QDialog
{
    Q_OBJECT
public:
    // Data of tree nodes and list entries.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2;
    static constexpr int SelectedImageRole = Qt::UserRole + 3;

    explicit Frm_ZCPS_CodeManage(Session& session, QWidget* parent = nullptr);
    ~Frm_ZCPS_CodeManage() override;

    QMenuBar* MenuBar1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* mnu_Add = nullptr;
    QAction* mnu_Edit = nullptr;
    QAction* mnu_Del = nullptr;
    QAction* mnu_Exit = nullptr;
    QAction* mnu_Help = nullptr;
    QSplitter* VspBar = nullptr;
    QTreeWidget* Tv = nullptr;
    QTreeWidget* Lvw = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;

    // The dialog in use while a command runs; empty otherwise.
    Frm_ZCPS_CodeManage_Edit1* frmCodeEdit = nullptr;
    Frm_ZCPS_CodeManage_Edit2* frmCollectEdit = nullptr;

    // Runs the command of a toolbar key: "Add", "Edit", "Del", "Exit".
    void Toolbar1_ButtonClick(const QString& key);
    void Tv_NodeClick(QTreeWidgetItem* node);
    void Lvw_DblClick();
    void frmCodeEdit_VerifyCode(const QString& CodeID, const QString& UpCode, const QString& Code,
                                const QString& Des, const QString& Spell);
    void frmCollectEdit_EditSucceedEvent(const QString& CodeID, const QString& CodeDes);

    // The tree node of a key ("AB" for a set, "AB:0101" for a code); nullptr when there is none.
    [[nodiscard]] QTreeWidgetItem* findNode(const QString& key) const;
    // The selected tree node, nullptr when none is selected.
    [[nodiscard]] QTreeWidgetItem* selectedNode() const;

private:
    void LoadCodeTree();
    void LoadChildList(const QString& tag, const QString& key);

    void addCommand(QTreeWidgetItem* node);
    void editCommand(QTreeWidgetItem* node);
    void deleteCommand(QTreeWidgetItem* node);
    void runCodeEdit(Frm_ZCPS_CodeManage_Edit1* dialog);
    void storeChange(const QString& codeId, const QString& code, const QString& des, const QString& spell);
    void storeNew(const QString& codeId, const QString& fullCode, const QString& parentPart,
                  const QString& des);
    void refuseCode(const QString& text);

    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             const QString& tag, int image, int selectedImage);
    void removeNodes(const QList<QTreeWidgetItem*>& nodes, QTreeWidgetItem* home);
    void forgetSubtree(QTreeWidgetItem* node);
    [[nodiscard]] int setLength(const QString& codeId) const;

    Session& m_session;
    CodeTableStore m_store;
    QList<CodeSetRow> m_sets;                 // the set list
    QList<CodeItemRow> m_items;               // the code list
    QHash<QString, QTreeWidgetItem*> m_nodes; // by upper-case key
};

} // namespace zcps::startup
