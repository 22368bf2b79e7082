#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zcps::ui {

// A control's validate event: a check that runs when the focus is about to leave the control for
// another control of the same window (Tab, Enter where it moves on, a click, or any other move), and
// that can keep the focus where it is. A key or a click that would leave is held back until the
// check has passed, so a refused click never reaches the button it was aimed at. Moves to another
// window (a message box, another program) are not leaves. The check never runs inside itself: while
// its own message box is up, nothing triggers it again.
class LeaveValidator : public QObject
{
    Q_OBJECT
public:
    // True: the focus may leave.
    using Check = std::function<bool()>;

    // Attaches the check to the control (the validator lives as long as the control).
    static LeaveValidator* install(QWidget* control, Check check);
    // The validator attached to the widget or to the nearest ancestor that has one.
    [[nodiscard]] static LeaveValidator* of(QWidget* widget);
    // Runs the check of the control that holds the window's focus, as a leave would (before the
    // window closes, or a command works on what was typed). True when there is none.
    static bool validateFocused(QWidget* window);

    // Runs the check now. False keeps the focus; also false when the check is running already.
    bool validate();

    // Whether Tab and Enter are leaves (a grid keeps them for moving between its own cells).
    void setKeysLeave(bool keysLeave) { m_keysLeave = keysLeave; }
    [[nodiscard]] bool keysLeave() const { return m_keysLeave; }
    [[nodiscard]] QWidget* control() const { return m_control; }
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    LeaveValidator(QWidget* control, Check check);
    friend class LeaveWatcher;

    QPointer<QWidget> m_control;
    Check m_check;
    bool m_running = false;
    bool m_keysLeave = true;
    // A held-back key or click passed the check; the focus move it causes needs no second check.
    bool m_passed = false;
};

} // namespace zcps::ui
