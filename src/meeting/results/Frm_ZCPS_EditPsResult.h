#pragma once

#include "meeting/results/ResultEditStore.h"
#include "panel/EvaluationKind.h"

#include <QDialog>
#include <QHash>

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::meeting {

// The result editor: the pass state of a panel's candidates, changed by hand and saved together.
// Title and merit alike (Frm_ZCPS_EditPsResult / Frm_ZCPY_EditPsResult).
class Frm_ZCPS_EditPsResult : public QDialog
{
    Q_OBJECT
public:
    Frm_ZCPS_EditPsResult(Session& session, const panel::EvaluationKind& kind, QWidget* parent = nullptr);

    void LoadSenateList();
    void LoadPanelCandidates();
    void FpSp_DblClick(int col, int row);
    void BtnSave_Click();
    void mnuSetQuery_Click();
    void mnuShowAll_Click();

    // The change a double click on a result cell makes: "通过" turns to "未通过", anything else
    // to "通过"; the code to write goes into code.
    [[nodiscard]] static QString toggled(const QString& text, QString& code);

    // Search flag and criteria, kept across panels until "显示全部".
    bool searching = false;
    ResultEditStore::Criteria criteria;

    QTreeWidget* Lvw;
    QPushButton* BtnSave;
    QPushButton* BtnReturn;
    grid::SpreadGrid* FpSp;
    QProgressBar* PBar;
    QMenu* mnu01;
    QAction* mnuSetQuery;
    QAction* mnuShowAll;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupResultEditGrid();

    Session& m_session;
    const panel::EvaluationKind& m_kind;
    ResultEditStore m_store;
    int m_panel = 0; // the opened panel; 0 before the first
    QList<ResultEditStore::Candidate> m_candidates;
    QHash<int, QString> m_pending; // grid row -> new pass code
};

// The result editor, modal over parent.
QWidget* createResultEditor(Session& session, const panel::EvaluationKind& kind, QWidget* parent);

} // namespace zcps::meeting
