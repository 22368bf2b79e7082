#pragma once

#include <functional>

class QLineEdit;
class QToolBar;
class QWidget;

namespace zcps {
class Session;
}

namespace zcps::startup {

// The logins' tool bar: "登　录" (key "login") runs the login, "退　出" (key "exit") ends the program,
// or runs `exit` when given (a login opened from a running program closes only itself).
[[nodiscard]] QToolBar* makeLoginToolbar(QWidget* window, const std::function<void()>& login,
                                         const std::function<void()>& exit = {});

// A login box: Enter moves on like Tab (or runs the login, for the password box), and the box
// selects its whole text when it gets the focus.
QLineEdit* makeLoginBox(QWidget* window, const char* name, const std::function<void()>& loginOnEnter = {});

// The account check of both logins once the connection is open: the SysUserID row "1" must exist
// and match the typed user name (in capitals) and password (exactly). Shows the logins' messages
// and returns false when the login is refused.
[[nodiscard]] bool checkLoginAccount(Session& session);

} // namespace zcps::startup
