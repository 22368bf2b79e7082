/*
 * Stores panels and their judge lists in the tables the evaluation kind names, with SenateId
 * linking a panel to its rows in the others. Reads turn rows into Panel and PanelMember values. A
 * save looks the panel up by year and code list, compares it with what the window read earlier,
 * then updates or numbers the panel and rewrites its membership, all before a single commit. Table
 * and column names are put into the SQL text, while values are bound.
 */
#include "panel/PanelStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <algorithm>
#include <limits>
#include <QSqlQuery>

namespace zcps::panel {
namespace {

// Relies on the column order of the SELECTs in panels and panel: number, year, codes, name.
Panel readPanel(const QSqlQuery& q)
{
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

// The same judges under the same units in the same order; codes and ids compare without regard
// to case, as the database compares them.
bool sameJudges(const QList<PanelMember>& stored, const QList<PanelMember>& read)
{
    // Giving both end iterators makes lists of different length unequal. Unit and judge names are
    // not compared, so a mere renaming does not refuse a save.
    return std::equal(stored.begin(), stored.end(), read.begin(), read.end(),
                      [](const PanelMember& a, const PanelMember& b) {
                          return a.A0100.compare(b.A0100, Qt::CaseInsensitive) == 0 &&
                                 a.B0110.compare(b.B0110, Qt::CaseInsensitive) == 0;
                      });
}

} // namespace

PanelStore::PanelStore(db::Connection& connection, const EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

QList<Panel> PanelStore::panels(const QString& order) const
{
    QList<Panel> list;
    QSqlQuery q =
        m_connection.query(QStringLiteral("SELECT SenateId, Ps_Year, %1, SenateName FROM %2 ORDER BY %3")
                               .arg(m_kind.codeColumn, m_kind.panelTable, order));
    while (q.next())
        list.append(readPanel(q));
    return list;
}

std::optional<Panel> PanelStore::panel(int id) const
{
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT SenateId, Ps_Year, %1, SenateName FROM %2 WHERE SenateId = ? ORDER BY RID")
            .arg(m_kind.codeColumn, m_kind.panelTable),
        {id});
    // If several rows carry the number, the one with the lowest RID wins.
    std::optional<Panel> found;
    while (q.next()) {
        if (!found)
            found = readPanel(q);
    }
    return found;
}

bool PanelStore::exists(int id) const
{
    return panel(id).has_value();
}

QList<PanelMember> PanelStore::members(int id) const
{
    QList<PanelMember> list;
    // The inner joins drop a membership row whose unit or judge is gone, so this list can be
    // shorter than memberCount says.
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT m.A0100, m.B0110, u.Description, j.A0101 FROM %1 m "
                       "INNER JOIN %2 u ON m.B0110 = u.Code INNER JOIN A001A003 j ON m.A0100 = j.A0100 "
                       "WHERE m.SenateId = ? ORDER BY m.RID")
            .arg(m_kind.membershipTable, m_kind.unitTable),
        {id});
    while (q.next())
        list.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return list;
}

int PanelStore::memberCount(int id) const
{
    return m_connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ?").arg(m_kind.membershipTable),
                {id})
        .toInt();
}

int PanelStore::save(const QString& year, const QString& codes, const QString& name,
                     const QList<PanelMember>& members)
{
    // Dereferencing is sound because the other overload returns nullopt only when a read panel is
    // given.
    return *save(year, codes, name, members, std::nullopt);
}

std::optional<int> PanelStore::save(const QString& year, const QString& codes, const QString& name,
                                    const QList<PanelMember>& judges, const std::optional<ReadPanel>& read)
{
    // The panel table's write lock is held from here, so the check below sees every save that
    // committed before it and none can come between the check and the write.
    db::Transaction transaction(m_connection, m_kind.panelTable);
    const QVariant existing = m_connection.scalar(
        QStringLiteral("SELECT SenateId FROM %1 WHERE Ps_Year = ? AND %2 = ? ORDER BY RID")
            .arg(m_kind.panelTable, m_kind.codeColumn),
        {year, codes});
    const bool found = existing.isValid() && !existing.isNull();
    // If the year and codes still lead to the panel that was read, its judges must be unchanged.
    // If they lead to no panel although they are the ones read, the panel was deleted meanwhile.
    // In other cases, such as a new year or code list typed in, there is nothing to compare and
    // the save goes on.
    if (read) {
        if (found && existing.toInt() == read->panel.id) {
            // The stored side comes from members, so the read list must too; a list that kept
            // judges without a unit row would look changed. The parameter is called judges because
            // one called members would hide this method.
            if (!sameJudges(members(read->panel.id), read->members))
                return std::nullopt;
        } else if (!found && year == read->panel.year && codes == read->panel.codes) {
            return std::nullopt;
        }
    }
    int id = 0;
    if (found) {
        id = existing.toInt();
        m_connection.execute(
            QStringLiteral("UPDATE %1 SET Ps_Year = ?, %2 = ?, SenateName = ? WHERE SenateId = ?")
                .arg(m_kind.panelTable, m_kind.codeColumn),
            {year, codes, name, id});
    } else {
        // MAX over an empty table is NULL, which starts the numbering at 1; a highest number of 7
        // gives 8. The sum is made in 64 bits so that going past the int range is noticed and
        // thrown before anything is written.
        const QVariant highest =
            m_connection.scalar(QStringLiteral("SELECT MAX(SenateId) FROM %1").arg(m_kind.panelTable));
        const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
        if (next > std::numeric_limits<int>::max())
            throw db::DbError(QStringLiteral("panel"), QStringLiteral("评委会编号已用完，不能再新建评委会"),
                              QStringLiteral("number a new panel"));
        id = static_cast<int>(next);
        m_connection.execute(
            QStringLiteral("INSERT INTO %1 (SenateId, Ps_Year, %2, SenateName) VALUES (?, ?, ?, ?)")
                .arg(m_kind.panelTable, m_kind.codeColumn),
            {id, year, codes, name});
    }
    // The membership is replaced, not merged, so an empty list leaves the panel without judges.
    // Inserting in list order is what lets members return the same order by RID.
    m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE SenateId = ?").arg(m_kind.membershipTable),
                         {id});
    for (const PanelMember& member : judges) {
        m_connection.execute(QStringLiteral("INSERT INTO %1 (SenateId, A0100, B0110) VALUES (?, ?, ?)")
                                 .arg(m_kind.membershipTable),
                             {id, member.A0100, member.B0110});
    }
    transaction.commit();
    return id;
}

void PanelStore::remove(int id)
{
    db::Transaction transaction(m_connection);
    // If the highest panel goes, the next new panel gets its number again, so rows left in any of
    // these tables would attach to that new panel.
    for (const QString& table : {m_kind.panelTable, m_kind.membershipTable, m_kind.accountTable,
                                 m_kind.ballotTable, m_kind.currentTable})
        m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE SenateId = ?").arg(table), {id});
    transaction.commit();
}

} // namespace zcps::panel
