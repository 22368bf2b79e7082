#include "startup/LoginControls.h"

#include "ui/FormDialog.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

namespace zcps::startup {

QToolBar* makeLoginToolbar(QWidget* window, const std::function<void()>& login)
{
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* loginAction = bar->addAction(QStringLiteral("登　录"));
    loginAction->setObjectName(QStringLiteral("login"));
    QAction* exitAction = bar->addAction(QStringLiteral("退　出"));
    exitAction->setObjectName(QStringLiteral("exit"));
    QObject::connect(loginAction, &QAction::triggered, window, login);
    QObject::connect(exitAction, &QAction::triggered, window, [] { ui::quitProgram(); });
    return bar;
}

QLineEdit* makeLoginBox(QWidget* window, const char* name, const std::function<void()>& loginOnEnter)
{
    if (!loginOnEnter)
        return ui::makeEntryBox(window, name);
    auto* box = new QLineEdit(window);
    box->setObjectName(QLatin1String(name));
    ui::installSelectAllOnFocus(box);
    box->setEchoMode(QLineEdit::Password);
    QObject::connect(box, &QLineEdit::returnPressed, window, loginOnEnter);
    return box;
}

} // namespace zcps::startup
