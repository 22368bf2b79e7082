/*
 * Opens the window a command names, through the factory registry. open reuses a kept window when
 * there is one, otherwise creates it, and then either runs it as a dialog until it closes or shows
 * it beside the main window. The result is null when the factory makes no window, and also after a
 * Modal window, which is deleted on closing.
 */
#include "shell/WindowOpener.h"

#include "app/Session.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"
#include "ui/WindowFactories.h"

#include <memory>
#include <QDialog>
#include <stdexcept>

namespace zcps::shell {

namespace {

// Keeps a window's own session alive exactly as long as the window: destroyed with it, after the
// window's controls, which may still use the connection while they go.
class SessionHolder : public QObject
{
public:
    SessionHolder(std::unique_ptr<Session> session, QObject* window)
        : QObject(window), m_session(std::move(session))
    {}

private:
    std::unique_ptr<Session> m_session;
};

bool isModal(ShowMode mode)
{
    return mode == ShowMode::Modal || mode == ShowMode::ModalKept;
}

bool isKept(ShowMode mode)
{
    return mode == ShowMode::ModalKept || mode == ShowMode::ModelessKept;
}

} // namespace

WindowOpener::WindowOpener(Session& session, QWidget* owner) : m_session(session), m_owner(owner) {}

bool WindowOpener::canOpen(const QString& target)
{
    return ui::WindowFactories::instance().has(target);
}

QWidget* WindowOpener::kept(const QString& target) const
{
    return m_kept.value(target).data();
}

QWidget* WindowOpener::create(const MenuCommand& command, QWidget* parent)
{
    if (!command.ownSession)
        return ui::WindowFactories::instance().create(command.target, m_session, command.members, parent);
    auto session = std::make_unique<Session>();
    QWidget* window =
        ui::WindowFactories::instance().create(command.target, *session, command.members, parent);
    // The controls made by the factory exist by now, and QObject deletes children in the order
    // they were added, so the session goes after them. Without a window the session ends with this
    // call.
    if (window)
        new SessionHolder(std::move(session), window);
    return window;
}

QWidget* WindowOpener::open(const MenuCommand& command)
{
    QPointer<QWidget> window = isKept(command.mode) ? kept(command.target) : nullptr;
    const bool modal = isModal(command.mode);
    if (!window) {
        // A modeless window gets no parent, so it is not deleted along with the main window.
        window = create(command, modal ? m_owner : nullptr);
        if (!window)
            return nullptr;
        if (isKept(command.mode))
            m_kept.insert(command.target, window);
        if (!modal)
            ui::centreWhenShown(window, m_owner);
    }

    if (!modal) {
        if (!window->testAttribute(Qt::WA_DeleteOnClose) && !isKept(command.mode))
            window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }

    auto* dialog = qobject_cast<QDialog*>(window.data());
    if (!dialog) {
        delete window.data();
        throw std::logic_error("a modal window must be a dialog: " + command.target.toStdString());
    }
    ui::runDialog(*dialog);
    // The dialog can already be gone when its event loop ends; the QPointer is then null and a
    // second delete is avoided.
    if (!isKept(command.mode) && window) {
        delete window.data();
        return nullptr;
    }
    return window;
}

} // namespace zcps::shell
