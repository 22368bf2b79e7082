/*
 * Reads and writes the judge flags in A001A003 that decide who is in a kind's pool and who is
 * blacklisted. The mode picks the conditions for the two lists and the column save writes; every
 * list then runs through readJudges, which holds the one SELECT with its joins and order. The pool
 * flag differs by kind, but BlackSign is one column for all kinds, so blacklisting a judge under
 * one kind also takes the judge out of the other's pool lists.
 */
#include "panel/JudgePoolStore.h"

#include "db/Connection.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace zcps::panel {
namespace {

const QString kBlackSign = QStringLiteral("BlackSign");

// A flag that reads as set only when it holds "1".
QString isNotSet(const QString& column)
{
    // NULL needs its own test because a comparison with NULL is not true in SQL. The brackets keep
    // the ORs together when callers join this with AND. It is not the exact opposite of isSet: a
    // flag holding any other text, such as "2", meets neither.
    return QStringLiteral("(j.%1 IS NULL OR j.%1 = '0' OR j.%1 = '')").arg(column);
}

QString isSet(const QString& column)
{
    return QStringLiteral("j.%1 = '1'").arg(column);
}

// The where text must name columns through j (judge) or u (unit), and its placeholders must match
// params in order. With a LEFT join a judge whose unit code has no row in the unit table still
// appears, with an empty unit name; with INNER the judge drops out.
QList<PoolJudge> readJudges(db::Connection& connection, const QString& unitTable, const QString& join,
                            const QString& where, const QVariantList& params)
{
    QList<PoolJudge> list;
    QSqlQuery q =
        connection.query(QStringLiteral("SELECT j.A0100, j.B0110, j.A0101, u.Description FROM A001A003 j "
                                        "%1 JOIN %2 u ON j.B0110 = u.Code WHERE %3 "
                                        "ORDER BY j.OrderID, j.RID")
                             .arg(join, unitTable, where),
                         params);
    while (q.next())
        list.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return list;
}

} // namespace

JudgePoolStore::JudgePoolStore(db::Connection& connection, const EvaluationKind& kind, Mode mode)
    : m_connection(connection), m_kind(kind), m_mode(mode)
{}

QString JudgePoolStore::flagColumn() const
{
    return m_mode == Mode::Pool ? m_kind.poolFlag : kBlackSign;
}

QList<PoolJudge> JudgePoolStore::read(const QString& join, const QString& where,
                                      const QVariantList& params) const
{
    return readJudges(m_connection, m_kind.unitTable, join, where, params);
}

QList<PoolJudge> JudgePoolStore::pending(const QString& unitCode) const
{
    const QString left = QStringLiteral("LEFT");
    if (m_mode == Mode::Blacklist) {
        return read(
            left,
            QStringLiteral("j.B0110 = ? AND %1 AND %2").arg(isSet(m_kind.poolFlag), isNotSet(kBlackSign)),
            {unitCode});
    }
    const QString filter = QStringLiteral("%1 AND %2").arg(isNotSet(m_kind.poolFlag), isNotSet(kBlackSign));
    // The escape character in the pattern must be the one db::likePrefix uses, so that a wildcard
    // character in a unit code is matched as plain text.
    if (m_kind.pendingCoversSubtree)
        return read(left, QStringLiteral("j.B0110 LIKE ? ESCAPE '!' AND ") + filter,
                    {db::likePrefix(unitCode)});
    return read(left, QStringLiteral("j.B0110 = ? AND ") + filter, {unitCode});
}

QList<PoolJudge> JudgePoolStore::chosen(const QString& unitCode) const
{
    const QString inner = QStringLiteral("INNER");
    if (m_mode == Mode::Blacklist) {
        return read(
            inner, QStringLiteral("j.B0110 = ? AND %1 AND %2").arg(isSet(kBlackSign), isSet(m_kind.poolFlag)),
            {unitCode});
    }
    // Both sides take the unit's subtree, and an empty BlackSign as not blacklisted.
    return read(inner,
                QStringLiteral("j.B0110 LIKE ? ESCAPE '!' AND %1 AND %2")
                    .arg(isSet(m_kind.poolFlag), isNotSet(kBlackSign)),
                {db::likePrefix(unitCode)});
}

void JudgePoolStore::save(const QList<PoolJudge>& chosen, const QList<PoolJudge>& pending)
{
    db::Transaction transaction(m_connection);
    // Only the column name is put into the text, and it comes from the kind or the constant; flag
    // and id are bound.
    const QString update = QStringLiteral("UPDATE A001A003 SET %1 = ? WHERE A0100 = ?").arg(flagColumn());
    for (const PoolJudge& judge : chosen)
        m_connection.execute(update, {QStringLiteral("1"), judge.A0100});
    // Runs after the chosen judges, so a judge present in both lists ends with "0". Judges in
    // neither list, such as blacklisted ones in Pool mode, keep their flag.
    for (const PoolJudge& judge : pending)
        m_connection.execute(update, {QStringLiteral("0"), judge.A0100});
    transaction.commit();
}

QList<PoolJudge> JudgePoolStore::poolJudges(db::Connection& connection, const EvaluationKind& kind)
{
    // No unit condition here, so the list spans all units, and LEFT keeps judges whose unit row is
    // missing.
    return readJudges(connection, kind.unitTable, QStringLiteral("LEFT"),
                      QStringLiteral("%1 AND %2").arg(isSet(kind.poolFlag), isNotSet(kBlackSign)), {});
}

} // namespace zcps::panel
