#pragma once

#include <QString>

namespace zcps::exchange {

// The demo's two summary packages to receive, written by the summary package writer from the demo
// database: "评优、评委汇总上报数据.JYK" (the merit applicants and judges of unit 0101, two
// levels) and "评优参评人员汇总上报数据.JYK" (the merit applicants of unit 01). Existing files
// are replaced. Throws db::DbError with the writer's message when a package cannot be made.
void writeSummarySamples(const QString& folder);

} // namespace zcps::exchange
