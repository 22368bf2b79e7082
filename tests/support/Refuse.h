#pragma once

#include "db/Connection.h"

#include <QString>

namespace zcps::test {

// Makes the database refuse every INSERT, UPDATE or DELETE (operation) of the table, as a failed
// write would: a trigger that raises an error, on either engine. With a condition on the NEW or OLD
// row ("NEW.A0100 = 'X'") only the rows it holds for are refused.
void refuse(db::Connection& connection, const QString& table, const QString& operation,
            const QString& condition = {});

} // namespace zcps::test
