/*
 * Keeps one process-wide hash of factories, filled through add and consulted when a window is
 * wanted.
 */
#include "ui/WindowFactories.h"

#include <QStringList>

namespace zcps::ui {

WindowFactories& WindowFactories::instance()
{
    static WindowFactories factories;
    return factories;
}

void WindowFactories::add(const QString& windowName, WindowFactory factory)
{
    // Registering a name again replaces its earlier factory.
    m_factories.insert(windowName, std::move(factory));
}

bool WindowFactories::has(const QString& windowName) const
{
    return m_factories.contains(windowName);
}

QWidget* WindowFactories::create(const QString& windowName, Session& session, const QVariantMap& members,
                                 QWidget* parent) const
{
    const auto it = m_factories.constFind(windowName);
    return it == m_factories.cend() ? nullptr : (*it)(session, members, parent);
}

QStringList WindowFactories::names() const
{
    QStringList list = m_factories.keys();
    // A QHash yields its keys in no fixed order; sorting makes the list repeatable.
    list.sort();
    return list;
}

void WindowFactories::clear()
{
    m_factories.clear();
}

} // namespace zcps::ui
