#pragma once

#include "db/Connection.h"

#include <QString>

namespace zcps::test {

// Makes the database refuse every INSERT, UPDATE or DELETE (operation) of the table, as a failed
// write would: a trigger that raises an error, on either engine.
void refuse(db::Connection& connection, const QString& table, const QString& operation);

} // namespace zcps::test
