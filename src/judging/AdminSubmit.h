#pragma once

#include "judging/BallotFile.h"
#include "panel/EvaluationKind.h"

#include <optional>
#include <QSet>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::judging {

// The administrator's submit of a judge's vote file: the file is read and checked as a whole, and
// only then replaces the judge's ballots of the panel and marks the judge, in one transaction. A
// file with a record of another panel or judge is refused: it would take the logged-in judge's
// ballots away and add to someone else's.
class AdminSubmit
{
public:
    // The access code is the system's server role name, typed exactly, letter case included.
    [[nodiscard]] static bool accessCodeAccepted(const QString& typed);

    // No candidate set: the form could not read its candidates, and every record of the judge counts.
    AdminSubmit(Session& session, const panel::EvaluationKind& kind, int senateId,
                std::optional<QSet<QString>> candidates);

    // Reads and checks the file; changes nothing.
    [[nodiscard]] BallotFile prepare(const QString& path) const;

    // Opens the session's connection afresh (the judge's may have broken), then replaces the judge's
    // ballots by the prepared records and marks the judge. False, with nothing changed, when the
    // panel has no account with the judge's password; database failures throw db::DbError with
    // nothing changed.
    [[nodiscard]] bool submit(const BallotFile& prepared);

private:
    Session& m_session;
    const panel::EvaluationKind& m_kind;
    int m_senateId;
    std::optional<QSet<QString>> m_candidates;
};

} // namespace zcps::judging
