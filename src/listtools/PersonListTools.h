#pragma once

#include "lists/ListTools.h"

namespace zcps::listtools {

// The list tools the person lists open, as far as they are built: the saved query schemes.
class PersonListTools : public lists::ListTools
{
public:
    void openQuerySchemes(Session& session, const QString& UTypeid, const QueryResultHandler& handler,
                          QWidget* parent) override;
};

// Puts the tools in place for the person lists, and hands a scheme run from the unit-summary main
// window to a new unit-summary person list, which shows it on its query page.
void installPersonListTools();

} // namespace zcps::listtools
