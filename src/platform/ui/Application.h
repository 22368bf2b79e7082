#pragma once

#include <QApplication>

namespace zcps::ui {

// The programs' application object: an exception that escapes an event handler is shown
// ("错误提示", number and text) and the program keeps running. Qt's standard dialogs and buttons
// speak Chinese, and every database connection is closed before the application ends. Menu
// shortcuts win over the editing keys of boxes, password boxes show "*", and a termination signal
// ends the program in order.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Loads Qt's own Chinese texts (standard buttons, file dialogs): a copy in the program folder's
    // "translations" folder first, else Qt's. False when none was found.
    static bool installQtTranslations();

    // Password boxes show "*" for every character, whatever the platform style draws.
    static void installPasswordStars();

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an event as QApplication does, reporting what escapes the handler; returns false then.
    static bool deliver(QObject* receiver, QEvent* event);

    // SIGTERM and SIGHUP (a desktop logging out, a terminal closing) no longer end the program on
    // the spot: endAfterSignal runs on the event loop instead. Any QApplication may use it.
    static void endOnTerminationSignals();
    // Writes what each window's focused box or cell holds, as leaving it would, without a question
    // or message (a refused text is not written), then ends the event loop. A window takes part
    // through its invokable commitPendingEdits(), or else its focused box's leave check.
    static void endAfterSignal();
};

} // namespace zcps::ui
