/*
 * Lets the user pick and run a query scheme, then passes the scheme's name and query to a callback
 * once the list is finished. openQuerySchemes takes its callback as an argument and waits while
 * the dialog runs; a list made by the window factory uses the single handler stored by
 * setUnitSummaryQueryHandler. That handler is looked up when a list finishes, so it may be set
 * before or after registerListToolWindows runs.
 */
#include "listtools/QuerySchemes.h"

#include "listtools/Frm_QueryMain.h"
#include "listtools/PersonListTools.h"
#include "listtools/Frm_ZCPS_TJMain.h"
#include "ui/Ui.h"
#include "ui/WindowFactories.h"

#include <QPointer>
#include <QTimer>

namespace zcps::listtools {
namespace {

SchemeRunHandler& unitSummaryHandler()
{
    static SchemeRunHandler handler;
    return handler;
}

} // namespace

void openQuerySchemes(Session& session, const QString& typeId, const QueryResultHandler& handler,
                      QWidget* parent)
{
    std::optional<Frm_QueryMain::Outcome> outcome;
    {
        // The inner block destroys the dialog before the handler runs, so the outcome is kept in a
        // variable that outlives it.
        Frm_QueryMain list(session, parent);
        list.UTypeid = typeId;
        ui::runDialog(list);
        outcome = list.outcome();
    }
    if (outcome && handler)
        handler(outcome->name, outcome->query);
}

void setUnitSummaryQueryHandler(SchemeRunHandler handler)
{
    unitSummaryHandler() = std::move(handler);
}

void registerListToolWindows(ui::WindowFactories& factories)
{
    installPersonListTools();
    factories.add(
        QStringLiteral("Frm_QueryMain"), [](Session& session, const QVariantMap& members, QWidget* parent) {
            auto* list = new Frm_QueryMain(session, parent);
            list->setAttribute(Qt::WA_DeleteOnClose);
            list->UTypeid = members.value(QStringLiteral("UTypeid"), QStringLiteral("A001")).toString();
            // The run is handed on after the list has closed and its opener's modal display is over.
            QObject::connect(list, &QDialog::finished, list, [list] {
                const auto outcome = list->outcome();
                if (!outcome || !unitSummaryHandler())
                    return;
                // The list deletes itself on close, so the delayed call holds its own copies of
                // the outcome and type and does not touch the list.
                QTimer::singleShot(0, [outcome, typeId = list->UTypeid] {
                    ui::guarded([&] { unitSummaryHandler()(typeId, outcome->name, outcome->query); });
                });
            });
            return list;
        });
    // The statistics window of the title main window; the main windows set no member.
    factories.add(QStringLiteral("Frm_ZCPS_TJMain"),
                  [](Session& session, const QVariantMap&, QWidget* parent) {
                      return new Frm_ZCPS_TJMain(session, parent);
                  });
}

} // namespace zcps::listtools
