#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace zcps::judging {

// The judge login: the server, the judge's user name and password and the evaluation side. A
// successful login hands the judge's own session to the judging form of the side and closes this
// window; every refusal keeps it open with what was typed. "退　出" closes only this window.
class Frm_PS_Login : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_PS_Login(QWidget* parent = nullptr);

    void DoJudgeLogin();

    QLineEdit* Text1 = nullptr; // server
    QLineEdit* Text2 = nullptr; // user name
    QLineEdit* Text3 = nullptr; // password
    QFrame* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr; // 职称评审
    QRadioButton* Option2 = nullptr; // 评优评审
    QToolBar* Toolbar1 = nullptr;

    // The database name, from the login file only.
    [[nodiscard]] const QString& dbName() const { return m_dbName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadLoginFile();

    QString m_dbName;
    bool m_shown = false;
};

} // namespace zcps::judging
