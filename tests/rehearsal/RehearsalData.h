#pragma once

#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::rehearsal {

// The meeting of a rehearsal on an office database made with the demo data: the title panel 1 gets
// `judges` members, each with an account of their own (user "judgeNN", password "NNNN"), and
// exactly `candidates` candidates; it is the current meeting and voting is open.
void prepareMeeting(db::Connection& connection, int judges, int candidates);

// What the judges have stored, read straight from the tables.
struct BallotTally
{
    int ballots = 0;        // submitted ballot rows of the panel
    int distinct = 0;       // distinct (candidate, judge) pairs among them
    int completeJudges = 0; // judges with a ballot on every candidate
    int submittedMarks = 0; // accounts marked as submitted
    int loggedInMarks = 0;  // accounts still marked as logged in
};
[[nodiscard]] BallotTally tallyBallots(db::Connection& connection, int candidates);

// The rehearsal's user name and password of judge n (1-based).
[[nodiscard]] QString judgeUserName(int n);
[[nodiscard]] QString judgePassword(int n);

// How a judge votes on a candidate (a grid position 0-2): fixed by the pair, so the check knows what
// every judge must have stored without asking the judges' processes.
[[nodiscard]] int rehearsalVote(const QString& userName, const QString& a0100);

// One candidate's agree, disagree and abstain figures.
struct CandidateFigures
{
    QString a0100;
    int agree = 0;
    int disagree = 0;
    int abstain = 0;
    friend bool operator==(const CandidateFigures&, const CandidateFigures&) = default;
};
// From the panel's submitted ballots, by a direct count; by person id.
[[nodiscard]] QList<CandidateFigures> ballotFigures(db::Connection& connection);
// What the judges' fixed votes add up to; by person id.
[[nodiscard]] QList<CandidateFigures> expectedFigures(db::Connection& connection, int judges);
// The figures the meeting console's count wrote into the candidate rows; by person id.
[[nodiscard]] QList<CandidateFigures> countedFigures(db::Connection& connection);

} // namespace zcps::rehearsal
