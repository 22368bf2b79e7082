/*
 * Keeps the choice of the current panel in the kind's one-row table. Reading takes the lowest RID,
 * and currentOrClear() also removes a choice whose panel no longer exists. setCurrent() replaces
 * the whole content of the table.
 */
#include "panel/CurrentPanelStore.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "panel/PanelStore.h"

namespace zcps::panel {

CurrentPanelStore::CurrentPanelStore(db::Connection& connection, const EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

std::optional<int> CurrentPanelStore::current() const
{
    const QVariant id = m_connection.scalar(
        QStringLiteral("SELECT SenateID FROM %1 ORDER BY RID LIMIT 1").arg(m_kind.currentTable));
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

std::optional<int> CurrentPanelStore::currentOrClear()
{
    // Without a row there is nothing to clear. Past this check, a row with an empty panel number
    // ends in the DELETE just like one whose panel is gone.
    const bool hasRow =
        m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_kind.currentTable)).toInt() > 0;
    if (!hasRow)
        return std::nullopt;
    const std::optional<int> id = current();
    if (id && PanelStore(m_connection, m_kind).exists(*id))
        return id;
    m_connection.execute(QStringLiteral("DELETE FROM %1").arg(m_kind.currentTable));
    return std::nullopt;
}

void CurrentPanelStore::setCurrent(int panel)
{
    // Delete and insert share one transaction, so a failed insert does not cost the previous
    // choice.
    db::Transaction transaction(m_connection, m_kind.currentTable);
    m_connection.execute(QStringLiteral("DELETE FROM %1").arg(m_kind.currentTable));
    m_connection.execute(
        QStringLiteral("INSERT INTO %1 (SenateID, StartState) VALUES (?, '0')").arg(m_kind.currentTable),
        {panel});
    transaction.commit();
}

} // namespace zcps::panel
