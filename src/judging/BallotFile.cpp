/*
 * Turns the result of a vote file check into one outcome for replacing ballots. The first refusal
 * that applies wins, in the order missing, broken, foreign, empty; a file that passes them all
 * keeps the default Ready and gets its records.
 */
#include "judging/BallotFile.h"

#include "judging/VoteFileCheck.h"

namespace zcps::judging {

BallotFile BallotFile::read(const QString& path, int senateId, const QString& password,
                            const std::optional<QSet<QString>>& candidates)
{
    const VoteFileCheck file =
        VoteFileCheck::read(path, senateId, password, candidates, VoteFileCheck::Duplicates::Refuse);
    BallotFile ballots;
    // Copied before the outcome is chosen, so a refused file reports them too.
    ballots.cut = file.cut;
    ballots.nonCandidates = file.nonCandidates;
    switch (file.problem) {
    case VoteFileCheck::Problem::NotFound:
        ballots.outcome = Outcome::NotFound;
        return ballots;
    case VoteFileCheck::Problem::Unreadable:
    case VoteFileCheck::Problem::BadResult:
    case VoteFileCheck::Problem::Duplicate:
        ballots.outcome = Outcome::Broken;
        ballots.errorCode = file.errorCode;
        ballots.errorText = file.errorText;
        return ballots;
    case VoteFileCheck::Problem::None:
        break;
    }
    // One foreign record refuses the whole file, however many valid ones it holds.
    if (file.foreign > 0) {
        ballots.outcome = Outcome::Foreign;
        return ballots;
    }
    if (file.records.isEmpty()) {
        ballots.outcome = Outcome::Empty;
        return ballots;
    }
    ballots.records = file.records;
    return ballots;
}

} // namespace zcps::judging
