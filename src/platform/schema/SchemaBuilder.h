#pragma once

#include "db/Connection.h"

namespace zcps::schema {

// Creates the system's tables and seed rows on an empty database, for either engine,
// from the one schema source under schema/.
class SchemaBuilder
{
public:
    struct Options
    {
        bool demo = false; // add a small unit tree and persons of each type
    };

    static void create(db::Connection& connection, const Options& options);
};

} // namespace zcps::schema
