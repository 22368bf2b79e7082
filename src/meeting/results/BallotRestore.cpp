/*
 * Puts one judge's ballots from a vote file back into the database. restore works in two stages:
 * it reads the file and tests the records in memory, then hands them to BallotStore for the
 * replacement. A refusal in the first stage returns before the first database call. The judge is
 * identified by panel number and password together.
 */
#include "meeting/results/BallotRestore.h"

#include "db/Connection.h"
#include "judging/BallotStore.h"
#include "judging/VoteFile.h"

#include <QSet>

namespace zcps::meeting {

BallotRestore::BallotRestore(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

BallotRestore::Result BallotRestore::restore(int panel, const QString& password, const QString& path)
{
    const std::optional<judging::VoteFile::Contents> contents = judging::VoteFile::read(path);
    if (!contents)
        return {Outcome::NotFound, {}};
    if (!contents->refused.isEmpty())
        return {Outcome::Broken, contents->refused};
    QSet<QString> candidates;
    for (const judging::VoteRecord& record : contents->records) {
        bool ok = false;
        // Blanks around the panel number are accepted, " 12 " for panel 12, but the password must
        // match exactly. toInt gives 0 on unreadable text, so !ok is what rejects such a record
        // when panel is 0.
        if (record.senateId.trimmed().toInt(&ok) != panel || !ok || record.password != password)
            return {Outcome::Foreign, {}};
    }
    // A second pass, so that a foreign record anywhere in the file gives Foreign even when an
    // earlier record has a bad result.
    for (const judging::VoteRecord& record : contents->records) {
        if (record.result != QLatin1String("1") && record.result != QLatin1String("2") &&
            record.result != QLatin1String("3"))
            return {Outcome::Broken, QStringLiteral("投票结果不正确：%1").arg(record.a0100)};
        // Lower-cased so that ids differing only in case, such as "A01" and "a01", count as the
        // same candidate.
        const QString key = record.a0100.toLower();
        if (candidates.contains(key))
            return {Outcome::Broken, QStringLiteral("参评人员重复：%1").arg(record.a0100)};
        candidates.insert(key);
    }

    // A cut file restores its complete records but leaves the judge's submitted mark as it was.
    const QVariant mark =
        m_connection.scalar(QStringLiteral("SELECT BallotSign FROM %1 WHERE SenateId = ? AND password = ?")
                                .arg(m_kind.accountTable),
                            {panel, password});
    if (!judging::BallotStore(m_connection, m_kind).replaceJudgeBallots(panel, password, contents->records))
        return {Outcome::Broken, QStringLiteral("所选评审会没有此评委！")};
    if (contents->cut) {
        // The value was read before replaceJudgeBallots ran, so this puts back the earlier mark,
        // set or not.
        m_connection.execute(
            QStringLiteral("UPDATE %1 SET BallotSign = ? WHERE SenateId = ? AND password = ?")
                .arg(m_kind.accountTable),
            {mark, panel, password});
        return {Outcome::Cut, {}};
    }
    return {Outcome::Restored, {}};
}

} // namespace zcps::meeting
