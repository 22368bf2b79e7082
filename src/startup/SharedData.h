#pragma once

#include <QString>

namespace zcps::db {
class Connection;
class Recordset;
} // namespace zcps::db

// Small data routines that several windows share. None of them traps errors or starts a
// transaction: a caller that needs the work inside its own transaction opens it first.
namespace zcps::startup {

// Deletes, for every set of each given type ("A001", or up to two joined by a comma: "A002,A003"),
// the rows of the person; else of the unit and every unit below it; else every row.
void DeleteCollectedData(db::Connection& connection, const QString& typeList, const QString& personId,
                         const QString& unitCode);

// Rows in the person type's basic-data table plus one: the OrderID of a new person's rows.
[[nodiscard]] int NextOrderNumber(db::Connection& connection, const QString& typeId);

// True when the tag's code set part is empty, or when no other code of that set begins with code.
// A tag of fewer than three parts throws (DbError 9).
[[nodiscard]] bool IsLeafCode(db::Connection& connection, const QString& tag, const QString& code);

// The trimmed text of a column of the current row; empty at the end or for Null.
[[nodiscard]] QString FieldText(const QString& fieldName, const db::Recordset& recordset,
                                const QString& unused = {});

} // namespace zcps::startup
