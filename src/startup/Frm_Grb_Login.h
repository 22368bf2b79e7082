#pragma once

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QToolBar;
class QAction;

namespace zcps {
class Session;
}

namespace zcps::startup {

// The applicant login: checks the account of the personal database and opens the title or merit
// record editor in personal mode.
class Frm_Grb_Login : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_Grb_Login(Session& session, QWidget* parent = nullptr);

    // Runs the login as the "login" button does.
    void DoLogin();

    QLineEdit* Text1 = nullptr;      // database file path (not shown)
    QLineEdit* Text2 = nullptr;      // user name
    QLineEdit* Text3 = nullptr;      // password
    QRadioButton* Option1 = nullptr; // title applicant
    QRadioButton* Option2 = nullptr; // merit applicant
    QToolBar* Toolbar1 = nullptr;

private:
    void ReadLoginFile();
    void WriteLoginFile();

    Session& m_session;
};

} // namespace zcps::startup
