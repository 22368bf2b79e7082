/*
 * Builds the dialogs of the unit tree, the person lists and the merit sort order. Direct callers
 * and the window factories go through the same create functions, which construct a dialog and set
 * its members but leave showing and deleting it to the caller. Showing a scheme's result differs:
 * it owns its dialog, queues the filling of the list and then runs the dialog modally.
 */
#include "lists/ListWindows.h"

#include "app/Session.h"
#include "lists/Frm_DepartmentManage.h"
#include "lists/Frm_Hzb_PersList.h"
#include "lists/Frm_ZCPS_PersList.h"
#include "lists/Frm_ZCPY_PersList.h"
#include "lists/Frm_ZCPY_SetOrder.h"
#include "lists/UnitTreeStore.h"
#include "ui/Ui.h"
#include "ui/WindowFactories.h"

#include <memory>
#include <QTimer>
#include <QVariantMap>

namespace zcps::lists {

QDialog* createUnitTreeEditor(Session& session, const QString& whoUseFrom, QWidget* parent)
{
    auto* editor = new Frm_DepartmentManage(session, parent);
    editor->UWhoUseFrom = whoUseFrom;
    return editor;
}

QDialog* createTitlePersonList(Session& session, QWidget* parent)
{
    return new Frm_ZCPS_PersList(session, parent);
}

QDialog* createMeritPersonList(Session& session, QWidget* parent)
{
    return new Frm_ZCPY_PersList(session, parent);
}

QDialog* createMeritSortOrder(Session& session, QWidget* parent)
{
    return new Frm_ZCPY_SetOrder(session, parent);
}

QDialog* createUnitSummaryPersonList(Session& session, int UFormShowStatue, QWidget* parent)
{
    auto* list = new Frm_Hzb_PersList(session, parent);
    // Assigned once the constructor has finished, so the constructor cannot depend on it.
    list->UFormShowStatue = UFormShowStatue;
    return list;
}

namespace {

bool isType(const QString& typeId, const char* type)
{
    // Case is ignored: "a001" picks the title list just as "A001" does.
    return typeId.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

} // namespace

void showSchemeResult(Session& session, const QString& typeId, const QString& name, const db::BoundQuery& ids)
{
    std::unique_ptr<QDialog> dialog;
    if (isType(typeId, "A001")) {
        dialog.reset(createTitlePersonList(session, nullptr));
    } else {
        // Every type other than "A001" lands here, an unknown one included; only "A003" is
        // switched further below.
        dialog.reset(
            createUnitSummaryPersonList(session, unitSummaryShowState(session.MainConnection), nullptr));
    }
    // Nothing checks this cast at run time, so the dialogs of both branches must derive from
    // Frm_PersList.
    auto* list = static_cast<Frm_PersList*>(dialog.get());
    const bool judges = isType(typeId, "A003");
    // The result is shown once the list has loaded, inside its modal display.
    QTimer::singleShot(0, list, [list, judges, name, ids] {
        // Runs from the event loop of the modal display, which is why the timer is set before that
        // call blocks. The list is the timer's context object, so the call is dropped if the list
        // is destroyed first.
        ui::guarded([&] {
            list->Form_Load();
            if (judges)
                list->switchPersonType(QStringLiteral("A003"));
            // Comes after the switch of type, since the query page shows persons of the current
            // type only.
            list->ShowColligationQueryResult(name, ids);
        });
    });
    // The dialog has no parent; the unique_ptr deletes it when this function returns.
    ui::runDialog(*dialog);
}

void registerListWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_ZCPS_PersList"),
                  [](Session& session, const QVariantMap&, QWidget* parent) -> QWidget* {
                      return createTitlePersonList(session, parent);
                  });
    factories.add(QStringLiteral("Frm_ZCPY_PersList"),
                  [](Session& session, const QVariantMap&, QWidget* parent) -> QWidget* {
                      return createMeritPersonList(session, parent);
                  });
    factories.add(QStringLiteral("Frm_ZCPY_SetOrder"),
                  [](Session& session, const QVariantMap&, QWidget* parent) -> QWidget* {
                      return createMeritSortOrder(session, parent);
                  });
    factories.add(QStringLiteral("Frm_Hzb_PersList"),
                  [](Session& session, const QVariantMap& members, QWidget* parent) -> QWidget* {
                      // Without the member the QVariant is invalid and the state becomes 0.
                      return createUnitSummaryPersonList(
                          session, members.value(QStringLiteral("UFormShowStatue")).toInt(), parent);
                  });
    factories.add(QStringLiteral("Frm_DepartmentManage"),
                  [](Session& session, const QVariantMap& members, QWidget* parent) -> QWidget* {
                      // A missing member gives an empty string here.
                      return createUnitTreeEditor(
                          session, members.value(QStringLiteral("UWhoUseFrom")).toString(), parent);
                  });
}

} // namespace zcps::lists
