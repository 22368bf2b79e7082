#pragma once

#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// DeletePersonData: removes one person's rows from every information-set table of the person
// type (the sets of sr_BuiltCollect), in one transaction: a refused delete leaves every row and
// throws. An empty id deletes nothing.
void DeletePersonData(db::Connection& connection, const QString& typeId, const QString& a0100);

} // namespace zcps::lists
