#pragma once

#include "panel/EvaluationKind.h"
#include "panel/JudgeAccountStore.h"
#include "panel/PanelStore.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::panel {

// The judge account dialog ("设置评委登录信息", Frm_ZCPS_SetSyndicPassWord /
// Frm_ZCPY_SetSyndicPassWord): one account per judge of the chosen panel, all with the typed user
// name and with passwords numbered from the typed start; the grid's cells may be changed by hand.
class Frm_SetSyndicPassWord : public QDialog
{
    Q_OBJECT
public:
    Frm_SetSyndicPassWord(Session& session, const EvaluationKind& kind, QWidget* parent = nullptr);
    ~Frm_SetSyndicPassWord() override;

    static const QString Caption; // "设置评委登录信息"

    QGroupBox* Frame1 = nullptr;
    QTreeWidget* Lvw = nullptr;
    grid::SpreadGrid* FpSp = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* labInfo = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Return = nullptr;

    int intJudgeCount = 0;

    void Form_Load();
    void Lvw_Click();
    void txtName_Enter();
    void txtPwd_Enter();
    void Save_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadSenateList();
    void SetupLoginGrid();
    void LoadSyndicLogins(int panel);

    Session& m_session;
    const EvaluationKind& m_kind;
    PanelStore m_panels;
    JudgeAccountStore m_store;
    bool m_loaded = false;
};

} // namespace zcps::panel
