/*
 * Runs the management login, from filling the boxes to opening a work mode's main window. The
 * constructor builds the window and has ReadLoginFile fill it, which also sets the session's
 * database name. DoLogin copies the boxes into the session, refuses empty ones, opens the
 * connection, checks the account, records the login and then opens the main window. The session is
 * the shared state here: openConnection and the account check work from it, so it has to be filled
 * before they run.
 */
#include "startup/Frm_Login.h"

#include "app/Session.h"
#include "db/Connection.h"
#include "startup/ConnectionOpener.h"
#include "startup/LoginControls.h"
#include "startup/LoginFile.h"
#include "startup/SortOrderTable.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::startup {

namespace {
constexpr int kTimeoutSeconds = 40;
}

Frm_Login::Frm_Login(Session& session, std::optional<WorkMode> workMode, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_session(session), m_workMode(workMode)
{
    setObjectName(QStringLiteral("Frm_Login"));
    setWindowTitle(QStringLiteral("登 录"));
    // The window frees itself once closed, so it has to be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = makeLoginToolbar(this, [this] { DoLogin(); });

    Text1 = makeLoginBox(this, "Text1");
    Text2 = makeLoginBox(this, "Text2");
    Text3 = makeLoginBox(this, "Text3", [this] { DoLogin(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("服务器"), Text1);
    form->addRow(QStringLiteral("用户名"), Text2);
    form->addRow(QStringLiteral("口  令"), Text3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(form);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);

    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    ui::makeTopmost(this);
    ui::centreWhenShown(this);
    // Comes after the boxes exist, because it writes into Text1 and Text2.
    ReadLoginFile();
}

// Case and surrounding blanks don't matter: " Title " gives Title. An empty argument gives
// nullopt, which DoLogin refuses later.
std::optional<WorkMode> Frm_Login::parseWorkMode(const QString& argument)
{
    const QString a = argument.trimmed().toLower();
    if (a == QLatin1String("title"))
        return WorkMode::Title;
    if (a == QLatin1String("merit"))
        return WorkMode::Merit;
    if (a == QLatin1String("units"))
        return WorkMode::Units;
    return std::nullopt;
}

void Frm_Login::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives on losing the focus as well as on gaining it; the second test keeps
    // only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Text1->setFocus();
        Text1->selectAll();
    }
}

void Frm_Login::ReadLoginFile()
{
    if (const auto record = LoginFile::readReporting()) {
        Text1->setText(record->dataSource);
        Text2->setText(record->userName);
        m_session.DbName = record->dbName;
    } else {
        Text1->setText(QStringLiteral("(Local)"));
        Text2->setText(QStringLiteral("Sa"));
        // No box shows the database name, so both branches have to set it.
        m_session.DbName = QStringLiteral("Norvex");
    }
}

void Frm_Login::DoLogin()
{
    m_session.LoginUserName = Text2->text();
    m_session.LoginPassword = Text3->text();
    m_session.DataSource = Text1->text();
    if (Text1->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("请输入服务器名称！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    if (Text2->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("请输入用户名！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // Past this point m_workMode holds a value, which openConnection relies on when it
    // dereferences it.
    if (!m_workMode) {
        ui::message(QStringLiteral("WorkMod参数不正确！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    // A work mode leads into the office's data: the same account check as the applicant login.
    if (!openConnection() || !checkLoginAccount(m_session))
        return;
    // Saves the text of the box, not m_session.DataSource: in Units mode openConnection has
    // replaced that with the path of Data.mdb.
    LoginFile::writeReporting({Text1->text(), m_session.LoginUserName, m_session.DbName});
    openMainWindow(m_session, *m_workMode);
    close();
}

bool Frm_Login::openConnection()
{
    if (*m_workMode == WorkMode::Units) {
        // The unit-summary side always works on the database file beside the program.
        m_session.DataSource = programPath(QStringLiteral("Data.mdb"));
        return openFileConnection(m_session, kTimeoutSeconds);
    }
    // Outside Units mode the typed text decides: a file path is opened as a database file, a name
    // such as "(Local)" as a server.
    if (db::Connection::isFilePath(m_session.DataSource))
        return openFileConnection(m_session, kTimeoutSeconds);
    return openServerConnection(m_session, kTimeoutSeconds);
}

void Frm_Login::createTable()
{
    createSortOrderTable(m_session.MainConnection);
}

bool Frm_Login::TableExists(const QString& tableName)
{
    return m_session.MainConnection.tableExists(tableName);
}

} // namespace zcps::startup
