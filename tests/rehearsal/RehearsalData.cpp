#include "RehearsalData.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <cstdint>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace zcps::rehearsal {
namespace {

constexpr int kPanel = 1;

QString newPersonId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

void prepareMeeting(db::Connection& connection, int judges, int candidates)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM ZC_SyndicPersonList WHERE SenateId = ?"), {kPanel});
    connection.execute(QStringLiteral("DELETE FROM ZC_SyndicLogin WHERE SenateId = ?"), {kPanel});
    connection.execute(QStringLiteral("DELETE FROM ZC_Ballot_Information WHERE SenateID = ?"), {kPanel});
    for (int n = 1; n <= judges; ++n) {
        const QString id = newPersonId();
        connection.execute(QStringLiteral("INSERT INTO A001A003 (B0110, A0100, id, OrderID, Status, A0101) "
                                          "VALUES ('01', ?, 100, ?, '1000000000', ?)"),
                           {id, 1000 + n, QStringLiteral("评委%1").arg(n, 2, 10, QLatin1Char('0'))});
        connection.execute(
            QStringLiteral("INSERT INTO ZC_SyndicPersonList (SenateId, A0100, B0110) VALUES (?, ?, '01')"),
            {kPanel, id});
        connection.execute(QStringLiteral("INSERT INTO ZC_SyndicLogin (SenateId, username, password, "
                                          "EnterSign, BallotSign) VALUES (?, ?, ?, '0', NULL)"),
                           {kPanel, judgeUserName(n), judgePassword(n)});
    }
    // The panel's candidates are the persons applying for its qualifications: exactly ours.
    const QString code =
        connection.scalar(QStringLiteral("SELECT Ps_ZG FROM ZC_Senate WHERE SenateId = ?"), {kPanel})
            .toString()
            .section(QLatin1Char(':'), 0, 0);
    connection.execute(QStringLiteral("DELETE FROM A001A001"));
    const QStringList subjects{QStringLiteral("0601"), QStringLiteral("0602"), QStringLiteral("0501")};
    for (int n = 1; n <= candidates; ++n) {
        connection.execute(
            QStringLiteral("INSERT INTO A001A001 (B0110, A0100, id, OrderID, Status, A0101, "
                           "A0164, C0143, C0145) VALUES ('0101', ?, 100, ?, '1000000000', ?, ?, "
                           "?, ?)"),
            {newPersonId(), n, QStringLiteral("候选人%1").arg(n, 2, 10, QLatin1Char('0')),
             subjects.at(n % subjects.size()), code,
             QStringLiteral("3707%1").arg(n, 3, 10, QLatin1Char('0'))});
    }
    connection.execute(QStringLiteral("DELETE FROM ZC_SysInformation"));
    connection.execute(QStringLiteral("INSERT INTO ZC_SysInformation (SenateID, StartState) VALUES (?, '1')"),
                       {kPanel});
    transaction.commit();
}

BallotTally tallyBallots(db::Connection& connection, int candidates)
{
    const auto count = [&connection](const char* sql, const QVariantList& params) {
        return connection.scalar(QString::fromLatin1(sql), params).toInt();
    };
    const QVariantList panel{kPanel};
    BallotTally tally;
    tally.ballots =
        count("SELECT count(*) FROM ZC_Ballot_Information WHERE SenateID = ? AND state = '2'", panel);
    tally.distinct = count("SELECT count(*) FROM (SELECT DISTINCT A0100, password FROM ZC_Ballot_Information "
                           "WHERE SenateID = ?) pairs",
                           panel);
    tally.completeJudges = count("SELECT count(*) FROM (SELECT password FROM ZC_Ballot_Information "
                                 "WHERE SenateID = ? AND state = '2' GROUP BY password "
                                 "HAVING count(DISTINCT A0100) = ?) complete",
                                 {kPanel, candidates});
    tally.submittedMarks =
        count("SELECT count(*) FROM ZC_SyndicLogin WHERE SenateId = ? AND BallotSign = '1'", panel);
    tally.loggedInMarks =
        count("SELECT count(*) FROM ZC_SyndicLogin WHERE SenateId = ? AND EnterSign = '1'", panel);
    return tally;
}

QString judgeUserName(int n)
{
    return QStringLiteral("judge%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString judgePassword(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

int rehearsalVote(const QString& userName, const QString& a0100)
{
    // FNV-1a: the same in every process, unlike a seeded hash.
    std::uint32_t h = 2166136261u;
    for (const char c : (userName + QLatin1Char('/') + a0100).toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h % 3);
}

namespace {

QList<CandidateFigures> figuresOf(QSqlQuery query)
{
    QList<CandidateFigures> figures;
    while (query.next())
        figures.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                        query.value(3).toInt()});
    return figures;
}

QStringList candidateIds(db::Connection& connection)
{
    QSqlQuery query = connection.query(QStringLiteral("SELECT A0100 FROM A001A001 ORDER BY A0100"));
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

} // namespace

QList<CandidateFigures> ballotFigures(db::Connection& connection)
{
    return figuresOf(connection.query(
        QStringLiteral("SELECT c.A0100, "
                       "(SELECT count(*) FROM ZC_Ballot_Information b WHERE b.SenateID = ? AND "
                       "b.A0100 = c.A0100 AND b.state = '2' AND b.Result = '1'), "
                       "(SELECT count(*) FROM ZC_Ballot_Information b WHERE b.SenateID = ? AND "
                       "b.A0100 = c.A0100 AND b.state = '2' AND b.Result = '2'), "
                       "(SELECT count(*) FROM ZC_Ballot_Information b WHERE b.SenateID = ? AND "
                       "b.A0100 = c.A0100 AND b.state = '2' AND b.Result = '3') "
                       "FROM A001A001 c ORDER BY c.A0100"),
        {kPanel, kPanel, kPanel}));
}

QList<CandidateFigures> expectedFigures(db::Connection& connection, int judges)
{
    QList<CandidateFigures> figures;
    for (const QString& id : candidateIds(connection)) {
        CandidateFigures f{id};
        for (int n = 1; n <= judges; ++n) {
            const int position = rehearsalVote(judgeUserName(n), id);
            (position == 0 ? f.agree : position == 1 ? f.disagree : f.abstain) += 1;
        }
        figures.append(f);
    }
    return figures;
}

QList<CandidateFigures> countedFigures(db::Connection& connection)
{
    return figuresOf(
        connection.query(QStringLiteral("SELECT A0100, C0105, C0106, C0107 FROM A001A001 ORDER BY A0100")));
}

} // namespace zcps::rehearsal
