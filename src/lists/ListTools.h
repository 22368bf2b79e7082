#pragma once

#include "db/BoundQuery.h"

#include <functional>
#include <memory>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::lists {

// The roster (Frm_Hmc) of a list: one unit and the units below it (pBound 1), or the persons
// pSql selects (pBound 2).
struct RosterRequest
{
    int pBound = 1;
    db::BoundQuery pSql;
    QString DwNo;
    QString DwDescription;
    QString TypeID;
    QString CellFileName; // program folder + "Cell/<template>.sheet.json"
    QString UnitTableName;
};

// The batch update (Frm_Hzb_UpdateBatch): the current unit alone (pBound 1) or the persons
// pQuerySql selects (pBound 2).
struct UpdateBatchRequest
{
    int pBound = 1;
    QString pTypeID;
    QString pDepCode;
    QString pDepName;
    db::BoundQuery pQuerySql;
    QString UnitTableName;
};

// The tools the person lists open, filled in by the list-tools library. Until a tool is filled in
// its command makes its checks and opens nothing.
class ListTools
{
public:
    using QueryResultHandler = std::function<void(const QString& name, const db::BoundQuery& ids)>;

    virtual ~ListTools() = default;
    // The saved query schemes of the person type (Frm_QueryMain, UTypeid); a run hands its name and
    // the query of its persons to the handler.
    virtual void openQuerySchemes(Session& session, const QString& UTypeid, const QueryResultHandler& handler,
                                  QWidget* parent);
    virtual void openRoster(Session& session, const RosterRequest& request, QWidget* parent);
    virtual void openUpdateBatch(Session& session, const UpdateBatchRequest& request, QWidget* parent);
    // The field adjustment (frm_Hzb_ZBTz, UTypeid) of the basic-data set's list columns.
    virtual void openFieldAdjustment(Session& session, const QString& UTypeid, QWidget* parent);
};

// The tools in force: those installed, or ones that open nothing.
[[nodiscard]] ListTools& listTools();
void setListTools(std::shared_ptr<ListTools> tools);

} // namespace zcps::lists
