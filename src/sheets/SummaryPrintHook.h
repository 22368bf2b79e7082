#pragma once

namespace zcps::sheets {

// Puts the summary export behind the applicant editors' Print menu item, and keeps an editor
// open while its export runs. Every program that shows applicant editors calls it once.
void installSummaryPrint();

} // namespace zcps::sheets
