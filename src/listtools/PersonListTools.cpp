#include "listtools/PersonListTools.h"

#include "app/Session.h"
#include "lists/Frm_PersList.h"
#include "lists/ListWindows.h"
#include "listtools/QuerySchemes.h"
#include "ui/Ui.h"

#include <memory>
#include <QTimer>

namespace zcps::listtools {

namespace {

bool hasUnits(Session& session, const QString& table)
{
    return session.MainConnection.scalar(QStringLiteral("Select count(*) as Con from %1").arg(table))
               .toInt() > 0;
}

void showOnUnitSummaryList(const QString& name, const db::BoundQuery& ids)
{
    Session& session = Session::instance();
    const int statue = (hasUnits(session, QStringLiteral("sr_ps_department")) ? 1 : 0) +
                       (hasUnits(session, QStringLiteral("sr_py_department")) ? 2 : 0);
    std::unique_ptr<QDialog> dialog(lists::createUnitSummaryPersonList(session, statue, nullptr));
    auto* list = static_cast<lists::Frm_PersList*>(dialog.get());
    // The result is shown once the list has loaded, inside its modal display.
    QTimer::singleShot(0, list, [list, name, ids] {
        ui::guarded([&] {
            list->Form_Load();
            list->ShowColligationQueryResult(name, ids);
        });
    });
    ui::runDialog(*dialog);
}

} // namespace

void PersonListTools::openQuerySchemes(Session& session, const QString& UTypeid,
                                       const QueryResultHandler& handler, QWidget* parent)
{
    listtools::openQuerySchemes(session, UTypeid, handler, parent);
}

void installPersonListTools()
{
    lists::setListTools(std::make_shared<PersonListTools>());
    setUnitSummaryQueryHandler(showOnUnitSummaryList);
}

} // namespace zcps::listtools
