#include "ui/MenuShortcuts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace zcps::ui {

namespace {

bool claimedByWindow(QWidget* widget, const QKeySequence& pressed)
{
    const QWidget* window = widget->window();
    for (QAction* action : window->findChildren<QAction*>()) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool isTextBox(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Keys every text box answers the same way everywhere; a user pressing Ctrl+A in a search box
// means the text, never a menu command that happens to share the key.
bool isTextEditingKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy) ||
           key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Undo);
}

class ShortcutPriority : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain typing always belongs to the box.
        if (!widget || !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // The box decides: a read-only one lets Paste or Undo through to the menu.
        if (isTextBox(widget) && isTextEditingKey(key))
            return false;
        if (!claimedByWindow(widget, QKeySequence(key->keyCombination())))
            return false;
        // Not taken by the box: the shortcut runs.
        event->ignore();
        return true;
    }
};

} // namespace

void menuShortcutsFirst()
{
    static QPointer<ShortcutPriority> filter;
    if (filter || !qApp)
        return;
    filter = new ShortcutPriority(qApp);
    qApp->installEventFilter(filter);
}

} // namespace zcps::ui
