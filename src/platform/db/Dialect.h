#pragma once

#include "db/Connection.h"

#include <QString>

namespace zcps::db {

// Column kinds of our schema source; each engine spells them its own way.
enum class ColumnType
{
    Text,
    Int,
    Float,
    Date,
    Blob
};

// The kind of an SQLite column from its declared type, by SQLite's affinity rules.
[[nodiscard]] ColumnType sqliteColumnType(const QString& declared);

// What truly differs between the two engines. Everything else is written once in plain SQL.
class Dialect
{
public:
    virtual ~Dialect() = default;
    [[nodiscard]] virtual Engine engine() const = 0;
    // Column type with case-insensitive comparison for text.
    [[nodiscard]] virtual QString columnType(ColumnType type) const = 0;
    // The surrogate key column every table has.
    [[nodiscard]] virtual QString ridColumn() const = 0;
    // Today's date as an expression.
    [[nodiscard]] virtual QString currentDate() const = 0;
    // The database's local date and time as text "YYYY-MM-DD HH:MM:SS".
    [[nodiscard]] virtual QString currentDateTime() const = 0;
    // Statements a fresh database needs before any table (extensions and the like).
    [[nodiscard]] virtual QStringList prelude() const = 0;
    // Statements that begin a transaction holding the write lock of the table from its start, so
    // that what it reads there (the highest number, say) stays true until it commits; other
    // writers wait. Readers are not held up.
    [[nodiscard]] virtual QStringList beginWithWriteLock(const QString& table) const = 0;
    // An aggregate joining the texts of a group with the separator (a literal without quotes in it).
    [[nodiscard]] virtual QString joinedText(const QString& expression, const QString& separator) const = 0;
    // Appended to an INSERT so that it yields the new RID as its one row; empty where lastInsertId works.
    [[nodiscard]] virtual QString returningRid() const = 0;

    static const Dialect& forEngine(Engine engine);
};

} // namespace zcps::db
