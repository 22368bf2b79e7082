#pragma once

#include "listtools/query/FieldCatalog.h"

namespace zcps::db {
class Connection;
}

namespace zcps::listtools {

// The catalog of a person type from the field dictionary: every set of the type (sr_BuiltCollect,
// by SetID) with its fields (sr_BuiltItem with sr_SourceItem, by OrderSame and FieldName). Only
// fields of the six condition types are offered, and only names fit for a statement.
[[nodiscard]] FieldCatalog loadFieldCatalog(db::Connection& connection, const QString& typeId);

} // namespace zcps::listtools
