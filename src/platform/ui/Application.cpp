#include "ui/Application.h"

#include "ui/MenuShortcuts.h"
#include "ui/Ui.h"

namespace zcps::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    menuShortcutsFirst();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return deliver(receiver, event);
}

bool Application::deliver(QObject* receiver, QEvent* event)
{
    try {
        return static_cast<QApplication*>(QCoreApplication::instance())
            ->QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace zcps::ui
