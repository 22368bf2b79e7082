#include "judging/BallotStore.h"

#include "db/Transaction.h"

namespace zcps::judging {

BallotStore::BallotStore(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

void BallotStore::upsert(const QVariant& senateId, const QString& a0100, const QString& result,
                         const QString& password, const QString& state)
{
    // The unique key (panel, person, password) holds one ballot per judge and candidate, however
    // often a judge submits.
    m_connection.execute(QStringLiteral("INSERT INTO %1 (SenateID, A0100, Result, password, state) "
                                        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (SenateID, A0100, password) "
                                        "DO UPDATE SET Result = excluded.Result, state = excluded.state")
                             .arg(m_kind.ballotTable),
                         {senateId, a0100, result, password, state});
}

bool BallotStore::submit(int senateId, const QString& userName, const QString& password,
                         const QList<Vote>& votes)
{
    // The write lock from the start: concurrent judges wait for each other instead of failing.
    db::Transaction transaction(m_connection, m_kind.ballotTable);
    for (const Vote& v : votes) {
        const QString result = vote::resultOf(v.position);
        if (result.isEmpty())
            throw db::DbError(QString(), QStringLiteral("投票结果无效：%1").arg(v.position));
        upsert(senateId, v.a0100, result, password, QStringLiteral("2"));
    }
    const int marked = m_connection.execute(
        QStringLiteral("UPDATE %1 SET BallotSign = '1' WHERE SenateID = ? AND UserName = ? AND PassWord = ?")
            .arg(m_kind.accountTable),
        {senateId, userName, password});
    if (marked == 0)
        return false;
    transaction.commit();
    return true;
}

bool BallotStore::replaceJudgeBallots(int senateId, const QString& password, const QList<VoteRecord>& records)
{
    db::Transaction transaction(m_connection, m_kind.ballotTable);
    m_connection.execute(
        QStringLiteral("DELETE FROM %1 WHERE SenateID = ? AND password = ?").arg(m_kind.ballotTable),
        {senateId, password});
    for (const VoteRecord& r : records) {
        bool ok = false;
        const int panel = r.senateId.trimmed().toInt(&ok);
        if (!ok)
            throw db::DbError(QString(), QStringLiteral("投票文件中的评审会编号不正确：%1").arg(r.senateId));
        upsert(panel, r.a0100, r.result, r.password, r.state);
    }
    const int marked = m_connection.execute(
        QStringLiteral("UPDATE %1 SET BallotSign = '1' WHERE SenateID = ? AND PassWord = ?")
            .arg(m_kind.accountTable),
        {senateId, password});
    if (marked == 0)
        return false;
    transaction.commit();
    return true;
}

QHash<QString, QString> BallotStore::judgeBallots(int senateId, const QString& password)
{
    QHash<QString, QString> ballots;
    QSqlQuery q =
        m_connection.query(QStringLiteral("SELECT A0100, Result FROM %1 WHERE SenateID = ? AND password = ?")
                               .arg(m_kind.ballotTable),
                           {senateId, password});
    while (q.next())
        ballots.insert(q.value(0).toString(), q.value(1).toString());
    return ballots;
}

} // namespace zcps::judging
