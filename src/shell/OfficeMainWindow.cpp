/*
 * Builds a management main window from its table and runs the commands behind its items. The
 * constructor makes menus and buttons, which store their actions by name, then enables those whose
 * window or job is available. A click goes through runItem, which checks availability again and
 * guards against errors, to runCommand, which either opens the target window or hands over to the
 * virtual runJob. The person list and the meeting console first query the database and stop with a
 * message when something they need is absent. The background picture is loaded by a resize event,
 * not by the constructor.
 */
#include "shell/OfficeMainWindow.h"

#include "app/Session.h"
#include "panel/EvaluationKind.h"
#include "shell/NumberingJob.h"
#include "shell/OfficeChecks.h"
#include "shell/OfficeHooks.h"
#include "shell/TemplateExports.h"
#include "ui/Ui.h"

#include <QAction>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

// Declared and defined at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
void zcpsInitShellResources();

namespace zcps::shell {

namespace {

int primaryScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

// The table is kept by reference and read again on each click, so it must outlive the window.
OfficeMainWindow::OfficeMainWindow(Session& session, const MainWindowTable& table, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_table(table), m_opener(session, this),
      m_screenWidth(primaryScreenWidth)
{
    zcpsInitShellResources();
    setObjectName(table.windowName);
    setWindowTitle(table.caption);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // The picture follows the client area and never holds the window to its own size.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setMinimumSize(0, 0);
    setCentralWidget(Image1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel1 = new QLabel(table.caption, StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel3 = new QLabel(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), StatusBar1);
    StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    StatusBar1->addPermanentWidget(StatusPanel3);
    setStatusBar(StatusBar1);

    buildMenus();
    buildButtons();
    // Looks the actions up in m_actions, so it must follow both builders. It runs once here:
    // windows or hooks registered later need another call before their items become enabled.
    refreshEnabled();
    // On a window not yet shown Qt holds the resize event back until the show, so a screen width
    // source set after construction still decides the picture.
    resize(1024, 720);
}

OfficeMainWindow::~OfficeMainWindow() = default;

void OfficeMainWindow::buildMenus()
{
    for (const Menu& entry : m_table.menus) {
        QMenu* menu = menuBar()->addMenu(entry.caption);
        menu->setObjectName(entry.name);
        m_menus.insert(entry.name, menu);
        if (entry.hidden)
            menu->menuAction()->setVisible(false);
        for (const MenuItem& item : entry.items) {
            if (item.isSeparator()) {
                QAction* separator = menu->addSeparator();
                separator->setObjectName(item.name);
                m_actions.insert(item.name, separator);
                continue;
            }
            QAction* action = makeAction(item, menu);
            // An invisible action does not answer its shortcut, so the items are hidden along with
            // the menu's own entry.
            if (entry.hidden)
                action->setVisible(false);
            menu->addAction(action);
        }
    }
}

void OfficeMainWindow::buildButtons()
{
    if (m_table.buttons.isEmpty())
        return;
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const MenuItem& item : m_table.buttons)
        Toolbar1->addAction(makeAction(item, Toolbar1));
}

// The action belongs to its menu or tool bar. Names must be unique across menus and buttons: a
// second item of the same name would replace the first in m_actions, and refreshEnabled would no
// longer reach the first.
QAction* OfficeMainWindow::makeAction(const MenuItem& item, QWidget* owner)
{
    auto* action = new QAction(item.caption, owner);
    action->setObjectName(item.name);
    if (!item.key.isEmpty())
        action->setShortcut(QKeySequence(item.key));
    // A hidden item is out of reach: invisible, and its key does nothing.
    if (item.hidden)
        action->setVisible(false);
    const QString name = item.name;
    connect(action, &QAction::triggered, this, [this, name] { runItem(name); });
    m_actions.insert(item.name, action);
    return action;
}

QAction* OfficeMainWindow::action(const QString& name) const
{
    return m_actions.value(name);
}

QMenu* OfficeMainWindow::menu(const QString& name) const
{
    return m_menus.value(name);
}

// Items that open a window need a registered factory for their target, and the paper export needs
// its hook; the other jobs count as available without a check. A Job value without a case here
// ends at the final false, so its item is disabled.
bool OfficeMainWindow::isAvailable(const MenuItem& item) const
{
    if (item.hidden)
        return false;
    const MenuCommand& command = item.command;
    const OfficeHooks& hooks = OfficeHooks::instance();
    switch (command.job) {
    case Job::None:
    case Job::OpenPersonList:
    case Job::OpenMeetingConsole:
        return !command.target.isEmpty() && WindowOpener::canOpen(command.target);
    case Job::Exit:
    case Job::CreateNumbers:
    case Job::BuildTemplateLibrary:
    case Job::ExportUpdateData:
        return true;
    case Job::ExportPaperData:
        return bool(hooks.sendDiscourse);
    }
    return false;
}

void OfficeMainWindow::refreshEnabled()
{
    const auto refresh = [this](const MenuItem& item) {
        if (QAction* a = action(item.name); a && !item.isSeparator())
            a->setEnabled(isAvailable(item));
    };
    for (const Menu& menu : m_table.menus) {
        for (const MenuItem& item : menu.items)
            refresh(item);
    }
    for (const MenuItem& item : m_table.buttons)
        refresh(item);
}

// Availability is checked here too because a caller can pass any name, while Qt only stops clicks
// on disabled actions. An unknown name does nothing.
void OfficeMainWindow::runItem(const QString& name)
{
    const MenuItem* item = m_table.item(name);
    if (!item || !isAvailable(*item))
        return;
    ui::guarded([this, item] { runCommand(*item); });
}

void OfficeMainWindow::runCommand(const MenuItem& item)
{
    if (item.command.job == Job::None)
        m_opener.open(item.command);
    else
        runJob(item);
}

void OfficeMainWindow::runJob(const MenuItem& item)
{
    const MenuCommand& command = item.command;
    switch (command.job) {
    case Job::None:
        break;
    case Job::OpenPersonList:
        OpenPersonList(command);
        break;
    case Job::OpenMeetingConsole:
        OpenMeetingConsole(command);
        break;
    case Job::Exit:
        // With WA_DeleteOnClose set, close() leaves the deletion to the event loop, so this
        // handler still returns into a living window.
        close();
        break;
    case Job::CreateNumbers:
        createEvaluationNumbers(m_session,
                                m_table.side == OfficeSide::Title ? EvaluationNumbering::Kind::Title
                                                                  : EvaluationNumbering::Kind::Merit,
                                this);
        break;
    case Job::BuildTemplateLibrary:
        TemplateExports(m_session).BuildTemplateLibrary();
        break;
    case Job::ExportUpdateData:
        TemplateExports(m_session).ExportUpdateData(m_table.side == OfficeSide::Merit);
        break;
    case Job::ExportPaperData:
        TemplateExports(m_session).ExportPaperData();
        break;
    }
}

// The units window asks for the state of both sides and passes it on to the list: merit units
// alone give 2, both sides give 3, and 0 stops with the message. The other windows count only
// their own unit table. The command is copied because the table's own is const.
void OfficeMainWindow::OpenPersonList(const MenuCommand& command)
{
    OfficeChecks checks(m_session.MainConnection);
    MenuCommand show = command;
    bool hasUnits = false;
    if (m_table.side == OfficeSide::Units) {
        const int state = checks.unitSummaryShowState();
        show.members.insert(QStringLiteral("UFormShowStatue"), state);
        hasUnits = state > 0;
    } else {
        hasUnits = checks.unitCount(evaluationKind(m_table.side).unitTable) > 0;
    }
    if (!hasUnits) {
        ui::information(QStringLiteral("没有单位信息，请进入单位管理建立单位！"), QStringLiteral("系统提示"));
        return;
    }
    m_opener.open(show);
}

void OfficeMainWindow::OpenMeetingConsole(const MenuCommand& command)
{
    OfficeChecks checks(m_session.MainConnection);
    switch (checks.meetingState(evaluationKind(m_table.side))) {
    case OfficeChecks::Meeting::NoCurrentMeeting:
        ui::information(QStringLiteral("没有设置当前评审议题，请进行设置后，再开始评审！"),
                        QStringLiteral("提示"));
        return;
    case OfficeChecks::Meeting::NoJudges:
        ui::information(QStringLiteral("对当前评审议题没有分配评委！"), QStringLiteral("提示"));
        return;
    case OfficeChecks::Meeting::Ready:
        m_opener.open(command);
        return;
    }
}

void OfficeMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    if (!m_pictureLoaded)
        LoadBackgroundPicture();
}

// A width of 800 takes the small picture, 801 and above the large one. The once-only flag is
// tested in resizeEvent, not here, so a direct call chooses again.
void OfficeMainWindow::LoadBackgroundPicture()
{
    m_picture = m_screenWidth() <= 800 ? QStringLiteral(":/shell/background800.png")
                                       : QStringLiteral(":/shell/background1024.png");
    Image1->setPixmap(QPixmap(m_picture));
    m_pictureLoaded = true;
}

} // namespace zcps::shell

void zcpsInitShellResources()
{
    Q_INIT_RESOURCE(shell);
}
