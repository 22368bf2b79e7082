#pragma once

#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <vector>

namespace zcps::test {

// A stand-in for a window the menus open: remembers its name, members and session.
class FakeWindow : public QDialog
{
public:
    FakeWindow(const QString& name, Session& session, const QVariantMap& members, QWidget* parent)
        : QDialog(parent), members(members), session(&session)
    {
        setObjectName(name);
    }
    QVariantMap members;
    Session* session;
};

// Registers stand-ins under window names and keeps every window they made.
class FakeWindows
{
public:
    FakeWindows() { ui::WindowFactories::instance().clear(); }
    ~FakeWindows()
    {
        ui::WindowFactories::instance().clear();
        for (const QPointer<FakeWindow>& w : made) {
            if (w && !w->parent())
                delete w.data();
        }
    }
    FakeWindows(const FakeWindows&) = delete;
    FakeWindows& operator=(const FakeWindows&) = delete;

    void add(const QStringList& names)
    {
        for (const QString& name : names) {
            ui::WindowFactories::instance().add(
                name, [this, name](Session& session, const QVariantMap& members, QWidget* parent) {
                    auto* window = new FakeWindow(name, session, members, parent);
                    made.emplace_back(window);
                    createdNames << name;
                    return window;
                });
        }
    }
    // The windows of a name still alive.
    [[nodiscard]] std::vector<QPointer<FakeWindow>> of(const QString& name) const
    {
        std::vector<QPointer<FakeWindow>> result;
        for (const QPointer<FakeWindow>& w : made) {
            if (w && w->objectName() == name)
                result.push_back(w);
        }
        return result;
    }
    // How many windows of a name were made, released ones included.
    [[nodiscard]] int created(const QString& name) const { return int(createdNames.count(name)); }

    std::vector<QPointer<FakeWindow>> made;
    QStringList createdNames;
};

} // namespace zcps::test
