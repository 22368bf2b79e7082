#pragma once

#include "lists/ListTools.h"

namespace zcps::listtools {

// The list tools the person lists open.
class PersonListTools : public lists::ListTools
{
public:
    void openQuerySchemes(Session& session, const QString& UTypeid, const QueryResultHandler& handler,
                          QWidget* parent) override;
    void openRoster(Session& session, const lists::RosterRequest& request, QWidget* parent) override;
    void openUpdateBatch(Session& session, const lists::UpdateBatchRequest& request,
                         QWidget* parent) override;
    void openFieldAdjustment(Session& session, const QString& UTypeid, QWidget* parent) override;
};

// Puts the tools in place for the person lists, and hands a scheme run from the unit-summary main
// window to a new person list of the scheme's type, which shows it on its query page.
void installPersonListTools();

} // namespace zcps::listtools
