/*
 * Sets up behaviour for the whole program at start: Qt's Chinese texts, stars in password fields
 * and an orderly end on termination signals. Events pass from notify to deliver, which catches
 * exceptions before they unwind into Qt's event loop. On Unix a signal handler only writes a byte
 * to a socket pair; the notifier at the other end then runs endAfterSignal in the event loop,
 * which has open windows commit their edits and quits.
 */
#include "ui/Application.h"

#include "app/Session.h"
#include "db/Connection.h"
#include "ui/DatabaseWait.h"
#include "ui/LeaveValidator.h"
#include "ui/MenuShortcuts.h"
#include "ui/Ui.h"
#include "ui/UnattendedService.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QProxyStyle>
#include <QTranslator>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zcps::ui {

namespace {

#ifdef Q_OS_UNIX
// The handler writes to end 0 and the notifier watches end 1.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    // The value is irrelevant; its arrival wakes the notifier.
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}
#endif

class PasswordStarStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installQtTranslations();
    installPasswordStars();
    menuShortcutsFirst();
    endOnTerminationSignals();
    keepPaintingWhileDatabaseWaits();
}

Application::~Application()
{
    // Runs before the QApplication base is destroyed, so the connections close while Qt is still
    // up.
    db::Connection::closeAll();
}

void Application::installPasswordStars()
{
    // Skips a style that is already in place; setStyle takes ownership of the new one.
    if (!dynamic_cast<PasswordStarStyle*>(QApplication::style()))
        QApplication::setStyle(new PasswordStarStyle);
}

bool Application::installQtTranslations()
{
    // Set only on success, so a failed attempt can be repeated later.
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The program's own folder is tried before Qt's.
    for (const QString& folder :
         {programPath(QStringLiteral("translations")), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            installed = translator;
            return true;
        }
    }
    delete translator;
    return false;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return deliver(receiver, event);
}

bool Application::deliver(QObject* receiver, QEvent* event)
{
    try {
        // The qualified call skips the virtual notify, which would lead back here without end.
        return static_cast<QApplication*>(QCoreApplication::instance())
            ->QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

void Application::endOnTerminationSignals()
{
#ifdef Q_OS_UNIX
    // Becomes null when the application object deletes the notifier, so a later one can set it up
    // again.
    static QPointer<QSocketNotifier> notifier;
    if (notifier || !qApp)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
        endAfterSignal();
    });
    // Installed last, once the sockets and the notifier are ready for a signal's byte.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls interrupted by the signal resume where the system supports it.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
}

void Application::endAfterSignal()
{
    // Nobody is there to answer while the program ends.
    UnattendedService unattended;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        try {
            bool done = false;
            // Asked only of windows that have it, so the others leave no warning in the output.
            const bool hasCommit = window->metaObject()->indexOfMethod("commitPendingEdits()") >= 0;
            // The direct call finishes before the exit below. Windows without the method, or where
            // the call fails, get their focused field validated instead; the returned bool does
            // not stop the exit.
            if (!hasCommit || !QMetaObject::invokeMethod(window, "commitPendingEdits", Qt::DirectConnection,
                                                         Q_RETURN_ARG(bool, done)))
                LeaveValidator::validateFocused(window);
        } catch (...) {
            // Ending anyway: what could not be written is lost, as it would be at once without us.
        }
    }
    // Asks the event loop to return instead of ending the process on the spot.
    QCoreApplication::exit(0);
}

} // namespace zcps::ui
