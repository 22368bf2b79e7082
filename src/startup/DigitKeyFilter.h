#pragma once

#include <QObject>

class QLineEdit;

namespace zcps::startup {

// Lets a box take only the digits 0 to 9 from the keyboard. Every other typed character, Backspace
// included, is dropped; Delete, the arrows, Tab, Escape and Ctrl shortcuts work as usual, and pasted
// text that is not all digits is refused.
class DigitKeyFilter : public QObject
{
    Q_OBJECT
public:
    static void install(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace zcps::startup
