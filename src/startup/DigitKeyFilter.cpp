/*
 * Puts two guards on one box: the event filter swallows unwanted key presses, and the validator
 * covers text that arrives without a typed character, such as a paste with the mouse.
 */
#include "startup/DigitKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zcps::startup {

void DigitKeyFilter::install(QLineEdit* box)
{
    // The box is the parent of both filter and validator and deletes them with itself.
    box->installEventFilter(new DigitKeyFilter(box));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Some of these keys carry text, such as a carriage return for Enter, so they must pass before
    // the text test.
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;
    default:
        break;
    }
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // arrows, Home, End
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    return !digit;
}

} // namespace zcps::startup
