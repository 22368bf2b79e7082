#pragma once

#include <optional>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zcps::judging {

// The auto-save interval dialog: shows the interval in minutes and takes a new one when "设 定"
// finds it a whole number from 1 to 32767. Closed in any other way, it changes nothing.
class Frm_PS_Delay : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_PS_Delay(int interval, QWidget* parent = nullptr);

    int intUdelay = 0; // in: the interval shown; out: the accepted interval (the dialog is accepted)

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

    // The checks of a typed interval, in order; minutes is set when the text passes them all.
    struct Check
    {
        std::optional<int> minutes;
        QString message;
        QString title;
    };
    // A number is an optional sign, digits and at most one "." (blanks around it allowed).
    [[nodiscard]] static Check checkInterval(const QString& text);
};

} // namespace zcps::judging
