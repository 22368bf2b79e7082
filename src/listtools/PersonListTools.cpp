#include "listtools/PersonListTools.h"

#include "app/Session.h"
#include "lists/Frm_PersList.h"
#include "lists/ListWindows.h"
#include "listtools/Frm_Hmc.h"
#include "listtools/Frm_Hzb_UpdateBatch.h"
#include "listtools/Frm_Hzb_ZBTz.h"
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

void PersonListTools::openRoster(Session& session, const lists::RosterRequest& request, QWidget* parent)
{
    Frm_Hmc roster(session, parent);
    roster.pBound = request.pBound;
    roster.pSql = request.pSql;
    roster.DwNo = request.DwNo;
    roster.DwDescription = request.DwDescription;
    roster.TypeID = request.TypeID;
    roster.CellFileName = request.CellFileName;
    roster.UnitTableName = request.UnitTableName;
    ui::runDialog(roster);
}

void PersonListTools::openUpdateBatch(Session& session, const lists::UpdateBatchRequest& request,
                                      QWidget* parent)
{
    Frm_Hzb_UpdateBatch dialog(session, parent);
    dialog.pBound = request.pBound;
    dialog.pQuerySql = request.pQuerySql;
    dialog.pDepName = request.pDepName;
    dialog.pDepCode = request.pDepCode;
    dialog.pTypeID = request.pTypeID;
    dialog.UnitTableName = request.UnitTableName;
    ui::runDialog(dialog);
}

void PersonListTools::openFieldAdjustment(Session& session, const QString& UTypeid, QWidget* parent)
{
    Frm_Hzb_ZBTz dialog(session, parent);
    dialog.UTypeid = UTypeid;
    ui::runDialog(dialog);
}

void installPersonListTools()
{
    lists::setListTools(std::make_shared<PersonListTools>());
    setUnitSummaryQueryHandler(showOnUnitSummaryList);
}

} // namespace zcps::listtools
