#pragma once

#include "panel/CurrentPanelStore.h"
#include "panel/EvaluationKind.h"
#include "panel/PanelStore.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace zcps {
class Session;
}

namespace zcps::panel {

// The current-panel dialog ("当前评议信息设置", Frm_ZCPS_SetSysInfo / Frm_ZCPY_SetSysInfo): makes
// the chosen panel the current meeting, voting not open.
class Frm_SetSysInfo : public QDialog
{
    Q_OBJECT
public:
    Frm_SetSysInfo(Session& session, const EvaluationKind& kind, QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QTreeWidget* Lvw = nullptr;
    QPushButton* SupBtnSave = nullptr;
    QPushButton* SupBtnReturn = nullptr;

    void Form_Load();
    void SupBtnSave_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    const EvaluationKind& m_kind;
    PanelStore m_panels;
    CurrentPanelStore m_current;
    bool m_loaded = false;
};

} // namespace zcps::panel
