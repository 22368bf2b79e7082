#pragma once

#include "db/Recordset.h"

#include <QString>
#include <QVariant>

namespace zcps::db {
class Connection;
}

namespace zcps::records {

// The statements of one set table of a person's grid rows. Grid order is by id, then by the order
// the rows were written; every row is addressed by its RID.
class SetGridStore
{
public:
    // table: the set table ("A004A001"), checked as a plain name.
    SetGridStore(db::Connection& connection, const QString& table);

    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] db::Connection& connection() const { return m_connection; }

    // The person's rows in grid order.
    [[nodiscard]] db::Recordset openRows(const QString& personId,
                                         db::Recordset::Lock lock = db::Recordset::Lock::ReadOnly) const;
    void openRows(db::Recordset& rows, const QString& personId, db::Recordset::Lock lock) const;
    // Whether an open recordset holds this table's rows.
    [[nodiscard]] bool holds(const db::Recordset& rows) const;

    // 100 more than the person's largest id; 100 when the person has no row.
    [[nodiscard]] int nextRowId(const QString& personId) const;
    // Marks the person's row (or rows) with the largest id as the current row.
    void markLatestRow(const QString& personId) const;

    // Moves to the row with this RID; false when the recordset has none.
    static bool moveToKey(db::Recordset& rows, const QVariant& rid);

private:
    db::Connection& m_connection;
    QString m_table;
};

} // namespace zcps::records
