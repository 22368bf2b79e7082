// The meeting-room rehearsal's driver, run by scripts/rehearsal against a test server:
//   zcps-rehearsal setup SERVER DB JUDGES CANDIDATES   a fresh office database with the meeting open
//   zcps-rehearsal check SERVER DB JUDGES CANDIDATES   exit 0 when every judge's ballots are stored once
//   zcps-rehearsal drop SERVER DB
#include "db/Connection.h"
#include "db/DbError.h"
#include "RehearsalData.h"
#include "schema/DatabaseMaker.h"

#include <cstdio>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

using namespace zcps;

namespace {

int check(db::Connection& connection, int judges, int candidates)
{
    const rehearsal::BallotTally t = rehearsal::tallyBallots(connection, candidates);
    std::printf("ballots %d (distinct %d), judges with every ballot %d, submitted %d, still logged in %d\n",
                t.ballots, t.distinct, t.completeJudges, t.submittedMarks, t.loggedInMarks);
    const bool complete = t.ballots == judges * candidates && t.distinct == t.ballots &&
                          t.completeJudges == judges && t.submittedMarks == judges;
    if (!complete)
        std::fprintf(stderr, "zcps-rehearsal: expected %d ballots from %d judges\n", judges * candidates,
                     judges);
    return complete ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    const QString server = args.value(1);
    const QString dbName = args.value(2);
    const int judges = args.value(3).toInt();
    const int candidates = args.value(4).toInt();
    // The name enters DROP DATABASE as an identifier.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const bool counted = mode == QLatin1String("setup") || mode == QLatin1String("check");
    if (server.isEmpty() || !plainName.match(dbName).hasMatch() ||
        (counted && (judges <= 0 || candidates <= 0)) || (!counted && mode != QLatin1String("drop"))) {
        std::fputs("usage: zcps-rehearsal setup|check SERVER DB JUDGES CANDIDATES | drop SERVER DB\n",
                   stderr);
        return 2;
    }
    try {
        if (mode == QLatin1String("drop")) {
            db::Connection admin;
            admin.open(server, QStringLiteral("postgres"));
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
            return 0;
        }
        if (mode == QLatin1String("setup"))
            schema::DatabaseMaker::createOnServer(server, dbName, schema::DatabaseMaker::Content::Demo, true);
        db::Connection connection;
        connection.open(server, dbName);
        if (mode == QLatin1String("setup")) {
            rehearsal::prepareMeeting(connection, judges, candidates);
            return 0;
        }
        return check(connection, judges, candidates);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "zcps-rehearsal: %s\n", qUtf8Printable(e.text()));
        return 1;
    }
}
