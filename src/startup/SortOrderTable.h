#pragma once

namespace zcps::db {
class Connection;
}

namespace zcps::startup {

// The merit sort orders: creates PY_SetOrder with its two orders, the first one active.
// Statement by statement, without a transaction: an existing table fails the first one.
void createSortOrderTable(db::Connection& connection);

} // namespace zcps::startup
