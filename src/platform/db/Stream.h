#pragma once

#include <QByteArray>
#include <QString>

namespace zcps::db {

// Every byte of a file, for a blob column. Throws DbError when the file cannot be read whole.
[[nodiscard]] QByteArray loadFileBytes(const QString& path);

} // namespace zcps::db
