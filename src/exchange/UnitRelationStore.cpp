/*
 * Reads and edits the table that maps source units to local units, and lists the source units
 * found in a data file. The static functions choose the relation table and unit table for a person
 * type; the constructor then fixes one relation table for the life of the object. Each edit
 * commits on its own, so a series of edits is not undone as a whole. The connection is held by
 * reference and must outlive the store.
 */
#include "exchange/UnitRelationStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace zcps::exchange {

namespace {
const QString kZc = QStringLiteral("ZC_UnitRelation");
const QString kPy = QStringLiteral("PY_UnitRelation");
} // namespace

QString UnitRelationStore::relationTableFor(const QString& persType)
{
    // A type outside "A001" to "A003" still gets the PY table here, while unitTableFor answers it
    // with an empty name, which callers must expect.
    return persType == QLatin1String("A001") || persType == QLatin1String("A003") ? kZc : kPy;
}

QString UnitRelationStore::unitTableFor(const QString& persType)
{
    if (persType == QLatin1String("A001") || persType == QLatin1String("A003"))
        return QStringLiteral("sr_PS_Department");
    if (persType == QLatin1String("A002"))
        return QStringLiteral("sr_Py_Department");
    return {};
}

UnitRelationStore::UnitRelationStore(db::Connection& main, const QString& table) : m_main(main)
{
    // The name is later spliced into SQL, so only the two constants are ever stored;
    // "zc_unitrelation" is accepted and kept as "ZC_UnitRelation".
    if (table.compare(kZc, Qt::CaseInsensitive) == 0)
        m_table = kZc;
    else if (table.compare(kPy, Qt::CaseInsensitive) == 0)
        m_table = kPy;
    else
        throw db::DbError(QStringLiteral("table"), QStringLiteral("不是单位对应关系表：%1").arg(table));
}

QList<UnitRelation> UnitRelationStore::load() const
{
    QList<UnitRelation> relations;
    QSqlQuery q =
        m_main.query(QStringLiteral("SELECT sCode, sDes, dCode, dDes FROM %1 ORDER BY RID").arg(m_table));
    while (q.next())
        relations.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return relations;
}

void UnitRelationStore::add(const UnitRelation& relation)
{
    db::Transaction tx(m_main);
    // Nothing here looks for an existing relation of the same source code.
    m_main.execute(QStringLiteral("INSERT INTO %1 (sCodeID, sCode, sDes, dCodeID, dCode, dDes) "
                                  "VALUES ('UN', ?, ?, 'UN', ?, ?)")
                       .arg(m_table),
                   {relation.sCode, relation.sDes, relation.dCode, relation.dDes});
    tx.commit();
}

void UnitRelationStore::remove(const QString& sCode)
{
    db::Transaction tx(m_main);
    // Deletes all relations with this code, so repeated ones go together. The code is bound as
    // given, without the trimming and folding of codeKey.
    m_main.execute(QStringLiteral("DELETE FROM %1 WHERE sCodeID = 'UN' AND sCode = ?").arg(m_table), {sCode});
    tx.commit();
}

void UnitRelationStore::removeAll()
{
    db::Transaction tx(m_main);
    m_main.execute(QStringLiteral("DELETE FROM %1").arg(m_table));
    tx.commit();
}

QList<SourceUnit> UnitRelationStore::sourceUnits(db::Connection& file)
{
    QList<SourceUnit> units;
    // DISTINCT keeps a unit with forty persons to one line, and the inner join leaves out codes
    // that sr_department does not hold.
    QSqlQuery q = file.query(QStringLiteral(
        "SELECT sr_department.code, sr_department.Description FROM sr_department "
        "INNER JOIN (SELECT DISTINCT B0110 FROM A001A002) a001a002 ON sr_department.code = a001a002.B0110 "
        "ORDER BY sr_department.code"));
    while (q.next())
        units.append({q.value(0).toString(), q.value(1).toString()});
    return units;
}

} // namespace zcps::exchange
