/*
 * Builds the tool bar and entry boxes of the login windows and checks the typed account against
 * the database. The callbacks are connected with the window as their context, so they stop being
 * called once it is destroyed. checkLoginAccount takes everything from the session, so its
 * connection must be open and its user name and password filled in beforehand.
 */
#include "startup/LoginControls.h"

#include "app/Session.h"
#include "startup/AccountStore.h"
#include "ui/FormDialog.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

namespace zcps::startup {

QToolBar* makeLoginToolbar(QWidget* window, const std::function<void()>& login,
                           const std::function<void()>& exit)
{
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* loginAction = bar->addAction(QStringLiteral("登　录"));
    loginAction->setObjectName(QStringLiteral("login"));
    QAction* exitAction = bar->addAction(QStringLiteral("退　出"));
    exitAction->setObjectName(QStringLiteral("exit"));
    QObject::connect(loginAction, &QAction::triggered, window, login);
    // Calling an empty std::function throws, so a missing exit callback is replaced by quitting
    // the program.
    if (exit)
        QObject::connect(exitAction, &QAction::triggered, window, exit);
    else
        QObject::connect(exitAction, &QAction::triggered, window, [] { ui::quitProgram(); });
    return bar;
}

QLineEdit* makeLoginBox(QWidget* window, const char* name, const std::function<void()>& loginOnEnter)
{
    // The callback decides the kind of box: with one, the text is hidden and Enter runs it;
    // without one, a plain entry box is made.
    if (!loginOnEnter)
        return ui::makeEntryBox(window, name);
    auto* box = new QLineEdit(window);
    box->setObjectName(QLatin1String(name));
    ui::installSelectAllOnFocus(box);
    box->setEchoMode(QLineEdit::Password);
    QObject::connect(box, &QLineEdit::returnPressed, window, loginOnEnter);
    return box;
}

bool checkLoginAccount(Session& session)
{
    try {
        const AccountStore account(session.MainConnection);
        if (!account.exists()) {
            ui::message(QStringLiteral("在【SysUserID】表中缺少登录信息！\n错误号：\n错误描述：\n"),
                        QStringLiteral("登录提示"), ui::Icon::Critical);
            return false;
        }
        // The row's existence is tested first, so that a missing row gets its own message and is
        // not taken for a wrong password.
        if (!account.matches(session.LoginUserName, session.LoginPassword)) {
            ui::message(QStringLiteral("用户名或密码输入错误，请重新输入！"), QStringLiteral("系统提示"),
                        ui::Icon::Critical);
            return false;
        }
        return true;
    } catch (...) {
        ui::reportException(std::current_exception());
        return false;
    }
}

} // namespace zcps::startup
