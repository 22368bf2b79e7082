/*
 * Counts a panel's ballots and stores the figures on its candidate rows, inside one transaction.
 * CountVotes first compares the submitted accounts with the judge count, then lists the
 * candidates, collects the ballot counts by person in memory, and finally updates the rows one by
 * one. The refusal and the no-candidates case return before the first update and without a commit.
 * The judge count comes from the MeetingInfo passed in, so it is as old as that object.
 */
#include "meeting/console/VoteCounter.h"

#include "db/Connection.h"
#include "db/Dates.h"
#include "db/PreparedStatement.h"
#include "db/Transaction.h"
#include "meeting/console/MeetingInfo.h"
#include "meeting/console/PanelCodes.h"
#include "meeting/console/PassRule.h"

#include <array>
#include <optional>
#include <QHash>
#include <QSqlQuery>

namespace zcps::meeting {

VoteCounter::VoteCounter(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

QString VoteCounter::refusalText(int notVoted)
{
    return QStringLiteral("现还有【%1】人未完成投票工作！").arg(notVoted);
}

VoteCounter::Outcome VoteCounter::CountVotes(const MeetingInfo& meeting, const QDate& today,
                                             const Progress& progress)
{
    // One snapshot for the submissions and the ballots: on the server a repeatable read; on a file
    // the write lock from the start, so no judge writes between the reads.
    std::optional<db::Transaction> transaction;
    if (m_connection.engine() == db::Engine::Postgres) {
        transaction.emplace(m_connection);
        // PostgreSQL accepts this only before the transaction's first query, so it has to stay
        // directly after the start.
        m_connection.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    } else {
        transaction.emplace(m_connection, m_kind.ballotTable);
    }
    Outcome outcome;

    const int voted =
        m_connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ? AND BallotSign = '1'")
                        .arg(m_kind.accountTable),
                    {meeting.panel})
            .toInt();
    // With 9 judges and 7 submitted accounts 2 are missing. More submissions than judges give a
    // negative number, which is refused as well.
    outcome.notVoted = meeting.judges - voted;
    if (outcome.notVoted != 0) {
        outcome.status = Outcome::Status::Refused;
        return outcome;
    }

    const QStringList codes = PanelCodes::split(meeting.codeList);
    QList<qint64> rows;
    QStringList persons;
    {
        QSqlQuery q = m_connection.query(
            QStringLiteral("SELECT RID, A0100 FROM %1 WHERE %2 ORDER BY RID")
                .arg(m_kind.candidateTable, PanelCodes::inCondition(m_kind.candidateCodeColumn, codes)),
            PanelCodes::values(codes));
        while (q.next()) {
            rows << q.value(0).toLongLong();
            persons << q.value(1).toString();
        }
    }
    if (rows.isEmpty()) {
        outcome.status = Outcome::Status::NoCandidates;
        return outcome;
    }

    // Agree, disagree and abstain per candidate; person ids compare without regard to case, as
    // the database compares them.
    QHash<QString, std::array<int, 3>> tallies;
    {
        QSqlQuery q = m_connection.query(
            QStringLiteral("SELECT b.A0100, b.Result, COUNT(*) FROM %1 b WHERE b.SenateID = ? "
                           "AND b.Result IN ('1', '2', '3') "
                           "AND b.password IN (SELECT l.password FROM %2 l WHERE l.SenateId = ?) "
                           "GROUP BY b.A0100, b.Result")
                .arg(m_kind.ballotTable, m_kind.accountTable),
            {meeting.panel, meeting.panel});
        while (q.next()) {
            const int result = q.value(1).toString().trimmed().toInt();
            // operator[] starts a new person at three zeros; results 1, 2 and 3 go to indexes 0, 1
            // and 2.
            auto& tally = tallies[q.value(0).toString().toLower()];
            if (result >= 1 && result <= 3)
                tally[size_t(result - 1)] += q.value(2).toInt();
        }
    }

    const bool merit = !m_kind.countDateColumn.isEmpty();
    QStringList columns{m_kind.agreeColumn, m_kind.disagreeColumn, m_kind.abstainColumn};
    if (merit)
        columns << m_kind.countDateColumn;
    columns << m_kind.judgesColumn << m_kind.resultColumn;
    // The joined names give "a = ?, b = ?, ... r = ? WHERE RID = ?"; params below must follow the
    // order of columns, with the date only where merit added its column.
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE RID = ?")
                               .arg(m_kind.candidateTable, columns.join(QStringLiteral(" = ?, ")));
    const QString date = dates::toStorage(today);
    db::PreparedStatement statement(m_connection, update);
    if (progress)
        progress(0, int(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A candidate without ballots gets 0, 0, 0. Tallies belong to persons, so several rows of
        // one person receive the same figures.
        const std::array<int, 3> tally = tallies.value(persons.at(i).toLower(), {0, 0, 0});
        QVariantList params{QString::number(tally[0]), QString::number(tally[1]), QString::number(tally[2])};
        if (merit)
            params << date;
        // 6 of 9 judges agreeing gives "02" (18 > 18 fails), 7 gives "01" (21 > 18).
        params << meeting.judges << PassRule::decision(tally[0], meeting.judges) << rows.at(i);
        statement.run(params);
        if (progress)
            progress(int(i + 1), int(rows.size()));
    }
    transaction->commit();
    outcome.candidates = int(rows.size());
    return outcome;
}

} // namespace zcps::meeting
