#pragma once

#include "startup/Openers.h"

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::shell {

// Registers every window the main windows' menus open, by name. The one place where the
// subsystems' register functions are called.
void installOfficeWindows();

// The main window of a work mode, made and not shown.
[[nodiscard]] QWidget* createMainWindow(Session& session, startup::WorkMode mode);
// Shows the work mode's main window maximized; it is released when it closes.
void openMainWindow(Session& session, startup::WorkMode mode);

} // namespace zcps::shell
