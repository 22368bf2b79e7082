#pragma once

#include "db/BoundQuery.h"

#include <functional>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}
namespace zcps::ui {
class WindowFactories;
}

namespace zcps::listtools {

// What a run of a query scheme hands on: the scheme's name and the query of its persons' A0100.
using QueryResultHandler = std::function<void(const QString& name, const db::BoundQuery& query)>;

// The scheme list of a person type, modal. When the user runs a scheme (from the list, or "查询"
// in the editor) the handler gets its name and query after the windows have closed; otherwise
// it is not called.
void openQuerySchemes(Session& session, const QString& typeId, const QueryResultHandler& handler,
                      QWidget* parent = nullptr);

// Registers "Frm_QueryMain" (member UTypeid, "A001" when not given) and the statistics window
// "Frm_ZCPS_TJMain" (no member). A run is handed, with the list's person type, to the handler set by
// setUnitSummaryQueryHandler: the person list of that type, which this puts in place together with
// the tools the person lists open (installPersonListTools).
void registerListToolWindows(ui::WindowFactories& factories);
using SchemeRunHandler =
    std::function<void(const QString& typeId, const QString& name, const db::BoundQuery& query)>;
void setUnitSummaryQueryHandler(SchemeRunHandler handler);

} // namespace zcps::listtools
