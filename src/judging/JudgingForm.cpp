/*
 * Builds and runs the window in which a judge votes on candidates, for the title and merit sides
 * alike; sideOf supplies what differs. The constructor creates the widgets, lets open() read the
 * meeting, the stored ballots and the candidates, and starts Timer1, whose tick does the first
 * fill. m_candidates holds the whole list, m_shown the list rows now in the grid, and m_votes the
 * votes by a0100. A new vote has to reach m_votes, the candidate's flag and the grid, because the
 * views filter by flag. Views and searches set m_filter and fill again.
 */
#include "judging/JudgingForm.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "judging/BallotStore.h"
#include "judging/CandidateSearch.h"
#include "judging/MeritWorks.h"
#include "judging/VoteGridFiller.h"
#include "sheets/CandidateSheets.h"
#include "sheets/CandidateSide.h"
#include "ui/BusyCursor.h"
#include "ui/MenuShortcuts.h"
#include "ui/Ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zcps::judging {

// What the title and merit judging forms differ in. Sizes are in pixels.
struct JudgingSide
{
    // sideOf fills these fields by position, so adding or moving one means changing both of its
    // initialisers in step.
    QString objectName;
    QString caption;
    QSize clientSize;
    int statusPanelWidth = 0;
    int writingWidth = 0;   // Frame2
    QString restoreCaption; // Menu_RES
    QString submitCaption;  // menuRD
    bool exitSeparator = false;
    QString queryCaption; // mnuQuery
    QString noMatchMessage;
    bool fillEndsWithCounts; // the title fill highlights row 1 and counts itself
    VoteGridLayout grid;
    const sheets::CandidateSide& (*sheet)();
};

namespace {

QList<VoteGridColumn> titleColumns()
{
    return {{QStringLiteral("评 号"), 15.75, QStringLiteral("C0145")},
            {QStringLiteral("单        位"), 20.62, QStringLiteral("B0110")},
            {QStringLiteral("姓名"), 6.75, QStringLiteral("A0101")},
            {QStringLiteral("性别"), 3, QStringLiteral("A0107")},
            {QStringLiteral("出生年月"), 10.12, QStringLiteral("A0111")},
            {QStringLiteral("最高学历"), 10.12, QStringLiteral("C0113")},
            {QStringLiteral("毕业时间"), 9.12, QStringLiteral("C0115")},
            {QStringLiteral("参加工作时间"), 8, QStringLiteral("A0141")},
            {QStringLiteral("教龄"), 4.5, QStringLiteral("C0118")},
            {QStringLiteral("专业工作年限"), 5.25, QStringLiteral("C0125")},
            {QStringLiteral("职务系列"), 12.87, QStringLiteral("C0142")},
            {QStringLiteral("学科"), 0, QStringLiteral("xk")},
            {QStringLiteral("行政职务"), 11.75, QStringLiteral("C0122")},
            {QStringLiteral("现专业技术职务"), 14.37, QStringLiteral("C0136")},
            {QStringLiteral("评审通过时间"), 7.5, QStringLiteral("C0137")},
            {QStringLiteral("晋升方式"), 10.87, QStringLiteral("C0139")}};
}

QList<VoteGridColumn> meritColumns()
{
    // The texts for LW and GKK are handed to the filler by open() through setSourceTexts, so these
    // two names must match the ones used there and in the merit entry of sideOf.
    return {{QStringLiteral("评 号"), 15.75, QStringLiteral("C0144")},
            {QStringLiteral("单        位"), 19.12, QStringLiteral("B0110")},
            {QStringLiteral("姓 名"), 0, QStringLiteral("A0101")},
            {QStringLiteral("性别"), 3, QStringLiteral("A0107")},
            {QStringLiteral("出生年月"), 10.12, QStringLiteral("A0111")},
            {QStringLiteral("班主任年限"), 6.12, QStringLiteral("C0119")},
            {QStringLiteral("学  历"), 9.87, QStringLiteral("C0113")},
            {QStringLiteral("现专业技术职务"), 13.25, QStringLiteral("C0136")},
            {QStringLiteral("学 科"), 0, QStringLiteral("A0164des")},
            {QStringLiteral("现行政职务"), 14.37, QStringLiteral("C0122")},
            {QStringLiteral("论     文"), 29.87, QStringLiteral("LW")},
            {QStringLiteral("公开课"), 26.75, QStringLiteral("GKK")},
            {QStringLiteral("荣誉称号"), 21.37, QStringLiteral("C0907")}};
}

// Twips of the window's design as pixels of a 96-dpi screen.
constexpr int px(int twips)
{
    // An inch has 1440 twips and 96 pixels, which makes 15 twips a pixel: 1125 becomes 75. The
    // division drops the remainder, so 100 becomes 6.
    return twips / 15;
}

const JudgingSide& sideOf(panel::Evaluation evaluation)
{
    // Both descriptions are static, so the reference returned stays valid for as long as a form
    // keeps it in m_side.
    static const JudgingSide title{QStringLiteral("Frm_PS_ZCPS"),
                                   QStringLiteral("网上评审 — 职称评审"),
                                   QSize(px(9000), px(4665)),
                                   px(2895),
                                   px(3885),
                                   QStringLiteral("恢复数据"),
                                   QStringLiteral("提交数据"),
                                   true,
                                   QStringLiteral("查      询"),
                                   QStringLiteral("没有服合条件的人员！"),
                                   true,
                                   {titleColumns(), 20, 1000, {}},
                                   &sheets::CandidateSide::title};
    static const JudgingSide merit{QStringLiteral("Frm_PS_ZCPY"),
                                   QStringLiteral("网上评审 — 评优"),
                                   QSize(px(9375), px(4935)),
                                   px(3015),
                                   px(3525),
                                   QStringLiteral("数据恢复"),
                                   QStringLiteral("数据提交"),
                                   false,
                                   QStringLiteral("查     询"),
                                   QStringLiteral("没有符合条件的人员！"),
                                   false,
                                   {meritColumns(), 21, 0, {QStringLiteral("LW"), QStringLiteral("GKK")}},
                                   &sheets::CandidateSide::merit};
    return evaluation == panel::Evaluation::Title ? title : merit;
}

QString checkCur(const QString& codeList, const QString& joint)
{
    // A text of up to four characters is taken as a single code and returned unchanged. A longer
    // one has each ":" replaced by joint: with the joint of checkCurZY, "0101:0102" becomes "0101'
    // or  A0164 ='0102". The field name before the first code and the outer quotes are not part of
    // the result.
    if (codeList.size() <= 4)
        return codeList;
    return codeList.split(QLatin1Char(':')).join(joint);
}

} // namespace

JudgingForm::JudgingForm(std::shared_ptr<Session> session, panel::Evaluation evaluation, int usenateid_,
                         const QString& UWorkState_, QWidget* parent)
    : QMainWindow(parent), usenateid(usenateid_), UWorkState(UWorkState_), m_session(std::move(session)),
      m_kind(panel::EvaluationKind::of(evaluation)), m_side(sideOf(evaluation))
{
    // The order matters: open() writes into lblSenate and m_filler, which buildWindow creates, and
    // the tick of Timer1 needs the candidates that open() loads.
    buildWindow();
    open();
    Timer1->start();
}

JudgingForm::~JudgingForm() = default;

QString JudgingForm::checkCurZY(const QString& codeList)
{
    return checkCur(codeList, QStringLiteral("' or  A0164 ='"));
}

QString JudgingForm::checkCurCH(const QString& codeList)
{
    return checkCur(codeList, QStringLiteral("' or  a1301 ='"));
}

// ---------------------------------------------------------------- window

namespace {

template <typename Handler> auto guardedSlot(Handler handler)
{
    // The handler is copied into the returned slot, so it may be a temporary at the connect call.
    // Qt does not support exceptions leaving a slot, which is why handlers are run through
    // ui::guarded.
    return [handler] { ui::guarded(handler); };
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(px(1125), px(375));
    button->setAutoDefault(false);
    return button;
}

} // namespace

void JudgingForm::buildWindow()
{
    const bool title = m_kind.isTitle();
    setObjectName(m_side.objectName);
    setWindowTitle(m_side.caption);

    auto* pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("Pic"));
    setCentralWidget(pic);

    lblSenate = new QLabel(QStringLiteral("评审主题"), pic);
    lblSenate->setObjectName(QStringLiteral("lblSenate"));
    QFont heading(QStringLiteral("宋体"));
    heading.setPointSizeF(14.25);
    heading.setBold(true);
    lblSenate->setFont(heading);
    lblSenate->setAlignment(Qt::AlignCenter);
    lblSenate->setMinimumHeight(px(525));

    FpSp = new grid::SpreadGrid(pic);
    FpSp->setObjectName(QStringLiteral("FpSp"));
    // Created together with the grid it works on, since open() may already set headers and source
    // texts on it before the first fill.
    m_filler = std::make_unique<VoteGridFiller>(*FpSp, m_side.grid);
    m_filler->SetupVoteGrid();

    Frame1 = new QFrame(pic);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    CmdSubmit = makeButton(Frame1, "CmdSubmit", QStringLiteral("提 交"));
    cmdExit = makeButton(Frame1, "cmdExit", QStringLiteral("退 出"));
    // The object name depends on the side, but there is one button behind two pointers: cmdBrowser
    // is the same widget as cmdView, and cmdSearch the same as Command1. Connecting both pointers
    // of a pair would run the handler twice for one click.
    cmdView = makeButton(Frame1, title ? "cmdView" : "cmdBrowser", QStringLiteral("信息浏览"));
    cmdBrowser = cmdView;
    Command1 = makeButton(Frame1, title ? "Command1" : "cmdSearch", QStringLiteral("查询"));
    cmdSearch = Command1;
    Command2 = makeButton(Frame1, "Command2", QStringLiteral("当前记录提交"));
    Command3 = makeButton(Frame1, "Command3", QStringLiteral("保存"));
    // These two are hidden and left out of the button row below, yet they exist on both sides, so
    // their pointers are valid.
    Command2->hide();
    Command3->hide();
    auto* buttons = new QHBoxLayout(Frame1);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The gap is the step from one button to the next less the button width: 195 twips, or 13
    // pixels.
    buttons->setSpacing(px(1320 - 1125));
    const QList<QPushButton*> order = title ? QList<QPushButton*>{cmdView, CmdSubmit, cmdExit, Command1}
                                            : QList<QPushButton*>{CmdSubmit, cmdBrowser, cmdSearch, cmdExit};
    for (QPushButton* button : order)
        buttons->addWidget(button);

    auto* column = new QVBoxLayout(pic);
    column->setContentsMargins(0, 2, 0, 5);
    column->setSpacing(0);
    column->addWidget(lblSenate);
    column->addWidget(FpSp, 1);
    column->addSpacing(px(100));
    column->addWidget(Frame1, 0, Qt::AlignHCenter);

    // Over the grid, centred, while ballots or vote files are written.
    Frame2 = new QFrame(pic);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Panel);
    Frame2->setFrameShadow(QFrame::Raised);
    Frame2->setAutoFillBackground(true);
    Animation1 = new QLabel(Frame2);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    Animation1->setFixedSize(px(795), px(615));
    Label1 = new QLabel(QStringLiteral("正在提交数据，请稍候....."), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* writing = new QHBoxLayout(Frame2);
    writing->addWidget(Animation1);
    writing->addWidget(Label1, 1);
    // No layout manages Frame2, because it has to float over the grid. It therefore gets its size
    // here, never smaller than its contents need, and its position from layOutFrames.
    Frame2->resize(Frame2->sizeHint().expandedTo(QSize(m_side.writingWidth, px(885))));
    Frame2->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    const auto panel = [&](QWidget* parent, const char* name) {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(m_side.statusPanelWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        return label;
    };
    // PBar lies over the first panel while a fill runs.
    auto* first = new QWidget(StatusBar1);
    auto* stack = new QStackedLayout(first);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    m_currentPanel = panel(first, "Panel1");
    PBar = new QProgressBar(first);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    stack->addWidget(m_currentPanel);
    stack->addWidget(PBar);
    PBar->hide();
    m_countsPanel = panel(StatusBar1, "Panel2");
    m_datePanel = panel(StatusBar1, "Panel3");
    StatusBar1->addWidget(first);
    StatusBar1->addWidget(m_countsPanel);
    StatusBar1->addWidget(m_datePanel);
    // Run once at once and then every minute, so a form left open past midnight shows the new date
    // within a minute.
    const auto showDate = [this] {
        m_datePanel->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    };
    showDate();
    auto* clock = new QTimer(this);
    clock->setInterval(60000);
    connect(clock, &QTimer::timeout, this, showDate);
    clock->start();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The constructor starts this timer after open(), so the window can appear before the first
    // fill, about two seconds later. Timer2 below is only set up here, not started.
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, guardedSlot([this] { Timer1_Timer(); }));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this, guardedSlot([this] { Timer2_Timer(); }));

    connect(CmdSubmit, &QPushButton::clicked, this, guardedSlot([this] { CmdSubmit_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, guardedSlot([this] { cmdExit_Click(); }));
    connect(cmdView, &QPushButton::clicked, this, guardedSlot([this] { cmdView_Click(); }));
    connect(Command1, &QPushButton::clicked, this, guardedSlot([this] { Command1_Click(); }));
    connect(FpSp, &grid::SpreadGrid::cellClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSp_Click(col, row); }); });
    connect(FpSp, &grid::SpreadGrid::cellDoubleClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSp_DblClick(col, row); }); });
    connect(FpSp, &grid::SpreadGrid::comboSelChanged, this, [this](int col, int row, int position) {
        ui::guarded([&] { FpSp_ComboSelChange(col, row, position); });
    });

    buildMenus();
    // The first fill enables it, and only for a judge who has not submitted.
    CmdSubmit->setEnabled(false);
    // A main window's size includes its menu bar and status bar, so their heights are added to the
    // client size. This has to come after buildMenus, as the menu bar's height is measured from
    // its items.
    resize(m_side.clientSize + QSize(0, menuBar()->sizeHint().height() + StatusBar1->sizeHint().height()));
}

void JudgingForm::buildMenus()
{
    const bool title = m_kind.isTitle();
    // Creates one menu entry and connects its handler through guardedSlot. Entries without keys
    // get an empty sequence, which means no shortcut.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler,
                             const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, guardedSlot(handler));
        return action;
    };
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->setObjectName(QStringLiteral("mnu01"));
    menuBK = item(
        system, "menuBK", QStringLiteral("数据备份"), [this] { menuBK_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_B));
    Menu_RES = item(
        system, "Menu_RES", m_side.restoreCaption, [this] { Menu_RES_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_R));
    menuRD = item(
        system, "menuRD", m_side.submitCaption, [this] { menuRD_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    // Only the merit form has this entry, in line with open(), which calls startAutoSave for that
    // side alone.
    if (!title)
        mnudelay = item(system, "mnudelay", QStringLiteral("备份设置"), [this] { mnudelay_Click(); });
    if (m_side.exitSeparator)
        system->addSeparator();
    mnu_Exit = item(
        system, "mnu_Exit", QStringLiteral("退  出"), [this] { mnu_Exit_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu* view = menuBar()->addMenu(QStringLiteral("显示设置(&V)"));
    view->setObjectName(QStringLiteral("mnu02"));
    mnu_Frozen = item(view, "mnu_Frozen", QStringLiteral("锁定当前列"), [this] { mnu_Frozen_Click(); });
    view->addSeparator();
    mnu_ShowTY = item(view, "mnu_ShowTY", QStringLiteral("显示同意人员"), [this] { mnu_ShowTY_Click(); });
    mnu_ShowBTY =
        item(view, "mnu_ShowBTY", QStringLiteral("显示不同意人员"), [this] { mnu_ShowBTY_Click(); });
    mnu_ShowQQ = item(view, "mnu_ShowQQ", QStringLiteral("显示弃权人员"), [this] { mnu_ShowQQ_Click(); });
    view->addSeparator();
    mnu_ShowAll = item(view, "mnu_ShowAll", QStringLiteral("显示所有人员"), [this] { mnu_ShowAll_Click(); });
    view->addSeparator();
    mnuQuery = item(view, "mnuQuery", m_side.queryCaption, [this] { mnuQuery_Click(); });
    // The marks are the form's own state: a trigger does not toggle them by itself.
    for (QAction* mark : {mnu_Frozen, mnu_ShowTY, mnu_ShowBTY, mnu_ShowQQ, mnu_ShowAll, mnuQuery}) {
        // A checkable action flips its own mark before it emits triggered. This second connection
        // puts the mark back to the form's state, and it runs after the handler connected in
        // item(), since slots run in connection order. Choosing the marked view again, for
        // example, would otherwise clear its mark, as chooseView returns early.
        mark->setCheckable(true);
        connect(mark, &QAction::triggered, this,
                [this, mark] { mark->setChecked(mark == mnu_Frozen ? m_frozenMark : mark == m_viewMark); });
    }
    // Matches the first fill, which runs without a filter and so lists everyone.
    markView(mnu_ShowAll);
    ui::menuShortcutsFirst();
}

void JudgingForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layOutFrames();
}

void JudgingForm::layOutFrames()
{
    if (isMinimized())
        return;
    const QWidget* pic = centralWidget();
    // Half of the space left over on each axis. When the frame is larger than the window the
    // result would be negative, so 0 keeps its top left corner in sight.
    Frame2->move(std::max(0, (pic->width() - Frame2->width()) / 2),
                 std::max(0, (pic->height() - Frame2->height()) / 2));
}

void JudgingForm::showWriting(bool on)
{
    if (!on) {
        if (m_writing)
            m_writing->stop();
        Frame2->hide();
        return;
    }
    // The movie is created on first use and kept for later ones. If the file is absent, m_writing
    // stays null and the frame appears with its text alone; a file that is no valid movie is kept
    // but never attached or started.
    if (!m_writing) {
        const QString path = programPath(QStringLiteral("Write.gif"));
        if (QFile::exists(path)) {
            m_writing = new QMovie(path, {}, this);
            if (m_writing->isValid())
                Animation1->setMovie(m_writing);
        }
    }
    if (m_writing && m_writing->isValid())
        m_writing->start();
    layOutFrames();
    Frame2->raise();
    Frame2->show();
    // Paints the frame immediately. An ordinary update waits for the event loop, which does not
    // run while the caller is busy writing.
    Frame2->repaint();
}

void JudgingForm::closeEvent(QCloseEvent* event)
{
    // Starts as false, so if queryUnload does not get as far as giving an answer, the window stays
    // open.
    bool leave = false;
    ui::guarded([&] { leave = queryUnload(); });
    if (leave)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------- opening and the first fill

void JudgingForm::open()
{
    // Comes before the reading because the code below can return early or fail, and auto-save is
    // to be started in those cases too.
    if (!m_kind.isTitle())
        startAutoSave();
    try {
        db::Connection& db = m_session->MainConnection;
        QSqlQuery q = db.query(QStringLiteral("SELECT s.SenateName, s.%1 FROM %2 c INNER JOIN %3 s ON "
                                              "c.SenateID = s.SenateID ORDER BY c.RID")
                                   .arg(m_kind.codeColumn, m_kind.currentTable, m_kind.panelTable));
        // Without a current meeting m_candidates stays empty; the first fill then shows no rows
        // and the submit button stays disabled.
        if (!q.next())
            return;
        const QString codeList = q.value(1).toString();
        // The merit side cannot list candidates without codes and stops here, before the heading
        // is set. The title side goes on and passes even an empty code list to loadTitle.
        if (!m_kind.isTitle() && codeList.isEmpty())
            return;
        lblSenate->setText(q.value(0).toString());
        m_storedBallots = BallotStore(db, m_kind).judgeBallots(usenateid, m_session->LoginPassword);
        if (m_kind.isTitle()) {
            m_candidates = CandidateList::loadTitle(*m_session, usenateid, codeList);
        } else {
            m_candidates = CandidateList::loadMerit(*m_session, usenateid, codeList);
            if (!m_candidates->isEmpty()) {
                // Headers, papers and lessons are prepared only when there is somebody to show.
                // The texts are moved out of works, which is not used again.
                m_filler->SetVoteGridHeaders();
                MeritWorks works = MeritWorks::load(db, CandidateList::splitCodes(codeList));
                m_filler->setSourceTexts(QStringLiteral("LW"), std::move(works.papers));
                m_filler->setSourceTexts(QStringLiteral("GKK"), std::move(works.lessons));
            }
        }
        // No vote is held before the first fill, which is given m_votes to work with;
        // everyCandidateHasAVote later checks that none is missing.
        m_votes.clear();
    } catch (...) {
        // Without its candidates the form cannot take votes: it must not hold the judge as voting,
        // or the judge could neither submit nor leave.
        m_storedBallots.reset();
        m_candidates.reset();
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorWithLabels(QStringLiteral("系统发现错误"), error.code, error.text),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
    }
}

void JudgingForm::Timer1_Timer()
{
    if (!blnFirstFill)
        return;
    // Cleared and the timer stopped before the work begins, so a further tick during the fill
    // cannot start a second one.
    blnFirstFill = false;
    Timer1->stop();
    // The merit search button stays usable throughout.
    QList<QWidget*> held{cmdExit, CmdSubmit, cmdView};
    if (m_kind.isTitle())
        held << Command1;
    for (QWidget* control : held)
        control->setEnabled(false);
    mnu_Frozen->setEnabled(false);
    // Also when the fill fails: the judge must never be left without a way out.
    const auto release = qScopeGuard([this, held] {
        for (QWidget* control : held)
            control->setEnabled(true);
        // Has to follow the loop, which has just enabled every held control, CmdSubmit included.
        // Submitting is possible only while UWorkState is "0" and the candidates were loaded.
        CmdSubmit->setEnabled(UWorkState == QLatin1String("0") && m_candidates.has_value());
        mnu_Frozen->setEnabled(true);
        // A fill that stopped part-way leaves candidates without a vote: such a form cannot
        // submit, so it must not hold the judge as voting either.
        if (m_candidates && !everyCandidateHasAVote())
            m_storedBallots.reset();
    });
    // An empty filter selects every candidate. The counts are shown again afterwards because the
    // merit fill does not do it.
    refill({}, 0);
    ShowVoteCounts();
}

bool JudgingForm::everyCandidateHasAVote() const
{
    if (!m_candidates)
        return false;
    // An empty list passes, as there is nobody without a vote; a list that was never loaded does
    // not.
    for (qsizetype row = 0; row < m_candidates->size(); ++row) {
        if (!m_votes.contains(m_candidates->a0100(row)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- the grid

void JudgingForm::refill(const CandidateList::Predicate& filter, int mode)
{
    m_filter = filter;
    FpSp->hide();
    // A scope guard, so the grid becomes visible again even when the fill throws, as the merit
    // fill may.
    const auto showAgain = qScopeGuard([this] { FpSp->show(); });
    FillVoteGrid(mode);
}

void JudgingForm::FillVoteGrid(int mode)
{
    // The current candidate belongs to the view being left and might not be in the new one, so the
    // judge has to choose again.
    m_current.reset();
    m_shown.clear();
    if (m_candidates) {
        if (m_filter) {
            // m_shown translates between grid and list: grid row r shows list row m_shown[r - 1].
            // With the list rows 2 and 5 shown, grid row 2 is list row 5. Every handler that gets
            // a grid row depends on this.
            m_shown = m_candidates->rows(m_filter);
        } else {
            for (qsizetype i = 0; i < m_candidates->size(); ++i)
                m_shown << i;
        }
    }
    if (m_shown.isEmpty()) {
        // An empty view ends here, without touching the frozen columns or the counts.
        FpSp->setMaxRows(0);
        return;
    }
    try {
        m_filler->FillVoteGrid(*m_candidates, m_shown, mode, m_votes, PBar);
    } catch (...) {
        // The title fill reports its own failures; the merit fill leaves them to its caller.
        if (!m_side.fillEndsWithCounts)
            throw;
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorWithLabels(QStringLiteral("系统发生错误"), error.code, error.text),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
        // Leaving here keeps the highlighting, the frozen columns and the counts as they were
        // before the failed fill.
        return;
    }
    if (m_side.fillEndsWithCounts) {
        intPrevRow = 1;
        m_filler->HighlightCurrentRow(intPrevRow, intCurRow);
    }
    // Each completed fill goes back to four frozen columns and sets the mark to match, whatever
    // the judge had chosen through the menu.
    FpSp->setFrozenCols(4);
    m_frozenMark = true;
    mnu_Frozen->setChecked(true);
    if (m_side.fillEndsWithCounts)
        ShowVoteCounts();
}

void JudgingForm::ShowVoteCounts()
{
    m_countsPanel->setText(VoteGridFiller::countsText(m_filler->counts()));
    // Widens the panel for a long text so that it is not cut off. As it starts from the side's
    // fixed width each time, the panel can become narrow again.
    m_countsPanel->setMinimumWidth(std::max(m_side.statusPanelWidth, m_countsPanel->sizeHint().width()));
}

void JudgingForm::mnu_Frozen_Click()
{
    m_frozenMark = !m_frozenMark;
    mnu_Frozen->setChecked(m_frozenMark);
    // Freezing goes up to the active column, not back to the four columns set by a fill; 0
    // releases them all.
    FpSp->setFrozenCols(m_frozenMark ? FpSp->activeCol() : 0);
}

// ---------------------------------------------------------------- voting

int JudgingForm::gridRowOf(qsizetype row) const
{
    // indexOf counts from 0 and grid rows from 1. For a candidate outside the view it gives -1, so
    // the result is 0, which voteThroughSheet takes as "not in the grid".
    return int(m_shown.indexOf(row)) + 1;
}

void JudgingForm::setCurrentCandidate(std::optional<qsizetype> row)
{
    // row is an index into m_candidates, not a grid row. Passing nothing clears the choice but
    // leaves the last name in the status bar.
    m_current = row;
    if (row)
        m_currentPanel->setText(QStringLiteral("当前人员：") +
                                m_candidates->value(*row, QStringLiteral("a0101")).toString());
}

void JudgingForm::FpSp_Click(int col, int row)
{
    // A click outside the candidate rows, such as on the heading, leaves the current candidate as
    // it is.
    if (row > 0 && row <= m_shown.size())
        setCurrentCandidate(m_shown.at(row - 1));
    intCurRow = row;
    intCurCol = col;
    // Needs both the old and the new row, so intPrevRow may be overwritten only after this call.
    m_filler->HighlightCurrentRow(intPrevRow, intCurRow);
    intPrevRow = row;
}

void JudgingForm::FpSp_ComboSelChange(int col, int row, int position)
{
    // Votes are cast in column 1. The row check protects the lookup in m_shown, which is one
    // shorter in its highest index than the row number.
    if (col != 1 || row < 1 || row > m_shown.size())
        return;
    const qsizetype listRow = m_shown.at(row - 1);
    m_current = listRow;
    const QString a0100 = m_candidates->a0100(listRow);
    // A negative position means that no entry is selected, so it does not overwrite the stored
    // vote.
    if (position >= 0)
        m_votes.replace(a0100, position);
    m_filler->colourRow(row, position);
    // The flag is what the agree, disagree and abstain views search by. The grid is not filled
    // again here, so a candidate whose vote no longer fits the view stays in sight until the next
    // fill.
    m_candidates->setFlag(listRow, position);
    ShowVoteCounts();
}

void JudgingForm::voteThroughSheet(qsizetype row, int gridRow)
{
    ui::BusyCursor busy;
    const QString a0100 = m_candidates->a0100(row);
    // For a candidate in the grid the combo box gives the present vote. Otherwise it comes from
    // m_votes, with agreement as the starting value when none is stored.
    const int shown =
        gridRow > 0 ? FpSp->comboIndex(1, gridRow) : m_votes.position(a0100).value_or(vote::kAgree);
    // The sheet waits for the judge, so the busy cursor must be gone before it opens.
    busy.restore();
    // The sheet counts votes from one higher than the grid does: position 1 goes out as 2, and an
    // answer of 3 comes back as 2. An answer outside the three votes changes nothing.
    const int chosen = sheets::showCandidateSheet(*m_session, m_side.sheet(), a0100, shown + 1, 0, this) - 1;
    if (chosen < vote::kAgree || chosen > vote::kAbstain)
        return;
    // The views find candidates by flag, so the sheet's vote goes there too.
    if (m_votes.replace(a0100, chosen))
        m_candidates->setFlag(row, chosen);
    if (gridRow > 0) {
        // The combo box and the row colour are set here so that the grid shows the same vote as
        // m_votes; a candidate who is not in the grid has neither.
        FpSp->setComboIndex(1, gridRow, chosen);
        m_filler->colourRow(gridRow, chosen);
    }
    ShowVoteCounts();
}

void JudgingForm::FpSp_DblClick(int /*col*/, int row)
{
    if (row < 1 || row > m_shown.size())
        return;
    const qsizetype listRow = m_shown.at(row - 1);
    m_current = listRow;
    voteThroughSheet(listRow, row);
}

void JudgingForm::cmdView_Click()
{
    // Nothing is chosen after a fill until the judge clicks a row or votes, so this is a normal
    // case, not an error.
    if (!m_current) {
        ui::message(QStringLiteral("请选择人员！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // m_current is a list row, which gridRowOf turns into the grid row of the present view.
    voteThroughSheet(*m_current, gridRowOf(*m_current));
}

// ---------------------------------------------------------------- views and search

void JudgingForm::markView(QAction* item)
{
    // Makes the entry the only marked view. m_viewMark is the state that the connections in
    // buildMenus restore the marks from.
    m_viewMark = item;
    for (QAction* view : {mnu_ShowTY, mnu_ShowBTY, mnu_ShowQQ, mnu_ShowAll, mnuQuery})
        view->setChecked(view == item);
}

void JudgingForm::chooseView(QAction* item, int position, int mode)
{
    // Choosing the marked view again does nothing, so it does not drop candidates whose votes have
    // changed since the fill.
    if (m_viewMark == item)
        return;
    markView(item);
    // A negative position stands for no filter, and the empty predicate lets FillVoteGrid list
    // everyone. Any other value keeps the candidates whose flag equals it.
    refill(position < 0 ? CandidateList::Predicate() : CandidateList::flagIs(position), mode);
    ShowVoteCounts();
}

void JudgingForm::mnu_ShowTY_Click()
{
    chooseView(mnu_ShowTY, vote::kAgree, 0);
}

void JudgingForm::mnu_ShowBTY_Click()
{
    chooseView(mnu_ShowBTY, vote::kDisagree, 1);
}

void JudgingForm::mnu_ShowQQ_Click()
{
    chooseView(mnu_ShowQQ, vote::kAbstain, 2);
}

void JudgingForm::mnu_ShowAll_Click()
{
    chooseView(mnu_ShowAll, -1, 0);
}

void JudgingForm::runSearch()
{
    // There is no early return for an already marked entry as in chooseView, so one search can
    // follow another.
    markView(mnuQuery);
    const std::optional<CandidateSearchChoice> choice = askCandidateSearch(*m_session, m_kind, this);
    if (!choice)
        return;
    const CandidateList::Predicate filter = searchFilter(*choice, m_kind);
    if (!m_candidates || m_candidates->rows(filter).isEmpty()) {
        // The grid is emptied by hand below because a fill with this cleared filter would list
        // every candidate instead of none.
        m_filter = {};
        ui::message(m_side.noMatchMessage, QStringLiteral("提示"), ui::Icon::Information);
        m_shown.clear();
        m_current.reset();
        FpSp->setMaxRows(0);
        return;
    }
    m_filter = filter;
    // Called directly rather than through refill, so the grid stays visible while it is filled.
    FillVoteGrid(0);
    if (!m_side.fillEndsWithCounts)
        ShowVoteCounts();
}

void JudgingForm::mnuQuery_Click()
{
    runSearch();
}

void JudgingForm::Command1_Click()
{
    runSearch();
    // Brings the counts panel up to date also when runSearch returned early, after a cancel or a
    // search without a match.
    ShowVoteCounts();
}

} // namespace zcps::judging
