#pragma once

#include <QString>

namespace zcps::exchange {

// The demo's two personal packages to receive: "职称参评人员数据.JYK", the title applicant of the
// personal unit "666" with a paper, and "评优参评人员数据.JYK", its merit applicant; each a
// one-person personal database zipped with its header, as the applicant editors send them.
// Throws db::DbError when a file cannot be made.
void writeSamplePackages(const QString& folder);

} // namespace zcps::exchange
