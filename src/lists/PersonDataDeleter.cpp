/*
 * Deletes a person from the tables that sr_BuiltCollect lists for the person type. The table names
 * are collected first, and the deletes then run together and take effect at the commit.
 */
#include "lists/PersonDataDeleter.h"

#include "db/Connection.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace zcps::lists {

void DeletePersonData(db::Connection& connection, const QString& typeId, const QString& a0100)
{
    if (a0100.trimmed().isEmpty())
        return;
    QStringList tables;
    {
        QSqlQuery q = connection.query(
            QStringLiteral("Select SetID, TypeID from sr_BuiltCollect where TypeID=? order by RID"),
            {typeId});
        // SetID "A001" with TypeID "A002" names the table "A001A002".
        while (q.next())
            tables << q.value(0).toString().trimmed() + q.value(1).toString().trimmed();
    }
    db::Transaction transaction(connection);
    for (const QString& table : tables)
        connection.execute(QStringLiteral("Delete from %1 where A0100=?").arg(db::checkedName(table)),
                           {a0100});
    transaction.commit();
}

} // namespace zcps::lists
