/*
 * Sets up the database for a rehearsal meeting and afterwards measures what the judges stored in
 * it. prepareMeeting() replaces the panel's members, accounts, ballots and candidates in one
 * transaction, and tallyBallots() only reads, returning plain counts for the caller to compare
 * with the expected numbers. Both work on the same fixed panel, and both depend on each judge
 * having a password of their own.
 */
#include "RehearsalData.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QUuid>

namespace zcps::rehearsal {
namespace {

constexpr int kPanel = 1;

QString newPersonId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// The new rows become final with the commit() at the end, so the judges' clients should start only
// after this returns.
void prepareMeeting(db::Connection& connection, int judges, int candidates)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM ZC_SyndicPersonList WHERE SenateId = ?"), {kPanel});
    connection.execute(QStringLiteral("DELETE FROM ZC_SyndicLogin WHERE SenateId = ?"), {kPanel});
    connection.execute(QStringLiteral("DELETE FROM ZC_Ballot_Information WHERE SenateID = ?"), {kPanel});
    // Numbers are padded to a minimum width: judge 7 becomes user judge07 with password 0007. The
    // same id goes into the person row and the panel list, which ties the two together.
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
                           {kPanel, QStringLiteral("judge%1").arg(n, 2, 10, QLatin1Char('0')),
                            QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))});
    }
    // The panel's candidates are the persons applying for its qualifications: exactly ours.
    const QString code =
        connection.scalar(QStringLiteral("SELECT Ps_ZG FROM ZC_Senate WHERE SenateId = ?"), {kPanel})
            .toString()
            .section(QLatin1Char(':'), 0, 0);
    // Clears the whole table, not just this panel's applicants, so the candidate count is exact.
    connection.execute(QStringLiteral("DELETE FROM A001A001"));
    const QStringList subjects{QStringLiteral("0601"), QStringLiteral("0602"), QStringLiteral("0501")};
    // Subjects rotate by remainder: candidate 1 gets 0602, 2 gets 0501 and 3 gets 0601.
    for (int n = 1; n <= candidates; ++n) {
        connection.execute(
            QStringLiteral("INSERT INTO A001A001 (B0110, A0100, id, OrderID, Status, A0101, "
                           "A0164, C0143, C0145) VALUES ('0101', ?, 100, ?, '1000000000', ?, ?, "
                           "?, ?)"),
            {newPersonId(), n, QStringLiteral("候选人%1").arg(n, 2, 10, QLatin1Char('0')),
             subjects.at(n % subjects.size()), code,
             QStringLiteral("3707%1").arg(n, 3, 10, QLatin1Char('0'))});
    }
    // All rows go first, which leaves this panel's as the only one.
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
    // The password stands for the judge here. Counting distinct candidates keeps a duplicate from
    // hiding a gap: with 4 candidates, four ballots on only three of them do not make a judge
    // complete.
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

} // namespace zcps::rehearsal
