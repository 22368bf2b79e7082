#pragma once

#include <QString>

namespace zcps::db {

// True for a plain SQL name (letters, digits, underscore; not starting with a digit). Table and
// column names that come from data pass this check before they enter a statement.
[[nodiscard]] bool isPlainName(const QString& name);
// The name itself, or DbError when it is not a plain name.
[[nodiscard]] QString checkedName(const QString& name);

// A LIKE pattern matching every text that begins with prefix, % and _ taken literally;
// use it with " LIKE ? ESCAPE '!'".
[[nodiscard]] QString likePrefix(const QString& prefix);

// "?, ?, ?": one bound-value mark per value, for "IN (...)" and "VALUES (...)".
[[nodiscard]] QString boundMarks(qsizetype count);

} // namespace zcps::db
