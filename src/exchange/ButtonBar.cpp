/*
 * Creates a toolbar holding one action and runs the given callback, inside ui::guarded, when that
 * action is triggered.
 */
#include "exchange/ButtonBar.h"

#include "ui/Ui.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace zcps::exchange {

QToolBar* makeButtonBar(QWidget* parent, const char* name, const QString& key, QStyle::StandardPixmap icon,
                        const QString& tip, const std::function<void(const QString&)>& click)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(16, 16));
    QAction* button = bar->addAction(parent->style()->standardIcon(icon), tip);
    button->setObjectName(QLatin1String(name) + QLatin1Char('_') + key);
    button->setData(key);
    // The lambda outlives this call, so it holds copies of click and key. With parent as context,
    // the connection ends when parent is destroyed.
    QObject::connect(button, &QAction::triggered, parent, [click, key] { ui::guarded([&] { click(key); }); });
    return bar;
}

} // namespace zcps::exchange
