#pragma once

#include "schema/TableDef.h"

#include <optional>
#include <QHash>
#include <QString>
#include <vector>

namespace zcps::schema {

// The parsed schema source (schema/tables.txt): the fixed tables, the bookkeeping part of every
// information-set table, and the extra columns of some set tables. Errors throw DbError with the
// code "schema" and the line at fault.
class SchemaSource
{
public:
    [[nodiscard]] static SchemaSource parse(const QString& text, const QString& fileName = {});
    // The source embedded in the library.
    [[nodiscard]] static const SchemaSource& embedded();

    [[nodiscard]] const std::vector<TableDef>& tables() const { return m_tables; }
    [[nodiscard]] const TableDef* table(const QString& name) const;
    // Columns and keys every information-set table starts with (its name is left empty).
    [[nodiscard]] const TableDef& setTable() const { return m_setTable; }
    // Further columns of one set table ("A008A001"), empty for most.
    [[nodiscard]] std::vector<ColumnDef> extension(const QString& setTable) const;
    [[nodiscard]] QStringList extendedTables() const;

    // Table and column names are created unquoted, so they must be plain identifiers.
    [[nodiscard]] static bool isIdentifier(const QString& name);
    [[nodiscard]] static std::optional<db::ColumnType> typeFromName(const QString& name);

private:
    std::vector<TableDef> m_tables;
    TableDef m_setTable;
    bool m_hasSetTable = false;
    QHash<QString, std::vector<ColumnDef>> m_extensions; // key: upper-case table name
    QStringList m_extensionOrder;
};

} // namespace zcps::schema
