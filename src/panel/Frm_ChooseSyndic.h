#pragma once

#include "panel/EvaluationKind.h"
#include "panel/JudgePoolStore.h"

#include <memory>
#include <optional>
#include <QDialog>

class QLabel;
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

namespace zcps::panel {

// The judge-pool dialog ("选择评委", Frm_ZCPS_ChooseSyndic / Frm_ZCPY_ChooseSyndic) and, in
// blacklist mode, the blacklist dialog ("添加黑名单", Frm_ZCPS_AddBlackSign / Frm_ZCPY_AddBlackSign):
// a click on a unit lists its judges in two lists, the arrows move judges between them in memory,
// and the save writes the flag of every listed judge.
class Frm_ChooseSyndic : public QDialog
{
    Q_OBJECT
public:
    using Mode = JudgePoolStore::Mode;

    Frm_ChooseSyndic(Session& session, const EvaluationKind& kind, Mode mode, QWidget* parent = nullptr);
    ~Frm_ChooseSyndic() override;

    QTreeWidget* Tv = nullptr;
    QLabel* Label1 = nullptr;
    grid::SpreadGrid* TDs = nullptr; // pending
    QPushButton* cmd1 = nullptr;     // >
    QPushButton* cmd2 = nullptr;     // <
    QPushButton* cmd3 = nullptr;     // >>
    QPushButton* cmd4 = nullptr;     // <<
    QLabel* Label2 = nullptr;
    grid::SpreadGrid* TDd = nullptr;   // chosen
    QPushButton* saveButton = nullptr; // SuperBtn1 (pool) / Save (blacklist)
    QPushButton* exitButton = nullptr; // SuperBtn2 (pool) / Return (blacklist)

    void Form_Load();
    void Tv_Click(QTreeWidgetItem* node);
    void cmd1_Click();
    void cmd2_Click();
    void cmd3_Click();
    void cmd4_Click();
    void Save_Click();

    // The two lists; nullopt while no unit is shown.
    [[nodiscard]] const std::optional<QList<PoolJudge>>& pending() const { return m_pending; }
    [[nodiscard]] const std::optional<QList<PoolJudge>>& chosen() const { return m_chosen; }
    [[nodiscard]] QTreeWidgetItem* unitNode(const QString& code) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadUnitTree();
    void showLists();
    // The list's current row (from 0); nullopt when the list is closed, empty, or stands past its
    // end after a save until a row is clicked.
    [[nodiscard]] std::optional<int> currentRow(const grid::SpreadGrid* grid,
                                                const std::optional<QList<PoolJudge>>& list,
                                                bool hasCurrent) const;
    void moveToPending(int row);

    Session& m_session;
    const EvaluationKind& m_kind;
    Mode m_mode;
    JudgePoolStore m_store;
    std::unique_ptr<lists::UnitTreeLoader> m_tree;
    std::optional<QList<PoolJudge>> m_pending;
    std::optional<QList<PoolJudge>> m_chosen;
    bool m_pendingCurrent = true;
    bool m_chosenCurrent = true;
    bool m_loaded = false;
};

} // namespace zcps::panel
