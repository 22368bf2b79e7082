/*
 * Collects a user name, a password and the applicant kind, opens the file database and hands over
 * to the applicant editor. Values travel through the session: DoLogin() stores them there first,
 * and the connection, the account check and the login file are then served from it. The login file
 * is read at construction and written once the account check has passed.
 */
#include "startup/Frm_Grb_Login.h"

#include "app/Session.h"
#include "startup/ConnectionOpener.h"
#include "startup/LoginControls.h"
#include "startup/LoginFile.h"
#include "startup/Openers.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::startup {

namespace {
constexpr int kTimeoutSeconds = 20;
}

Frm_Grb_Login::Frm_Grb_Login(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_session(session)
{
    setObjectName(QStringLiteral("Frm_Grb_Login"));
    setWindowTitle(QStringLiteral("登录"));
    // The form deletes itself on close, so it must be created with new and not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = makeLoginToolbar(this, [this] { DoLogin(); });

    Text1 = makeLoginBox(this, "Text1");
    Text1->setReadOnly(true);
    Text1->setVisible(false); // the database path comes from the login file only
    Text2 = makeLoginBox(this, "Text2");
    Text3 = makeLoginBox(this, "Text3", [this] { DoLogin(); });
    Option1 = new QRadioButton(QStringLiteral("职称参评人员"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("评优参评人员"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名"), Text2);
    form->addRow(QStringLiteral("口  令"), Text3);
    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(Text1);
    // Tab runs from the password to the user name and then to the two options, starting at the box
    // that gets the focus.
    setTabOrder(Text3, Text2);
    setTabOrder(Text2, Option1);
    setTabOrder(Option1, Option2);

    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    ui::makeTopmost(this);
    ui::centreWhenShown(this);
    // Fills the boxes, so it has to come after they are created.
    ReadLoginFile();
    Text3->setFocus();
}

void Frm_Grb_Login::ReadLoginFile()
{
    if (const auto record = LoginFile::readReporting()) {
        Text1->setText(record->dataSource);
        Text2->setText(record->userName);
        m_session.DbName = record->dbName;
    } else {
        // Without a record, DbName and the data source both take this same path.
        const QString path = programPath(QStringLiteral("Data.mdb"));
        Text1->setText(path);
        Text2->setText(QStringLiteral("Admin"));
        m_session.DbName = path;
    }
}

void Frm_Grb_Login::WriteLoginFile()
{
    LoginFile::writeReporting({m_session.DataSource, m_session.LoginUserName, m_session.DbName});
}

void Frm_Grb_Login::DoLogin()
{
    m_session.LoginUserName = Text2->text();
    m_session.LoginPassword = Text3->text();
    m_session.DataSource = Text1->text();
    // Trimming serves this test only: a name of blanks is refused, but a name with outer blanks
    // goes on as typed.
    if (m_session.LoginUserName.trimmed().isEmpty()) {
        ui::message(QStringLiteral("请输入用户名！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // The opener shows its own message on failure, so the form just stays open for another try.
    if (!openFileConnection(m_session, kTimeoutSeconds))
        return;

    if (!checkLoginAccount(m_session))
        return;

    // Reached only after the connection and the account check succeed, so a failed login leaves
    // the stored record as it was.
    WriteLoginFile();
    // A002 is the starting choice, since the constructor checks Option2.
    const QString personType = Option1->isChecked() ? QStringLiteral("A001") : QStringLiteral("A002");
    // The editor is up before the login goes, so the program never runs out of windows.
    openApplicantEditor(m_session, personType, 2);
    close();
}

} // namespace zcps::startup
