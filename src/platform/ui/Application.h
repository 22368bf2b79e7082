#pragma once

#include <QApplication>

namespace zcps::ui {

// The programs' application object: an exception that escapes an event handler is shown
// ("错误提示", number and text) and the program keeps running.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an event as QApplication does, reporting what escapes the handler; returns false then.
    static bool deliver(QObject* receiver, QEvent* event);
};

} // namespace zcps::ui
