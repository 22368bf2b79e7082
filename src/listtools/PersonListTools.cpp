/*
 * Connects the person lists to the dialogs of this module. Each open method builds its dialog on
 * the stack, copies the request into the dialog's public fields and only then runs it, except for
 * the query schemes, which are forwarded to a free function. The install function registers one
 * shared instance and the handler for scheme results.
 */
#include "listtools/PersonListTools.h"

#include "app/Session.h"
#include "lists/ListWindows.h"
#include "listtools/Frm_Hmc.h"
#include "listtools/Frm_Hzb_UpdateBatch.h"
#include "listtools/Frm_Hzb_ZBTz.h"
#include "listtools/QuerySchemes.h"
#include "ui/Ui.h"

#include <memory>

namespace zcps::listtools {

void PersonListTools::openQuerySchemes(Session& session, const QString& UTypeid,
                                       const QueryResultHandler& handler, QWidget* parent)
{
    // The namespace qualifier is needed: inside the class the unqualified name finds this method
    // first, with the same parameters, and the call would recurse without end.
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
    // The session is looked up each time a result arrives, not captured at installation, so the
    // handler holds no reference to one.
    setUnitSummaryQueryHandler([](const QString& typeId, const QString& name, const db::BoundQuery& ids) {
        lists::showSchemeResult(Session::instance(), typeId, name, ids);
    });
}

} // namespace zcps::listtools
