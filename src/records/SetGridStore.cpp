/*
 * Runs the SQL for one person's rows in one set table. The table name is checked once at
 * construction and then put into each statement as text, while person ids and values are bound as
 * parameters. A recordset opened here can later be matched to its table with holds and positioned
 * by RID with moveToKey.
 */
#include "records/SetGridStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlNames.h"

#include <limits>

namespace zcps::records {

namespace {

const QString kCurrentRow = QStringLiteral("1000000000");
constexpr qint64 kRowStep = 100;

} // namespace

SetGridStore::SetGridStore(db::Connection& connection, const QString& table)
    : m_connection(connection), m_table(db::checkedName(table))
{}

db::Recordset SetGridStore::openRows(const QString& personId, db::Recordset::Lock lock) const
{
    db::Recordset rows;
    openRows(rows, personId, lock);
    return rows;
}

void SetGridStore::openRows(db::Recordset& rows, const QString& personId, db::Recordset::Lock lock) const
{
    // Rows without an id sort together with those of id 0, and RID settles ties.
    rows.open(m_connection,
              QStringLiteral("Select * from %1 where A0100=? order by COALESCE(id, 0), RID").arg(m_table),
              lock, {personId});
}

bool SetGridStore::holds(const db::Recordset& rows) const
{
    return rows.isOpen() && rows.tableName().compare(m_table, Qt::CaseInsensitive) == 0;
}

int SetGridStore::nextRowId(const QString& personId) const
{
    const QVariant largest =
        m_connection.scalar(QStringLiteral("select max(id) from %1 where A0100=?").arg(m_table), {personId});
    // The sum is made in 64 bits so that the range check comes before the narrowing to int: a
    // largest id of 300 gives 400.
    const qint64 next = (largest.isNull() ? 0 : largest.toLongLong()) + kRowStep;
    if (next > std::numeric_limits<qint32>::max())
        throw db::DbError(QStringLiteral("6"), QStringLiteral("溢出"),
                          QStringLiteral("row id of ") + m_table);
    return int(next);
}

void SetGridStore::markLatestRow(const QString& personId) const
{
    // With no rows for the person, max(id) is null, the comparison matches nothing and no row is
    // updated.
    m_connection.execute(QStringLiteral("update %1 set Status=? where A0100=? and id=(select max(id) from %1 "
                                        "where A0100=?)")
                             .arg(m_table),
                         {kCurrentRow, personId, personId});
}

bool SetGridStore::moveToKey(db::Recordset& rows, const QVariant& rid)
{
    if (!rid.isValid() || rid.isNull() || rows.isEmpty())
        return false;
    const qint64 wanted = rid.toLongLong();
    // A failed search leaves the cursor at the end, so the caller must move it before reading a
    // row.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.value(QStringLiteral("RID")).toLongLong() == wanted)
            return true;
    }
    return false;
}

} // namespace zcps::records
