#pragma once

#include <QString>

namespace zcps::exchange {

// The demo's files for the web-side receive and the update tool, written into `folder`:
// "网上申报数据.mdb" (a web-side data file: three web units, merit persons of two of them, and
// the paper grades of the demo's title applicants), "更新数据.mdb" (an update-data file with three
// demo title applicants) and "Olvenar2000.mdb" (an outside personnel database holding two of them,
// named by its path in the update tool's server box). Throws db::DbError.
void writeWebSamples(const QString& folder);

} // namespace zcps::exchange
