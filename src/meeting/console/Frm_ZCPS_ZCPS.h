#pragma once

#include "db/DbError.h"
#include "meeting/console/MeetingInfo.h"
#include "meeting/console/VoterStatus.h"
#include "panel/EvaluationKind.h"

#include <functional>
#include <QTime>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::meeting {

// The meeting console of the current panel: opens voting, follows logins and submissions, counts
// the ballots, shows the results and closes voting. Title and merit alike (Frm_ZCPS_ZCPS /
// Frm_ZCPY_PYPS).
class Frm_ZCPS_ZCPS : public QWidget
{
    Q_OBJECT
public:
    Frm_ZCPS_ZCPS(Session& session, const panel::EvaluationKind& kind, const MeetingInfo& meeting,
                  QWidget* parent = nullptr);

    // The code list as an OR condition on the candidates' code column (title C0143, merit A1301).
    [[nodiscard]] QString checkCurZG(const QString& codeList) const;
    [[nodiscard]] QString checkCurCH(const QString& codeList) const { return checkCurZG(codeList); }

    void cmdStart_Click();
    void CountVotes();
    void cmdGetResult_Click();
    void cmdView_Click();
    void cmdExit_Click();
    // The count timer: the judge counts; while the database is away, a line saying so instead.
    void Timer1_Timer();
    void Timer2_Timer();
    // The status while the server is away (or the database file is locked).
    [[nodiscard]] static QString pausedText(db::DbError::Cause cause);
    void FpSp_Click(int col, int row);
    // Opens the voter status list in a view (1 voted, 2 not voted, 3 online).
    void showStatusList(int view);

    // Tests replace the clock and the date of a count.
    void setClock(std::function<QTime()> clock) { m_clock = std::move(clock); }
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    [[nodiscard]] const MeetingInfo& meeting() const { return m_meeting; }
    [[nodiscard]] int currentRow() const { return m_currentRow; }

    QLabel* lblYear;
    QLabel* lblZG; // merit: lblCH
    QPushButton* cmdStart;
    QPushButton* cmdCount;
    QPushButton* cmdGetResult;
    QPushButton* cmdView; // title only; hidden on the merit side
    QPushButton* cmdExit;
    QProgressBar* PBar;
    QLabel* CurTime;
    QLabel* CurDynamicInfo;
    grid::SpreadGrid* FpSp;
    QTimer* Timer1;
    QTimer* Timer2;
    QMenu* mnu01; // merit: menu_showperson
    QList<QAction*>
        statusItems; // mnuShowTPW, mnuShowWTP, mnuShowOnLine / menu_voted, menu_votiing, menu_landed

private:
    void ShowSenateHeader();
    void SetupResultGrid();
    void FillResultGrid(bool notPassed = false);
    void HighlightCurrentRow(int row);
    void setProgress(int value, int maximum);

    Session& m_session;
    const panel::EvaluationKind& m_kind;
    MeetingInfo m_meeting;
    VoterStatus m_status;
    VoterStatus::Tick m_tick;
    int m_currentRow = 0;
    std::function<QTime()> m_clock;
    std::function<QDate()> m_today;
};

// The console of the current meeting, modeless and without a parent; nullptr (after the message)
// when there is no current meeting or its panel is gone.
QWidget* createMeetingConsole(Session& session, const panel::EvaluationKind& kind);

} // namespace zcps::meeting
