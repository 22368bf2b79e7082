#pragma once

#include "panel/EvaluationKind.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace zcps {
class Session;
}

namespace zcps::meeting {

// The voter status list: the judge accounts of a panel that have voted, have not voted, or are
// logged in now; in the last view a stuck login can be released. Title and merit alike
// (Frm_ZCPS_ZCPS_ShowPers / Frm_ZCPY_PYPS_Voted).
class Frm_ZCPS_ZCPS_ShowPers : public QDialog
{
    Q_OBJECT
public:
    Frm_ZCPS_ZCPS_ShowPers(Session& session, const panel::EvaluationKind& kind, QWidget* parent = nullptr);

    // Set before showing: the panel (title SenateId, merit intUsenatid) and the view (ShowModel /
    // model: 1 voted, 2 not voted, 3 online).
    int SenateId = 0;
    int ShowModel = 0;

    void LoadMemberList();
    void bt_state_Click();

    QTreeWidget* Lvw;
    QPushButton* bt_state;  // merit: bt1
    QPushButton* SuperBtn1; // merit: SB_exit

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    const panel::EvaluationKind& m_kind;
    bool m_loaded = false;
};

} // namespace zcps::meeting
