#pragma once

#include <QObject>

class QLineEdit;

namespace zcps::lists {

// The unit code box: takes the digits 0 to 9 and "." from the keyboard, up to a number of typed
// characters, and Backspace; drops every other character. Unlike a maximum length it leaves a
// longer text set by the program whole (a proposal "100", an edited unit's code "010101"), and
// such a text can still be shortened. Pasted text obeys the same rules.
class UnitCodeKeyFilter : public QObject
{
    Q_OBJECT
public:
    static void install(QLineEdit* box, int typedLength);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UnitCodeKeyFilter(QLineEdit* box, int typedLength);
    // Whether replacing the selection by text keeps the box within the rules.
    [[nodiscard]] bool accepts(const QString& text) const;

    QLineEdit* m_box;
    int m_typedLength;
};

} // namespace zcps::lists
