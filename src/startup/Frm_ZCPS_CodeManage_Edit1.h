#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zcps::startup {

// The code item dialog of the code-table manager: collects a new code or a changed description
// and spell, and hands them to the manager through VerifyCode. The manager checks, stores and
// closes it.
class Frm_ZCPS_CodeManage_Edit1 : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_ZCPS_CodeManage_Edit1(QWidget* parent = nullptr);

    QString UCodeID;    // the code set
    QString UCode;      // add: the proposed segment; change: the full code
    QString UCodeDes;   // change: the description
    QString UCodeSpell; // change: the spell
    QString UpCodeDes;  // the parent, "code:description" or the set node's text
    int UCodeLen = 0;   // most characters of the code box; 0: no limit
    QString UState;     // "1" directly under the set, "2" under a code and for every change
    int UWorkState = 0; // 1 add, 2 change

    QLabel* lblTitle = nullptr;
    QLineEdit* txtCodeID = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtCodeDes = nullptr;
    QLineEdit* txtUpCode = nullptr;
    QLineEdit* txtCodeSpell = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Return = nullptr;

    // Fills the boxes from the members; runs once, when first shown or when called before that.
    void Form_Load();
    void Save_Click();

Q_SIGNALS:
    void VerifyCode(const QString& CodeID, const QString& UpCode, const QString& Code, const QString& Des,
                    const QString& Spell);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};

} // namespace zcps::startup
