#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QFrame;

namespace zcps {
class Session;
}

namespace zcps::shell {

class BusyPanel;

// Writes a full backup of the session's database to a file: a copy of the database file, or a
// dump of the server database made on this machine.
class Frm_Backup : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Backup(Session& session, QWidget* parent = nullptr);

    // The database's local time, "YYYY-MM-DD HH:MM:SS"; a database error goes to the caller.
    [[nodiscard]] QString GetDate();

    QFrame* Frame1 = nullptr;
    QLineEdit* Text2 = nullptr; // folder
    QLineEdit* Text1 = nullptr; // file name
    QToolBar* Toolbar2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    BusyPanel* Frame8 = nullptr;
    QToolBar* Toolbar1 = nullptr;

private:
    void buildWindow();
    void setDefaults();
    [[nodiscard]] QString defaultFileName();
    void ChooseBackupFile();
    void runBackup();
    void BackupDatabase();
    void applyRule(QLineEdit* box, bool fileName);

    Session& m_session;
    bool m_inRule = false;
};

} // namespace zcps::shell
