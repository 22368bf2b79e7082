#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zcps::judging {

// The access-code dialog of the administrator submit. Made afresh for each use, so nothing typed
// for an earlier use is ever taken again.
class Frm_PS_RS_Pass : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_PS_RS_Pass(QWidget* parent = nullptr);

    QString pass;    // the typed text, after OK
    bool yn = false; // true when left with OK

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();
};

} // namespace zcps::judging
