#pragma once

#include "judging/CandidateList.h"
#include "judging/Votes.h"
#include "panel/EvaluationKind.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

namespace zcps {
class Session;
struct FileError;
} // namespace zcps
namespace zcps::db {
class DbError;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::judging {

struct JudgingSide;
class VoteGridFiller;

// The judging form of one evaluation side: the judge votes on every candidate of the current
// panel in the grid or through the candidate sheet, narrows the grid by vote views and the
// candidate search, keeps the votes in vote files and submits them once. Title (Frm_PS_ZCPS) and
// merit (Frm_PS_ZCPY) alike, their differences in a side table.
//
// The form owns the judge's session. The current panel, the candidates and the judge's stored
// ballots are read once, by the opening in the constructor; the grid is filled at the first tick
// of Timer1.
//
// Controls of one side only: cmdView and cmdBrowser name the same button "信息浏览", Command1 and
// cmdSearch the same button "查询"; mnudelay is null on the title side. Command2 and Command3
// exist hidden on both sides and do nothing.
class JudgingForm : public QMainWindow
{
    Q_OBJECT
public:
    JudgingForm(std::shared_ptr<Session> session, panel::Evaluation evaluation, int usenateid,
                const QString& UWorkState, QWidget* parent = nullptr);
    ~JudgingForm() override;

    int usenateid = 0;
    QString UWorkState;
    int intUdelay = 0; // merit: auto-save interval in minutes
    int delay = 0;     // merit: minutes left until the next auto-save

    grid::SpreadGrid* FpSp = nullptr;
    QLabel* lblSenate = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdSubmit = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdBrowser = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* Animation1 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* PBar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr; // merit auto-save; started by startAutoSave

    QAction* menuBK = nullptr;
    QAction* Menu_RES = nullptr;
    QAction* menuRD = nullptr;
    QAction* mnudelay = nullptr; // merit only
    QAction* mnu_Exit = nullptr;
    QAction* mnu_Frozen = nullptr;
    QAction* mnu_ShowTY = nullptr;
    QAction* mnu_ShowBTY = nullptr;
    QAction* mnu_ShowQQ = nullptr;
    QAction* mnu_ShowAll = nullptr;
    QAction* mnuQuery = nullptr;

    [[nodiscard]] const panel::EvaluationKind& kind() const { return m_kind; }
    [[nodiscard]] Session& session() { return *m_session; }
    [[nodiscard]] const VoteDictionary& votes() const { return m_votes; }
    [[nodiscard]] const std::optional<CandidateList>& candidates() const { return m_candidates; }

    // Shows the candidates the filter holds for (all for a null filter) in the grid, coloured by
    // the mode (0: disagree and abstain rows red; 1, 2: all black). Only the title fill recounts
    // (and moves the highlight) at its end; the merit counts are left to the caller.
    void refill(const CandidateList::Predicate& filter, int mode);
    // The vote counts of the rows shown, on the status bar.
    void ShowVoteCounts();
    // The frame "正在提交数据，请稍候....." with Write.gif of the program folder playing in it; a
    // missing animation only leaves the frame still.
    void showWriting(bool on);

    // A code list "a:b:c" as the tail of an OR condition: longer than 4 characters, its codes
    // joined by "' or  A0164 ='" (checkCurCH: "' or  a1301 ='"); otherwise unchanged.
    [[nodiscard]] static QString checkCurZY(const QString& codeList);
    [[nodiscard]] static QString checkCurCH(const QString& codeList);

    // Handlers, also driven by the tests.
    void Timer1_Timer();
    void mnu_Frozen_Click();
    void FpSp_Click(int col, int row);
    void FpSp_ComboSelChange(int col, int row, int position);
    void FpSp_DblClick(int col, int row);
    void cmdView_Click();
    void mnu_ShowTY_Click();
    void mnu_ShowBTY_Click();
    void mnu_ShowQQ_Click();
    void mnu_ShowAll_Click();
    void mnuQuery_Click();
    void Command1_Click();

    // Vote files (JudgingFormVoteFiles.cpp).
    void menuBK_Click();
    void Menu_RES_Click();
    void menuRD_Click();
    void mnudelay_Click();
    void Timer2_Timer();

    // Submission and leaving (JudgingFormSubmit.cpp).
    void CmdSubmit_Click();
    void cmdExit_Click();
    void mnu_Exit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void open();
    void layOutFrames();
    void FillVoteGrid(int mode);
    // Sets the check mark of one view item (or none) and clears the others'.
    void markView(QAction* item);
    void chooseView(QAction* item, int position, int mode);
    // The search; a search that finds nothing empties the grid.
    void runSearch();
    // Shows the candidate sheet of list row `row`, shown in grid row `gridRow` (0: not shown).
    void voteThroughSheet(qsizetype row, int gridRow);
    void setCurrentCandidate(std::optional<qsizetype> row);
    [[nodiscard]] int gridRowOf(qsizetype row) const;
    // Every candidate of the list has a vote in the dictionary (false without a list).
    [[nodiscard]] bool everyCandidateHasAVote() const;

    // Vote files (JudgingFormVoteFiles.cpp): the merit side's auto-save count starts here.
    void startAutoSave();
    // Submission and leaving (JudgingFormSubmit.cpp): false keeps the form open.
    bool queryUnload();

    std::shared_ptr<Session> m_session;
    const panel::EvaluationKind& m_kind;
    const JudgingSide& m_side;
    std::unique_ptr<VoteGridFiller> m_filler;
    QMovie* m_writing = nullptr;
    QLabel* m_currentPanel = nullptr; // status bar panel 1
    QLabel* m_countsPanel = nullptr;  // status bar panel 2
    QLabel* m_datePanel = nullptr;    // status bar panel 3

    bool blnFirstFill = true;
    bool m_frozenMark = false; // mnu_Frozen's check mark
    VoteDictionary m_votes;
    // None when the opening found no current panel (or failed before the list was read).
    std::optional<CandidateList> m_candidates;
    // The judge's stored ballots read at opening; engaged means voting is still in progress.
    std::optional<QHash<QString, QString>> m_storedBallots;
    CandidateList::Predicate m_filter;
    QList<qsizetype> m_shown;           // the list row of each grid row, from grid row 1
    std::optional<qsizetype> m_current; // the current candidate's list row
    QAction* m_viewMark = nullptr;      // the view item carrying the check mark
    int intCurRow = 0;
    int intCurCol = 0;
    int intPrevRow = 0;

    // ---- Vote files (B): private members and declarations go here ----
    // Asks, then writes every vote to the program folder's backup file.
    void SaveVotesToFile();
    // Writes every vote to the program folder's backup file, without asking.
    [[nodiscard]] std::optional<FileError> writeBackupFile();
    // The administrator's submit of a vote file behind the access code.
    void SubmitVotesFromFile();

    // ---- Submission and leaving (C): private members and declarations go here ----
    // Writes every vote as the judge's ballot and marks the judge as submitted, all or nothing.
    void SubmitBallots();
    // The grid during the submit's questions: the candidates of one vote, then all again.
    void showSubmitView(const CandidateList::Predicate& filter, int mode);
    // The server is away (or the file locked) at the submit: keeps the votes, says to wait and
    // press "提 交" again.
    void waitForTheServer(const db::DbError& error);
    bool m_left = false; // the judge has left: the login mark is cleared and the session ended
};

} // namespace zcps::judging
