/*
 * Turns a query failure into a message box; an icon kind other than information or critical is
 * shown as a warning.
 */
#include "listtools/QueryFailureBox.h"

#include "ui/Ui.h"

namespace zcps::listtools {

void showQueryFailure(const QueryFailure& failure)
{
    ui::Icon icon = ui::Icon::Warning;
    if (failure.icon == QueryFailure::Icon::Information)
        icon = ui::Icon::Information;
    else if (failure.icon == QueryFailure::Icon::Critical)
        icon = ui::Icon::Critical;
    ui::message(failure.message, failure.title, icon);
}

} // namespace zcps::listtools
