/*
 * Reads code sets, codes and units into plain row lists and writes changes back with bound
 * parameters. The item readers share readItems(), so their statements must select the same six
 * columns in the same order. Each change opens its transaction first and commits last, so an
 * exception on the way commits nothing.
 */
#include "startup/CodeTableStore.h"

#include "db/Connection.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace zcps::startup {

QList<CodeSetRow> CodeTableStore::codeSets()
{
    QList<CodeSetRow> rows;
    QSqlQuery q = m_connection.query(
        QStringLiteral("Select CodeID, Description, Length from sr_CodeCollect order by CodeID"));
    while (q.next())
        rows.append(CodeSetRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
    return rows;
}

QList<CodeItemRow> CodeTableStore::readItems(const QString& sql, const QVariantList& params)
{
    // Columns are taken by position: a select that reorders CodeID, Code, Description, PPtr, CPtr
    // and Spell would fill the wrong members without an error. A null CPtr becomes 0.
    QList<CodeItemRow> rows;
    QSqlQuery q = m_connection.query(sql, params);
    while (q.next()) {
        rows.append(CodeItemRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toInt(), q.value(5).toString()});
    }
    return rows;
}

QList<CodeItemRow> CodeTableStore::codeItems()
{
    return readItems(QStringLiteral("Select CodeID, Code, Description, PPtr, CPtr, Spell from sr_CodeItem "
                                    "order by CodeID, Code"),
                     {});
}

QList<CodeItemRow> CodeTableStore::codeItems(const QString& codeId)
{
    return readItems(QStringLiteral("Select CodeID, Code, Description, PPtr, CPtr, Spell from sr_CodeItem "
                                    "where CodeID=? order by CodeID, Code"),
                     {codeId});
}

QList<CodeItemRow> CodeTableStore::units(const QString& departmentTable)
{
    // A table name cannot be a bound parameter, so it goes through checkedName() before it is put
    // into the statement.
    const QString table = db::checkedName(departmentTable);
    return readItems(
        QStringLiteral("Select CodeID, Code, Description, PPtr, CPtr, '' from %1 order by Code").arg(table),
        {});
}

void CodeTableStore::addCode(const QString& codeId, const QString& code, const QString& description,
                             const QString& parent, bool parentIsCode)
{
    db::Transaction tx(m_connection);
    m_connection.execute(
        QStringLiteral("Insert into sr_CodeItem (CodeID, Code, Description, PPtr, CPtr, Spell, "
                       "Flag, Layer) Values (?, ?, ?, ?, 0, '', 0, 0)"),
        {codeId, code, description, parent});
    // A first-level code has the set id as its parent, which is not a code row, so there is
    // nothing to mark. Adding 0103 below 01 sets CPtr of 01 to 1.
    if (parentIsCode) {
        m_connection.execute(QStringLiteral("Update sr_CodeItem set CPtr=1 where CodeID=? and Code=?"),
                             {codeId, parent});
    }
    tx.commit();
}

void CodeTableStore::changeCode(const QString& codeId, const QString& code, const QString& description,
                                const QString& spell)
{
    db::Transaction tx(m_connection);
    m_connection.execute(
        QStringLiteral("Update sr_CodeItem set Description=?, Spell=? where CodeID=? and Code=?"),
        {description, spell, codeId, code});
    tx.commit();
}

QStringList CodeTableStore::deleteCode(const QString& codeId, const QString& code)
{
    db::Transaction tx(m_connection);
    // The codes below a code are those that begin with it, wherever their parent pointer leads.
    const QVariantList params{codeId, db::likePrefix(code)};
    QStringList deleted;
    // The codes are read before the delete, with the same condition and in the same transaction,
    // so the caller learns which rows went. Deleting 01 takes 01, 0101 and 010203 but not 02.
    QSqlQuery q = m_connection.query(
        QStringLiteral("Select Code from sr_CodeItem where CodeID=? and Code like ? escape '!'"), params);
    while (q.next())
        deleted.append(q.value(0).toString());
    // Ends the select so that no open result stands in the way of the delete on the same
    // connection.
    q.finish();
    m_connection.execute(QStringLiteral("Delete from sr_CodeItem where CodeID=? and Code like ? escape '!'"),
                         params);
    tx.commit();
    return deleted;
}

void CodeTableStore::deleteSet(const QString& codeId)
{
    db::Transaction tx(m_connection);
    // Codes go before their set, so no step leaves codes behind without a set row.
    m_connection.execute(QStringLiteral("Delete from sr_CodeItem where CodeID=?"), {codeId});
    m_connection.execute(QStringLiteral("Delete from sr_CodeCollect where CodeID=?"), {codeId});
    tx.commit();
}

void CodeTableStore::updateSet(const QString& codeId, int length, const QString& description)
{
    db::Transaction tx(m_connection);
    m_connection.execute(QStringLiteral("Update sr_CodeCollect set Length=?, Description=? where CodeID=?"),
                         {length, description, codeId});
    // Dictionary fields coded with the set hold its codes, so their width changes in the same
    // transaction and cannot drift from the set's length if one statement fails.
    m_connection.execute(QStringLiteral("Update sr_SourceItem set FieldLen=? where CodeID=?"),
                         {length, codeId});
    tx.commit();
}

} // namespace zcps::startup
