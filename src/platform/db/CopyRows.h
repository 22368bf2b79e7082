#pragma once

#include "db/Connection.h"
#include "db/Dialect.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zcps::db {

// One source row on its way into the destination: the copied columns (source names, in source
// order) and their values, which a hook may change before they are checked and written.
class CopyRow
{
public:
    CopyRow(const QStringList& columns, std::vector<QVariant>& values) : m_columns(columns), m_values(values)
    {}

    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    // Without regard to letter case; -1 when the column is not copied.
    [[nodiscard]] int indexOf(const QString& column) const;
    [[nodiscard]] bool has(const QString& column) const { return indexOf(column) >= 0; }
    // Null for a column that is not copied.
    [[nodiscard]] QVariant value(const QString& column) const;
    [[nodiscard]] const QVariant& value(int index) const { return m_values[std::size_t(index)]; }
    // Changes a copied column; DbError for a column that is not copied.
    void setValue(const QString& column, const QVariant& value);
    void setValue(int index, const QVariant& value) { m_values[std::size_t(index)] = value; }
    // 1 for the first row of the copy.
    [[nodiscard]] int number() const { return m_number; }

private:
    friend class RowCopier;
    const QStringList& m_columns;
    std::vector<QVariant>& m_values;
    int m_number = 0;
};

struct CopyOptions
{
    enum class MissingColumn
    {
        Fail, // a source column the destination lacks fails the copy before any row, naming it
        Skip, // such columns are left out
    };
    MissingColumn missingColumn = MissingColumn::Fail;
    // Called for every row before its values are checked against the destination's column types.
    std::function<void(CopyRow&)> eachRow;
};

// The one copy between databases of every exchange job: the rows of a query on `source` appended
// to `table` on `destination`. Columns are matched by name without regard to letter case; `RID`
// is never copied. Null stays apart from the empty text; every value is checked against its
// destination column's type (text, integer, float, date, bytes) the same way on both engines, so a
// copy that fails on one engine fails on the other. Into PostgreSQL the rows stream through COPY,
// into SQLite through one prepared insert; either runs inside the destination's open transaction,
// or in one of its own. Any failure throws DbError (the engine's SQLSTATE or code) and leaves the
// destination's table as it was, unless the caller's open transaction holds earlier rows.
// Returns the number of rows copied.
int copyRows(Connection& source, const QString& sourceSql, const QVariantList& params,
             Connection& destination, const QString& table, const CopyOptions& options = {});

// The columns of a table in the database's order with their kinds, as the engine reports them.
struct TableColumn
{
    QString name;
    ColumnType type = ColumnType::Text;
};
[[nodiscard]] std::vector<TableColumn> tableColumns(Connection& connection, const QString& table);

} // namespace zcps::db
