#pragma once

#include "lists/UnitRow.h"
#include "panel/CodeListDecoder.h"
#include "panel/EvaluationKind.h"
#include "panel/PanelStore.h"

#include <memory>
#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}
namespace zcps::lists {
class UnitTreeLoader;
}
namespace zcps::startup {
class CodePickerBox;
}

namespace zcps::panel {

// The panel window ("分配评委", Frm_ZCPS_SetSenate / Frm_ZCPY_SetSenate): the panel's year, code
// list and name above, the list of the kind's panels beside them, and below the units with their
// pool judges and the panel's judge list. A save writes the panel and its judges together.
class Frm_SetSenate : public QDialog
{
    Q_OBJECT
public:
    Frm_SetSenate(Session& session, const EvaluationKind& kind, QWidget* parent = nullptr);
    ~Frm_SetSenate() override;

    static const QString Caption; // "分配评委"
    // Node data of the judge tree: what a node stands for.
    static constexpr int NodeTagRole = Qt::UserRole + 10; // "单位" or "人员"

    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbYear = nullptr;
    startup::CodePickerBox* txtZG = nullptr; // TxtCH on the merit side
    QLineEdit* txtSenateName = nullptr;
    QTreeWidget* Lvw = nullptr;
    QMenu* mnu = nullptr;
    QAction* mnu_Del = nullptr;
    QGroupBox* Frame2 = nullptr;
    QTreeWidget* Tv = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Del = nullptr;
    grid::SpreadGrid* TDBGrid = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Return = nullptr;

    // Runs once, when first shown or when called before that.
    void Form_Load();
    void Lvw_DblClick();
    void mnu_Del_Click();
    void Save_Click();
    void Add_Click();
    void Del_Click();

    [[nodiscard]] const QList<PanelMember>& judges() const { return m_judges; }
    [[nodiscard]] QTreeWidgetItem* treeNode(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadCodesAndYears();
    void LoadSenateList();
    void LoadJudgeTree();
    void LoadSenateJudges(std::optional<int> panel);
    void showJudges();
    // Shows the stored panel with its judges; false when it is gone.
    bool openPanel(int id);

    Session& m_session;
    const EvaluationKind& m_kind;
    PanelStore m_store;
    std::unique_ptr<CodeListDecoder> m_codes;
    std::unique_ptr<lists::UnitTreeLoader> m_tree;
    QHash<QString, QString> m_unitNames; // by upper-case unit code
    QList<PanelMember> m_judges;
    std::optional<ReadPanel> m_read; // the panel last opened or saved, as it was then
    bool m_loaded = false;
};

} // namespace zcps::panel
