#pragma once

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

} // namespace zcps::rehearsal
