#include "ui/MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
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
