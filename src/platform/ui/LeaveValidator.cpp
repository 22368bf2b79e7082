#include "ui/LeaveValidator.h"

#include "ui/Ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

namespace zcps::ui {

namespace {

constexpr const char* kProperty = "zcps_leaveValidator";

bool isWithin(const QWidget* widget, const QWidget* control)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == control)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool isLeaveKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// Whether a press on target takes the focus away from control, as Qt would decide it (the first
// enabled widget upwards that takes click focus); a tab bar does not take the focus but its page
// change hides the control, which is a leave all the same.
bool clickLeaves(QWidget* target, const QWidget* control)
{
    if (isWithin(target, control))
        return false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (qobject_cast<QTabBar*>(w))
            return true;
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

class RunningGuard
{
public:
    explicit RunningGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningGuard() { m_flag = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

// One watcher for the whole program: sees keys and clicks before Qt acts on them, and every focus move.
class LeaveWatcher : public QObject
{
public:
    static void ensure()
    {
        static QPointer<LeaveWatcher> watcher;
        if (!watcher && qApp)
            watcher = new LeaveWatcher(qApp);
    }

    explicit LeaveWatcher(QObject* parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(receiver, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return mousePress(receiver, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (m_swallowClick && receiver->isWidgetType()) {
                m_swallowClick = false;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // The key or click goes on only when the check passes.
    static bool holdBack(LeaveValidator* validator)
    {
        if (!validator->validate())
            return true;
        validator->m_passed = true;
        QTimer::singleShot(0, validator, [validator] { validator->m_passed = false; });
        return false;
    }

    static bool keyPress(QObject* receiver, QKeyEvent* key)
    {
        // The window's own focus widget: the program's may be none while the window waits to be
        // activated again (after a message box, say), and its keys still reach that widget.
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || widget != widget->window()->focusWidget() || !isLeaveKey(key))
            return false;
        LeaveValidator* validator = LeaveValidator::of(widget);
        if (!validator || !validator->m_keysLeave || validator->m_running)
            return false;
        return holdBack(validator);
    }

    bool mousePress(QObject* receiver, QMouseEvent* mouse)
    {
        if (receiver->isWidgetType())
            return m_swallowClick;
        // At the window the press arrives before Qt gives the focus to the widget under it.
        if (!receiver->isWindowType())
            return false;
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == receiver) {
                top = w;
                break;
            }
        }
        if (!top)
            return false;
        LeaveValidator* validator = LeaveValidator::of(top->focusWidget());
        if (!validator || validator->m_running || !validator->m_control)
            return false;
        QWidget* target = top->childAt(mouse->position().toPoint());
        if (!clickLeaves(target ? target : top, validator->m_control))
            return false;
        return holdBack(validator);
    }

    // Moves that no key or click announced (a press sent straight to a widget, a page change, a
    // focus set by the program): checked afterwards, and a refusal puts the focus back.
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (!old || m_restoring)
            return;
        LeaveValidator* validator = LeaveValidator::of(old);
        if (!validator || !validator->m_control)
            return;
        QWidget* control = validator->m_control;
        if (!now || isWithin(now, control) || now->window() != old->window())
            return;
        if (validator->m_running)
            return;
        if (validator->m_passed) {
            validator->m_passed = false;
            return;
        }
        if (validator->validate())
            return;
        if (!control->isVisible() || !control->isEnabled())
            return;
        m_restoring = true;
        control->setFocus(Qt::OtherFocusReason);
        m_restoring = false;
        // The click that caused the move must not reach its target.
        m_swallowClick = true;
        QTimer::singleShot(0, this, [this] { m_swallowClick = false; });
    }

    bool m_restoring = false;
    bool m_swallowClick = false;
};

LeaveValidator::LeaveValidator(QWidget* control, Check check)
    : QObject(control), m_control(control), m_check(std::move(check))
{}

LeaveValidator* LeaveValidator::install(QWidget* control, Check check)
{
    if (!control)
        return nullptr;
    // One validator per control: a new check replaces the old one.
    if (QObject* previous = control->property(kProperty).value<QObject*>())
        delete previous;
    auto* validator = new LeaveValidator(control, std::move(check));
    control->setProperty(kProperty, QVariant::fromValue<QObject*>(validator));
    LeaveWatcher::ensure();
    return validator;
}

LeaveValidator* LeaveValidator::of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* validator = qobject_cast<LeaveValidator*>(w->property(kProperty).value<QObject*>()))
            return validator;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool LeaveValidator::validateFocused(QWidget* window)
{
    if (!window)
        return true;
    LeaveValidator* validator = of(window->focusWidget());
    if (!validator)
        return true;
    return validator->validate();
}

bool LeaveValidator::validate()
{
    if (m_running)
        return false;
    if (!m_check)
        return true;
    RunningGuard guard(m_running);
    try {
        return m_check();
    } catch (...) {
        // A check reports its own failures; one that escapes is shown and does not hold the focus.
        reportException(std::current_exception());
        return true;
    }
}

} // namespace zcps::ui
