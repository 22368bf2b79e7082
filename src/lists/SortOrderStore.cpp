/*
 * Reads the rows of PY_SetOrder and moves the active mark, the state value '1', from one row to
 * another. The two queries are plain reads; activate() is the one write.
 */
#include "lists/SortOrderStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace zcps::lists {

QList<SortOrder> SortOrderStore::orders() const
{
    QList<SortOrder> result;
    QSqlQuery q = m_connection.query(
        QStringLiteral("select IDNum, Cont, orderItem, state from PY_SetOrder order by IDNum"));
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString().trimmed() == QLatin1String("1")});
    return result;
}

std::optional<int> SortOrderStore::activeId() const
{
    const QVariant id =
        m_connection.scalar(QStringLiteral("select min(IDNum) from PY_SetOrder where state='1'"));
    // min() over no matching row still returns one row holding NULL, so "none active" arrives as a
    // null value.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

void SortOrderStore::activate(int idNum)
{
    db::Transaction transaction(m_connection);
    // Every row is cleared first, so it does not matter how many were active; the throw below
    // leaves before commit().
    m_connection.execute(QStringLiteral("update PY_SetOrder set state='0'"));
    if (m_connection.execute(QStringLiteral("update PY_SetOrder set state='1' where IDNum=?"), {idNum}) == 0)
        throw db::DbError(QStringLiteral("-1"), QStringLiteral("排序方式 %1 已不存在。").arg(idNum),
                          QStringLiteral("set sort order"));
    transaction.commit();
}

} // namespace zcps::lists
