#pragma once

#include <functional>
#include <QHash>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::ui {

// Makes one window of the system by its name. `members` are the public members the opener sets
// before the window shows (UWhoUseFrom, UFormShowStatue, A0100, ...). A modal window is a QDialog
// the caller runs through the dialog runner; a modeless one is created without a parent.
using WindowFactory = std::function<QWidget*(Session&, const QVariantMap& members, QWidget* parent)>;

// The windows the menus of the main windows can open, registered by name. Each subsystem library
// registers its own windows, so a menu item finds its target without the menus depending on how
// that window is built; an item whose window is not registered is disabled.
class WindowFactories
{
public:
    static WindowFactories& instance();

    void add(const QString& windowName, WindowFactory factory);
    [[nodiscard]] bool has(const QString& windowName) const;
    // nullptr when no factory is registered under the name.
    [[nodiscard]] QWidget* create(const QString& windowName, Session& session, const QVariantMap& members,
                                  QWidget* parent) const;
    [[nodiscard]] QStringList names() const;
    void clear();

private:
    QHash<QString, WindowFactory> m_factories;
};

} // namespace zcps::ui
