/*
 * Runs small queries and deletions on a connection that the caller hands in. Table names cannot be
 * bound as parameters, so they are put together from ids and pass checkedName before they enter a
 * statement, while values are bound. DeleteCollectedData sends one statement for each set, so an
 * error midway keeps the earlier deletions unless the caller has a transaction open.
 */
#include "startup/SharedData.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlNames.h"

namespace zcps::startup {

void DeleteCollectedData(db::Connection& connection, const QString& typeList, const QString& personId,
                         const QString& unitCode)
{
    QStringList types = typeList.split(QLatin1Char(','));
    // Types after the second are dropped: "A002,A003,A004" is handled as A002 and A003.
    if (typeList.contains(QLatin1Char(',')))
        types = types.mid(0, 2);
    for (const QString& type : types) {
        // Each row found names one table: SetID "A001" with TypeID "A002" gives A001A002.
        db::Recordset sets(connection,
                           QStringLiteral("select * from sr_builtcollect where typeid=? order by RID"),
                           db::Recordset::Lock::ReadOnly, {type});
        for (; !sets.eof(); sets.moveNext()) {
            // Table names come from the dictionary; still, only plain names enter a statement.
            const QString table = db::checkedName(sets.text(QStringLiteral("SetID")).trimmed() +
                                                  sets.text(QStringLiteral("TypeID")).trimmed());
            // The person wins over the unit when both are given. With both empty the whole table
            // is cleared, so a caller must be sure that it means this.
            if (!personId.isEmpty())
                connection.execute(QStringLiteral("Delete from %1 where A0100=?").arg(table), {personId});
            else if (unitCode.isEmpty())
                connection.execute(QStringLiteral("Delete from %1").arg(table));
            else
                connection.execute(QStringLiteral("Delete from %1 where B0110 like ? escape '!'").arg(table),
                                   {db::likePrefix(unitCode)});
        }
    }
}

int NextOrderNumber(db::Connection& connection, const QString& typeId)
{
    const QString table = db::checkedName(QStringLiteral("A001") + typeId);
    // An empty table gives 1, and three rows give 4.
    return connection.scalar(QStringLiteral("Select count(*) as Con from %1").arg(table)).toInt() + 1;
}

bool IsLeafCode(db::Connection& connection, const QString& tag, const QString& code)
{
    const QStringList parts = tag.split(QLatin1Char(':'));
    // A binding tag has three parts; a shorter one names no code set to test against.
    if (parts.size() < 3)
        throw db::DbError(QStringLiteral("9"), QStringLiteral("下标越界：控件标记“%1”不足三段").arg(tag),
                          QStringLiteral("IsLeafCode"));
    const QString codeSet = parts.value(2);
    if (codeSet.isEmpty())
        return true;
    // A code matches its own prefix, so it is left out of the count. For "01", a row "0101" makes
    // the count 1 and the result false.
    const QVariant children = connection.scalar(
        QStringLiteral("Select count(*) from sr_codeitem where Codeid=? and Code like ? escape '!' "
                       "and Code<>?"),
        {codeSet, db::likePrefix(code), code});
    return children.toInt() == 0;
}

QString FieldText(const QString& fieldName, const db::Recordset& recordset, const QString&)
{
    if (recordset.eof())
        return {};
    return recordset.text(fieldName).trimmed();
}

} // namespace zcps::startup
