#pragma once

#include <QStringList>

namespace zcps::db {
class Connection;
}
namespace zcps::report {
class ReportWorkbook;
}
namespace zcps::sheets {
struct CandidateSide;
}

namespace zcps::aids {

// Checks every annotation of a candidate sheet template against the database's dictionary: the
// annotation parses, names a set table of the side's person type and fields that person type uses
// in that set (or B0110), a check text is a code of a coded field, a single row number is at
// least 1 and a list fits on the sheet. One line per problem; empty when the template is clean.
[[nodiscard]] QStringList lintCandidateTemplate(const report::ReportWorkbook& book,
                                                const sheets::CandidateSide& side,
                                                db::Connection& connection);

} // namespace zcps::aids
