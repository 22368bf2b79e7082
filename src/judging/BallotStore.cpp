#include "judging/BallotStore.h"

#include "db/Transaction.h"

#include <map>
#include <optional>
#include <QStringList>

namespace zcps::judging {

BallotStore::BallotStore(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

namespace {

// Rows per statement: few round trips, and within every engine's limit of bound values.
constexpr qsizetype kRowsPerStatement = 100;

// A ballot's key as the database compares it (text without regard to case).
QString rowKey(const BallotStore::Row& row)
{
    return row.senateId.toString() + QLatin1Char('\x1f') + row.a0100.toLower() + QLatin1Char('\x1f') +
           row.password.toLower();
}

} // namespace

void BallotStore::upsertAll(const QList<Row>& rows)
{
    // One row per key, the later value winning as in statements run one by one: one statement may
    // not touch a row twice. In key order, so two writers of one judge's ballots lock the rows in
    // the same order and never deadlock.
    std::map<QString, Row> unique;
    for (const Row& row : rows)
        unique.insert_or_assign(rowKey(row), row);
    // The unique key (panel, person, password) holds one ballot per judge and candidate, however
    // often a judge submits.
    auto next = unique.cbegin();
    while (next != unique.cend()) {
        QStringList tuples;
        QVariantList values;
        for (; next != unique.cend() && tuples.size() < kRowsPerStatement; ++next) {
            const Row& r = next->second;
            tuples.append(QStringLiteral("(?, ?, ?, ?, ?)"));
            values << r.senateId << r.a0100 << r.result << r.password << r.state;
        }
        m_connection.execute(
            QStringLiteral("INSERT INTO %1 (SenateID, A0100, Result, password, state) VALUES %2 "
                           "ON CONFLICT (SenateID, A0100, password) "
                           "DO UPDATE SET Result = excluded.Result, state = excluded.state")
                .arg(m_kind.ballotTable, tuples.join(QStringLiteral(", "))),
            values);
    }
}

bool BallotStore::submit(int senateId, const QString& userName, const QString& password,
                         const QList<Vote>& votes)
{
    // SQLite has one write lock for the whole file: taken at once, concurrent judges wait for each
    // other instead of failing. The server locks only the rows each judge writes, so judges submit
    // side by side (a replace of a judge's ballots holds the table and waits for them).
    std::optional<db::Transaction> transaction;
    if (m_connection.engine() == db::Engine::Sqlite)
        transaction.emplace(m_connection, m_kind.ballotTable);
    else
        transaction.emplace(m_connection);
    QList<Row> rows;
    rows.reserve(votes.size());
    for (const Vote& v : votes) {
        const QString result = vote::resultOf(v.position);
        if (result.isEmpty())
            throw db::DbError(QString(), QStringLiteral("投票结果无效：%1").arg(v.position));
        rows.append({senateId, v.a0100, result, password, QStringLiteral("2")});
    }
    upsertAll(rows);
    const int marked = m_connection.execute(
        QStringLiteral("UPDATE %1 SET BallotSign = '1' WHERE SenateID = ? AND UserName = ? AND PassWord = ?")
            .arg(m_kind.accountTable),
        {senateId, userName, password});
    if (marked == 0)
        return false;
    transaction->commit();
    return true;
}

bool BallotStore::replaceJudgeBallots(int senateId, const QString& password, const QList<VoteRecord>& records,
                                      Mark mark)
{
    db::Transaction transaction(m_connection, m_kind.ballotTable);
    m_connection.execute(
        QStringLiteral("DELETE FROM %1 WHERE SenateID = ? AND password = ?").arg(m_kind.ballotTable),
        {senateId, password});
    QList<Row> rows;
    rows.reserve(records.size());
    for (const VoteRecord& r : records) {
        bool ok = false;
        const int panel = r.senateId.trimmed().toInt(&ok);
        if (!ok)
            throw db::DbError(QString(), QStringLiteral("投票文件中的评审会编号不正确：%1").arg(r.senateId));
        rows.append({panel, r.a0100, r.result, r.password, r.state});
    }
    upsertAll(rows);
    const QString sign = mark == Mark::Submitted
                             ? QStringLiteral("'1'")
                             : QStringLiteral("CASE WHEN BallotSign = '1' THEN '0' ELSE BallotSign END");
    const int marked = m_connection.execute(
        QStringLiteral("UPDATE %1 SET BallotSign = %2 WHERE SenateID = ? AND PassWord = ?")
            .arg(m_kind.accountTable, sign),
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
