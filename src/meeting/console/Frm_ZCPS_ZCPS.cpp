/*
 * Runs a meeting for its operator: opens voting, polls the judges' figures on a timer, has the
 * ballots counted and fills a grid with the results. VoterStatus, VoteCounter and ResultQueries do
 * the data work; the window decides when to call them and turns what they return into labels,
 * progress and messages. The kind supplies captions, the polling interval and column names, so one
 * class serves both sides and isTitle() picks the branch where they differ. The timers stay idle
 * until cmdStart_Click. Counting does not refill the grid, which is filled at construction and
 * again by the two result buttons.
 */
#include "meeting/console/Frm_ZCPS_ZCPS.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "grid/SpreadGrid.h"
#include "meeting/console/Frm_ZCPS_ZCPS_ShowPers.h"
#include "meeting/console/PanelCodes.h"
#include "meeting/console/ResultQueries.h"
#include "meeting/console/VoteCounter.h"
#include "panel/CodeListDecoder.h"
#include "ui/Ui.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace zcps::meeting {

namespace {

// The row highlight is moved by painting: the row being left gets kPlain back, so a row with
// another background of its own would lose it.
const QColor kHighlight(230, 230, 230);
const QColor kPlain(255, 255, 255);
constexpr int kColumns = 9;

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The session and the kind are kept by reference and must outlive the window, while the meeting is
// copied. The grid is filled at the very end, once the widgets it uses exist; a query that throws
// there leaves through the constructor to the caller.
Frm_ZCPS_ZCPS::Frm_ZCPS_ZCPS(Session& session, const panel::EvaluationKind& kind, const MeetingInfo& meeting,
                             QWidget* parent)
    : QWidget(parent), m_session(session), m_kind(kind), m_meeting(meeting),
      m_status(session.MainConnection, kind), m_clock([] { return QTime::currentTime(); }),
      m_today([] { return QDate::currentDate(); })
{
    setObjectName(kind.consoleName);
    setWindowTitle(kind.consoleCaption);
    // Closing deletes the object, so the console has to be created with new, as
    // createMeetingConsole does.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool title = kind.isTitle();

    auto* header = new QGroupBox(QStringLiteral("当前评审议题"), this);
    lblYear = new QLabel(header);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblZG = new QLabel(header);
    // The member is the same on both sides but its object name is not: a findChild for "lblZG"
    // finds nothing on a merit console, where the label is called "lblCH".
    lblZG->setObjectName(title ? QStringLiteral("lblZG") : QStringLiteral("lblCH"));
    lblZG->setWordWrap(true);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(new QLabel(QStringLiteral("评审年度："), header));
    headerLayout->addWidget(lblYear);
    headerLayout->addSpacing(24);
    headerLayout->addWidget(new QLabel(kind.codeLabel, header));
    headerLayout->addWidget(lblZG, 1);

    auto* state = new QGroupBox(QStringLiteral("当前评审状态"), this);
    cmdStart = button(state, "cmdStart", QStringLiteral("开始评审"));
    cmdCount = button(state, "cmdCount", QStringLiteral("投票统计"));
    cmdGetResult = button(state, "cmdGetResult", QStringLiteral("显示投票结果"));
    cmdView = button(state, "cmdView", QStringLiteral("显示未通过人员"));
    cmdExit = button(state, "cmdExit", QStringLiteral("退    出"));
    PBar = new QProgressBar(state);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setVisible(false);
    CurTime = new QLabel(state);
    CurTime->setObjectName(QStringLiteral("CurTime"));
    CurDynamicInfo = new QLabel(state);
    CurDynamicInfo->setObjectName(QStringLiteral("CurDynamicInfo"));
    CurDynamicInfo->setMinimumWidth(180);
    CurDynamicInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A longer line (the server away) wraps inside the panel instead of squeezing the grid.
    CurDynamicInfo->setWordWrap(true);
    auto* stateLayout = new QVBoxLayout(state);
    for (QPushButton* b : {cmdStart, cmdCount, cmdGetResult, cmdView, cmdExit})
        stateLayout->addWidget(b);
    cmdView->setVisible(title);
    stateLayout->addWidget(PBar);
    stateLayout->addWidget(CurTime);
    stateLayout->addWidget(CurDynamicInfo);
    stateLayout->addStretch();
    // These stay disabled until cmdStart_Click enables them. That method also enables cmdView on
    // the merit side, which has no visible effect because the button is hidden there.
    for (QPushButton* b : {cmdCount, cmdGetResult, cmdView})
        b->setEnabled(false);

    FpSp = new grid::SpreadGrid(this);
    FpSp->setObjectName(QStringLiteral("FpSp"));

    auto* menuBar = new QMenuBar(this);
    mnu01 = menuBar->addMenu(QStringLiteral("显示人员列表"));
    mnu01->setObjectName(title ? QStringLiteral("mnu01") : QStringLiteral("menu_showperson"));
    const QStringList itemNames =
        title ? QStringList{QStringLiteral("mnuShowTPW"), QStringLiteral("mnuShowWTP"),
                            QStringLiteral("mnuShowOnLine")}
              : QStringList{QStringLiteral("menu_voted"), QStringLiteral("menu_votiing"),
                            QStringLiteral("menu_landed")};
    // Views count from 1 and the lists from 0, so view 3 takes the third caption and name at index
    // 2. The view is captured by value because the loop variable is gone when the item is
    // triggered.
    for (int view = 1; view <= 3; ++view) {
        QAction* item = mnu01->addAction(kind.statusMenuItems.at(view - 1));
        item->setObjectName(itemNames.at(view - 1));
        connect(item, &QAction::triggered, this,
                [this, view] { ui::guarded([this, view] { showStatusList(view); }); });
        statusItems << item;
    }

    auto* body = new QHBoxLayout;
    body->addWidget(FpSp, 1);
    body->addWidget(state);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    resize(1060, 620);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kind.countIntervalMs);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    // Qt does not support an exception leaving a slot, so the handlers that may reach the database
    // are wrapped in ui::guarded. FpSp_Click goes without, as it only recolours rows.
    connect(Timer1, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer1_Timer(); }); });
    connect(Timer2, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer2_Timer(); }); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmdStart_Click(); }); });
    connect(cmdCount, &QPushButton::clicked, this, [this] { ui::guarded([this] { CountVotes(); }); });
    connect(cmdGetResult, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cmdGetResult_Click(); }); });
    connect(cmdView, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmdView_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmdExit_Click(); }); });
    connect(FpSp, &grid::SpreadGrid::cellClicked, this, [this](int col, int row) { FpSp_Click(col, row); });

    ShowSenateHeader();
    SetupResultGrid();
    FillResultGrid();
}

QString Frm_ZCPS_ZCPS::checkCurZG(const QString& codeList) const
{
    // The separator closes the quote around one code and opens the quote of the next; with the
    // column C0143 it reads "' or  C0143 ='".
    return PanelCodes::orCondition(codeList, QStringLiteral("' or  %1 ='").arg(m_kind.candidateCodeColumn));
}

void Frm_ZCPS_ZCPS::ShowSenateHeader()
{
    lblYear->setText(m_meeting.year);
    lblZG->setText(panel::CodeListDecoder(m_session.MainConnection, m_kind.codeSet).text(m_meeting.codeList));
}

void Frm_ZCPS_ZCPS::SetupResultGrid()
{
    FpSp->setMaxCols(kColumns);
    FpSp->setMaxRows(0);
    FpSp->setFont(QFont(QStringLiteral("宋体"), 10));
    // The order and number of headings must agree with kColumns and with the texts of a
    // ResultQueries row, which FillResultGrid writes by position. With fewer headings than
    // kColumns, the at() call in the loop below would run past the list.
    const QStringList headings{m_kind.isTitle() ? QStringLiteral("评号") : QStringLiteral("编号"),
                               QStringLiteral("姓名"),
                               QStringLiteral("性别"),
                               QStringLiteral("工作单位"),
                               QStringLiteral("同意人数"),
                               QStringLiteral("不同意人数"),
                               QStringLiteral("弃权人数"),
                               QStringLiteral("投票人数"),
                               QStringLiteral("是否通过")};
    for (int col = 1; col <= kColumns; ++col) {
        FpSp->setColumnHeading(col, headings.at(col - 1));
        FpSp->setColumnLocked(col, true);
    }
    FpSp->setColumnWidth(0, 5);
    FpSp->setRowHeight(-1, 20);
    FpSp->setRowHeight(0, 20);
    FpSp->setColumnWidth(1, 7);
    FpSp->setColumnWidth(2, 9);
    FpSp->setColumnWidth(3, 5);
    FpSp->setColumnWidth(4, 18);
    for (int col = 5; col <= kColumns; ++col)
        FpSp->setColumnWidth(col, 9);
}

void Frm_ZCPS_ZCPS::setProgress(int value, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: with an old
    // maximum of 10, setting 20 of 50 in the other order would be dropped.
    PBar->setMaximum(maximum);
    PBar->setValue(value);
}

void Frm_ZCPS_ZCPS::FillResultGrid(bool notPassed)
{
    // The query runs before the grid is touched, so if it throws, the rows and highlight of the
    // previous fill stay as they were.
    const QList<ResultQueries::Row> rows =
        ResultQueries(m_session, m_kind)
            .rows(m_meeting.codeList,
                  notPassed ? ResultQueries::Filter::NotPassed : ResultQueries::Filter::All);
    FpSp->beginUpdate();
    FpSp->setMaxRows(0);
    FpSp->setMaxRows(int(rows.size()));
    setProgress(0, int(rows.size()));
    // Grid rows start at 1 and the list at 0: of three results, the last is rows.at(2) and goes to
    // grid row 3.
    for (int row = 1; row <= rows.size(); ++row) {
        FpSp->setRowTexts(row, rows.at(row - 1));
        PBar->setValue(row);
    }
    FpSp->endUpdate();
    // The old highlight belongs to the previous rows. Without this reset, currentRow() would still
    // report it after an empty fill, where no new row is highlighted.
    m_currentRow = 0;
    if (!rows.isEmpty() && m_kind.isTitle())
        HighlightCurrentRow(1);
}

void Frm_ZCPS_ZCPS::HighlightCurrentRow(int row)
{
    // The upper bound matters when the grid has shrunk since the last highlight: a remembered row
    // 8 in a grid of 5 must not be painted. Moving from row 3 to row 5 whitens 3 and greys 5;
    // clicking the same row again only repaints it grey.
    if (m_currentRow > 0 && m_currentRow != row && m_currentRow <= FpSp->maxRows())
        FpSp->setRowBackColor(m_currentRow, kPlain);
    FpSp->setRowBackColor(row, kHighlight);
    m_currentRow = row;
}

void Frm_ZCPS_ZCPS::FpSp_Click(int, int row)
{
    // Clicks outside the data rows, such as row 0 with the headings, are ignored. The merit side
    // keeps no current row, so its m_currentRow stays 0.
    if (m_kind.isTitle() && row >= 1 && row <= FpSp->maxRows())
        HighlightCurrentRow(row);
}

void Frm_ZCPS_ZCPS::cmdStart_Click()
{
    for (QPushButton* b : {cmdCount, cmdGetResult, cmdView})
        b->setEnabled(true);
    // Starting a timer does not fire it, so the status line first appears after one full polling
    // interval and the clock after one second. On the title side cmdStart stays enabled; pressing
    // it again restarts both intervals and sets voting open once more.
    Timer1->start();
    Timer2->start();
    if (!m_kind.isTitle())
        cmdStart->setEnabled(false);
    m_status.setVotingOpen(true);
}

// One poll of the judges' figures. m_tick is assigned only when the read returns, which is how a
// failed read keeps the old figures. Errors other than a pause are rethrown to the ui::guarded
// wrapper around the timer's slot.
void Frm_ZCPS_ZCPS::Timer1_Timer()
{
    try {
        m_tick = m_status.read(m_meeting.panel, m_meeting.judges);
    } catch (const db::DbError& e) {
        // A box per tick would pile up over the console and its exit: while the server is away (or
        // the file is locked) the status says so, the figures of the last good tick stay for the
        // count, and the next tick tries again.
        if (!e.isPause())
            throw;
        CurDynamicInfo->setText(pausedText(e.cause()));
        return;
    }
    // On the merit side polling ends once nobody is left to vote, and since cmdStart is disabled
    // there, it does not start again. The line below still shows that final tick, and Timer2 keeps
    // the clock going. The title side polls on.
    if (!m_kind.isTitle() && m_tick.notVoted == 0)
        Timer1->stop();
    CurDynamicInfo->setText(VoterStatus::dynamicInfo(m_meeting.judges, m_tick));
}

QString Frm_ZCPS_ZCPS::pausedText(db::DbError::Cause cause)
{
    // Only Locked has its own wording; any other cause gets the text about the lost connection, so
    // a new cause needs its own branch here if that text does not fit it.
    return cause == db::DbError::Cause::Locked
               ? QStringLiteral("\r\n数据库文件正被其他程序使用，正在等待……")
               : QStringLiteral("\r\n与数据库服务器的连接中断，正在重新连接……");
}

void Frm_ZCPS_ZCPS::Timer2_Timer()
{
    CurTime->setText(VoterStatus::clockText(m_clock()));
}

void Frm_ZCPS_ZCPS::CountVotes()
{
    const QString caption = QStringLiteral("投票统计");
    // The bar shows only once candidates are being counted, not behind a refusal.
    const auto hide = qScopeGuard([this] { PBar->setVisible(false); });
    // The counter reports progress through the callback, and its first call is what makes the bar
    // visible. The date is fetched once, when the count starts.
    const VoteCounter::Outcome outcome = VoteCounter(m_session.MainConnection, m_kind)
                                             .CountVotes(m_meeting, m_today(), [this](int done, int total) {
                                                 setProgress(done, total);
                                                 PBar->setVisible(true);
                                             });
    // Only Counted goes on to the closing message; the other two outcomes give their own message
    // and return.
    switch (outcome.status) {
    case VoteCounter::Outcome::Status::Refused:
        ui::information(VoteCounter::refusalText(outcome.notVoted), caption);
        return;
    case VoteCounter::Outcome::Status::NoCandidates:
        ui::information(QStringLiteral("在当前评审会中无参评人员！"), QStringLiteral("提示"));
        return;
    case VoteCounter::Outcome::Status::Counted:
        break;
    }
    // The scope guard acts only on return, after the message below; hiding the bar here takes it
    // away before the message appears.
    PBar->setVisible(false);
    ui::information(QStringLiteral("投票统计结束！"), caption);
}

void Frm_ZCPS_ZCPS::cmdGetResult_Click()
{
    PBar->setVisible(true);
    const auto hide = qScopeGuard([this] { PBar->setVisible(false); });
    // Checked before filling so that a meeting without candidates gives a message and leaves the
    // present grid rows alone instead of emptying them.
    if (!ResultQueries(m_session, m_kind).hasCandidates(m_meeting.codeList)) {
        ui::information(QStringLiteral("在当前评审会中无参评人员！"), QStringLiteral("提示"));
        return;
    }
    FillResultGrid();
}

void Frm_ZCPS_ZCPS::cmdView_Click()
{
    PBar->setVisible(true);
    const auto hide = qScopeGuard([this] { PBar->setVisible(false); });
    // The test uses the unfiltered rows to tell a meeting without candidates from one where nobody
    // matches the not-passed filter. With 12 candidates and no match, this list has 12 rows, so
    // the filtered fill goes ahead and leaves an empty grid without a message.
    if (ResultQueries(m_session, m_kind).rows(m_meeting.codeList).isEmpty()) {
        ui::information(QStringLiteral("在当前评审会中无参评人员！"), QStringLiteral("提示"));
        return;
    }
    FillResultGrid(true);
}

void Frm_ZCPS_ZCPS::cmdExit_Click()
{
    // The console closes whatever the database says: the office is never held in it.
    const auto leave = qScopeGuard([this] { close(); });
    try {
        m_status.setVotingOpen(false);
    } catch (...) {
        // std::current_exception gives the error only while it is being handled, so the
        // description has to be taken inside this block.
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorWithLabels(
                        QStringLiteral("评审没有结束（评委仍可登录）：请在服务器恢复后重新打开本窗口，"
                                       "再按“退    出”。"),
                        error.code, error.text),
                    QStringLiteral("提示"), ui::Icon::Warning);
    }
}

void Frm_ZCPS_ZCPS::showStatusList(int view)
{
    Frm_ZCPS_ZCPS_ShowPers list(m_session, m_kind, this);
    // Both fields must be set before runDialog, because the dialog reads them when it is first
    // shown. It lives on the stack and is gone once the call returns.
    list.SenateId = m_meeting.panel;
    list.ShowModel = view;
    ui::runDialog(list);
}

QWidget* createMeetingConsole(Session& session, const panel::EvaluationKind& kind)
{
    const std::optional<MeetingInfo> meeting = MeetingInfo::load(session.MainConnection, kind);
    if (!meeting) {
        ui::information(QStringLiteral("没有设置当前评审议题，请进行设置后，再开始评审！"),
                        QStringLiteral("提示"));
        return nullptr;
    }
    // The console is returned without being shown, so the caller must test for nullptr and then
    // show it.
    return new Frm_ZCPS_ZCPS(session, kind, *meeting);
}

} // namespace zcps::meeting
