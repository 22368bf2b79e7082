#pragma once

#include "panel/EvaluationKind.h"

#include <functional>
#include <QDate>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::meeting {

struct MeetingInfo;

// Turns the ballots of a panel into the result columns of its candidates: the agree, disagree and
// abstain counts, the judge count and the pass decision (merit also the date of the count).
class VoteCounter
{
public:
    struct Outcome
    {
        enum class Status
        {
            Refused,      // judges still voting: notVoted is not 0
            NoCandidates, // nothing written
            Counted
        };
        Status status = Status::Counted;
        int notVoted = 0;   // judge count minus submitted accounts, read when the count started
        int candidates = 0; // rows written
    };
    using Progress = std::function<void(int done, int total)>;

    VoteCounter(db::Connection& connection, const panel::EvaluationKind& kind);

    // Counts in one transaction that reads the submissions and ballots and writes every candidate
    // row, so judges voting meanwhile never leave a half count: any error rolls all back and is
    // thrown. Only ballots of the panel's current accounts count. progress runs with 0 done once
    // there are candidates to count, then after each row; never on a refusal.
    Outcome CountVotes(const MeetingInfo& meeting, const QDate& today, const Progress& progress = {});

    // The refusal text of a count while judges are missing.
    [[nodiscard]] static QString refusalText(int notVoted);

private:
    db::Connection& m_connection;
    const panel::EvaluationKind& m_kind;
};

} // namespace zcps::meeting
