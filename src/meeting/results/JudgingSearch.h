#pragma once

namespace zcps::meeting {

// Makes the judging forms' candidate search ask through the search dialog of this library.
void installJudgingSearch();

} // namespace zcps::meeting
