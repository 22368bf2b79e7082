#include "schema/SchemaBuilder.h"

namespace zcps::schema {

void SchemaBuilder::create(db::Connection&, const Options&) {}

} // namespace zcps::schema
