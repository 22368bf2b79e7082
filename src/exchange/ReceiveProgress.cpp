/*
 * Passes progress on to a label, a bar and a warning function, each skipped when absent; a
 * destroyed widget counts as absent because its QPointer turns null.
 */
#include "exchange/ReceiveProgress.h"

#include <QLabel>
#include <QProgressBar>

namespace zcps::exchange {

void ReceiveProgress::setText(const QString& text) const
{
    if (label)
        label->setText(text);
}

void ReceiveProgress::restart(int maximum) const
{
    if (bar) {
        bar->setMaximum(maximum);
        bar->setValue(0);
    }
}

void ReceiveProgress::step() const
{
    if (bar)
        bar->setValue(bar->value() + 1);
}

void ReceiveProgress::warning(const QString& text) const
{
    if (warn)
        warn(text);
}

} // namespace zcps::exchange
