#pragma once

#include "db/Connection.h"
#include "schema/TableDef.h"

#include <vector>

namespace zcps::schema {

// Creates the system's tables and seed rows on an empty database, for either engine, from the
// one schema source under schema/ (embedded in this library). The information-set tables are
// generated from the field dictionary the seed brings.
class SchemaBuilder
{
public:
    struct Options
    {
        bool demo = false; // add a small unit tree and persons of each type
        // With demo: only what an applicant's own machine holds, the applicant unit and its persons.
        bool personal = false;
    };

    // Tables, code sets, field dictionary, sets per person type, the account and the merit sort
    // orders; everything in one transaction, so a failure leaves the database as it was.
    static void create(db::Connection& connection, const Options& options);
    // The exchange template (SendData/Data.mdb): the same tables and seed rows, no units and no persons.
    static void createTemplate(db::Connection& connection);

    // CREATE TABLE for one table with its keys, as the dialect spells it.
    static void createTable(db::Connection& connection, const TableDef& table);
    // The information-set tables that this database's dictionary asks for (sr_BuiltCollect,
    // sr_BuiltItem, sr_SourceItem), with the bookkeeping columns first and the fields in
    // FieldName order. Throws when the dictionary names a field it does not describe.
    [[nodiscard]] static std::vector<TableDef> setTables(db::Connection& connection);
    // A short hex digest of the embedded schema source, seed and demo files, the dialects and this
    // build of the builder: equal digests build equal databases (the tests keep built copies by it).
    [[nodiscard]] static QString sourceFingerprint();
    // The column kind a dictionary FieldType is stored as; Text for an unknown type name.
    [[nodiscard]] static db::ColumnType columnTypeOf(const QString& fieldType, bool* known = nullptr);
};

} // namespace zcps::schema
