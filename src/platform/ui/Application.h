#pragma once

#include <QApplication>

namespace zcps::ui {

// The programs' application object: an exception that escapes an event handler is shown
// ("错误提示", number and text) and the program keeps running. Qt's standard dialogs and buttons
// speak Chinese, and every database connection is closed before the application ends.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Loads Qt's own Chinese texts (standard buttons, file dialogs): a copy in the program folder's
    // "translations" folder first, else Qt's. False when none was found.
    static bool installQtTranslations();

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an event as QApplication does, reporting what escapes the handler; returns false then.
    static bool deliver(QObject* receiver, QEvent* event);
};

} // namespace zcps::ui
