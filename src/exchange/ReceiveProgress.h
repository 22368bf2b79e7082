#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;

namespace zcps::exchange {

// Where a receive or a send shows what it is doing: the dialog's status label and progress bar (either may
// be absent), and how it shows a warning that does not stop it (an OK box in the dialog).
struct ReceiveProgress
{
    QPointer<QLabel> label;
    QPointer<QProgressBar> bar;
    std::function<void(const QString&)> warn;

    void setText(const QString& text) const;
    // Value 0 and the given maximum.
    void restart(int maximum) const;
    void step() const;
    void warning(const QString& text) const;
};

} // namespace zcps::exchange
