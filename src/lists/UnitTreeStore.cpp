/*
 * Reads and writes the unit rows of one table, chosen when the store is built. The reads that
 * return rows go through read(), so they share one column list and one order. Table names become
 * part of the SQL text, while values are passed as parameters. unitSummaryShowState() stands
 * outside the class and makes a short-lived store for each of the two tables.
 */
#include "lists/UnitTreeStore.h"

#include "db/Connection.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "startup/SharedData.h"

#include <QSqlQuery>

namespace zcps::lists {

namespace {

// The person types filed under this table's units: merit applicants and judges.
const QString kPersonTypes = QStringLiteral("A002,A003");

} // namespace

const QString UnitTreeStore::MeritUnitTable = QStringLiteral("sr_Py_Department");
const QString UnitTreeStore::TitleUnitTable = QStringLiteral("sr_PS_Department");

// A table name cannot be bound as a parameter, so it passes through checkedName() once here, and
// the statements below use m_table alone.
UnitTreeStore::UnitTreeStore(db::Connection& connection, const QString& table)
    : m_connection(connection), m_table(db::checkedName(table))
{}

int UnitTreeStore::count() const
{
    return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table)).toInt();
}

int unitSummaryShowState(db::Connection& connection)
{
    // Two bits in one number: 0 when both tables are empty, 1 for title units only, 2 for merit
    // units only, 3 for both.
    return (UnitTreeStore(connection, UnitTreeStore::TitleUnitTable).count() > 0 ? 1 : 0) +
           (UnitTreeStore(connection, UnitTreeStore::MeritUnitTable).count() > 0 ? 2 : 0);
}

// The where text is appended directly to the table name, so it must begin with a space; an empty
// one reads the whole table.
QList<UnitRow> UnitTreeStore::read(const QString& where, const QVariantList& params) const
{
    QList<UnitRow> rows;
    QSqlQuery q = m_connection.query(
        QStringLiteral(
            "Select CodeID, Code, Description, PPtr, CPtr, LinkMan, LinkTelephone, LinkCombinedSet "
            "from %1%2 order by Code")
            .arg(m_table, where),
        params);
    while (q.next()) {
        // Values are taken by position: the column list above and the member order of UnitRow must
        // change together.
        rows.append(UnitRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toInt(), q.value(5).toString(),
                            q.value(6).toString(), q.value(7).toString()});
    }
    return rows;
}

// In text order a code comes before the longer codes that begin with it, "01" before "0101".
// UnitTreeLoader::load() relies on this to meet parents first.
QList<UnitRow> UnitTreeStore::units() const
{
    return read({}, {});
}

QList<UnitRow> UnitTreeStore::children(const QString& parentCode) const
{
    return read(QStringLiteral(" where PPtr=?"), {parentCode});
}

std::optional<UnitRow> UnitTreeStore::unit(const QString& code) const
{
    const QList<UnitRow> rows = read(QStringLiteral(" where Code=?"), {code});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool UnitTreeStore::exists(const QString& code) const
{
    return m_connection.scalar(QStringLiteral("Select count(*) from %1 where Code=?").arg(m_table), {code})
               .toInt() > 0;
}

// CodeID and CPtr are written as "UN" and 0, whatever the row holds for them.
void UnitTreeStore::add(const UnitRow& row)
{
    m_connection.execute(QStringLiteral("Insert into %1 (CodeID, Code, Description, PPtr, CPtr, LinkMan, "
                                        "LinkTelephone, LinkCombinedSet) values (?, ?, ?, ?, 0, ?, ?, ?)")
                             .arg(m_table),
                         {QStringLiteral("UN"), row.Code, row.Description, row.PPtr, row.LinkMan,
                          row.LinkTelephone, row.LinkCombinedSet});
}

// Code and PPtr stay as they are, so an edit cannot move a unit. False means that no row was
// updated.
bool UnitTreeStore::edit(const QString& code, const QString& description, const QString& linkMan,
                         const QString& linkTelephone, const QString& linkCombinedSet)
{
    return m_connection.execute(QStringLiteral("Update %1 set Description=?, LinkMan=?, LinkTelephone=?, "
                                               "LinkCombinedSet=? where Code=?")
                                    .arg(m_table),
                                {description, linkMan, linkTelephone, linkCombinedSet, code}) > 0;
}

int UnitTreeStore::deleteSubtree(const QString& code)
{
    db::Transaction tx(m_connection);
    int deleted = 0;
    // An empty code needs its own branch: as a prefix it would match every code and empty the
    // table. Here only rows without a code go, and no collected data is touched.
    if (code.isEmpty()) {
        deleted =
            m_connection.execute(QStringLiteral("Delete from %1 where Code='' or Code is null").arg(m_table));
    } else {
        // A child's code begins with its parent's, so one prefix covers all levels: "01" takes
        // "0101" and "010101" along, but not "02". The escape character must match the one
        // likePrefix() uses.
        deleted =
            m_connection.execute(QStringLiteral("Delete from %1 where Code like ? escape '!'").arg(m_table),
                                 {db::likePrefix(code)});
        // Runs before commit(), so an exception here leaves the deletion of the units uncommitted.
        startup::DeleteCollectedData(m_connection, kPersonTypes, {}, code);
    }
    tx.commit();
    return deleted;
}

} // namespace zcps::lists
