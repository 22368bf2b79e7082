#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::shell {

class BusyPanel;

// Puts a backup in place of the session's database and opens the main connection on it again.
class Frm_Restore : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Restore(Session& session, QWidget* parent = nullptr);

    QFrame* Frame2 = nullptr;
    QLineEdit* Text2 = nullptr; // the chosen backup file
    QToolBar* Toolbar3 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    BusyPanel* Frame8 = nullptr;
    QToolBar* Toolbar4 = nullptr;

private:
    void buildWindow();
    void ChooseSourceFile();
    void restoreClicked();
    void RunRestore();

    Session& m_session;
    QString m_source;
};

} // namespace zcps::shell
