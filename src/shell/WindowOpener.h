#pragma once

#include "shell/MenuCommandTable.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace zcps {
class Session;
}

namespace zcps::shell {

// Shows the windows a main window's items open, the way each item's show mode says: modal ones
// run through the dialog runner with the main window as parent; modeless ones have no parent, so
// they live on when the main window closes. Kept windows are remembered by name.
class WindowOpener
{
public:
    WindowOpener(Session& session, QWidget* owner);

    // True when a window of that name can be made.
    [[nodiscard]] static bool canOpen(const QString& target);

    // Shows the command's target window; returns it (nullptr when no factory makes it, or when a
    // modal window was released after it closed).
    QWidget* open(const MenuCommand& command);

    // The kept window of a name, nullptr when there is none.
    [[nodiscard]] QWidget* kept(const QString& target) const;

private:
    QWidget* create(const MenuCommand& command, QWidget* parent);

    Session& m_session;
    QWidget* m_owner;
    QHash<QString, QPointer<QWidget>> m_kept;
};

} // namespace zcps::shell
