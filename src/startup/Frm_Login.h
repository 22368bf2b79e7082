#pragma once

#include "startup/Openers.h"

#include <optional>
#include <QWidget>

class QLineEdit;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::startup {

// The management login. Without a work mode it checks what was typed and reports that the
// work mode is wrong; with one it opens the main connection and that mode's main window.
class Frm_Login : public QWidget
{
    Q_OBJECT
public:
    Frm_Login(Session& session, std::optional<WorkMode> workMode, QWidget* parent = nullptr);

    void DoLogin();

    // Creates the merit sort-order table with its two orders.
    void createTable();
    [[nodiscard]] bool TableExists(const QString& tableName);

    // Parses a program argument ("title", "merit", "units"); nullopt for anything else.
    [[nodiscard]] static std::optional<WorkMode> parseWorkMode(const QString& argument);

    QLineEdit* Text1 = nullptr; // server
    QLineEdit* Text2 = nullptr; // user name
    QLineEdit* Text3 = nullptr; // password
    QToolBar* Toolbar1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ReadLoginFile();
    bool openConnection();

    Session& m_session;
    std::optional<WorkMode> m_workMode;
};

} // namespace zcps::startup
