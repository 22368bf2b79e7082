#include "judging/AdminSubmit.h"

#include "app/Session.h"
#include "judging/BallotStore.h"

namespace zcps::judging {

namespace {
constexpr int kReconnectSeconds = 20;
}

bool AdminSubmit::accessCodeAccepted(const QString& typed)
{
    return typed == QLatin1String(db::kServerUser);
}

AdminSubmit::AdminSubmit(Session& session, const panel::EvaluationKind& kind, int senateId,
                         std::optional<QSet<QString>> candidates)
    : m_session(session), m_kind(kind), m_senateId(senateId), m_candidates(std::move(candidates))
{}

AdminSubmit::Prepared AdminSubmit::prepare(const QString& path) const
{
    const VoteFileCheck file = VoteFileCheck::read(path, m_senateId, m_session.LoginPassword, m_candidates,
                                                   VoteFileCheck::Duplicates::Refuse);
    Prepared prepared;
    prepared.cut = file.cut;
    prepared.nonCandidates = file.nonCandidates;
    switch (file.problem) {
    case VoteFileCheck::Problem::NotFound:
        prepared.outcome = Outcome::NotFound;
        return prepared;
    case VoteFileCheck::Problem::Unreadable:
    case VoteFileCheck::Problem::BadResult:
    case VoteFileCheck::Problem::Duplicate:
        prepared.outcome = Outcome::Broken;
        prepared.errorCode = file.errorCode;
        prepared.errorText = file.errorText;
        return prepared;
    case VoteFileCheck::Problem::None:
        break;
    }
    if (file.foreign > 0) {
        prepared.outcome = Outcome::Foreign;
        return prepared;
    }
    // Submitting nothing would take every ballot away from the judge and still mark the judge as
    // submitted.
    if (file.records.isEmpty()) {
        prepared.outcome = Outcome::Empty;
        return prepared;
    }
    prepared.records = file.records;
    return prepared;
}

bool AdminSubmit::submit(const Prepared& prepared)
{
    db::Connection& connection = m_session.MainConnection;
    const bool known = !connection.dataSource().isEmpty();
    const QString dataSource = known ? connection.dataSource() : m_session.DataSource;
    const QString dbName = known ? connection.dbName() : m_session.DbName;
    connection.open(dataSource, dbName, kReconnectSeconds);
    return BallotStore(connection, m_kind)
        .replaceJudgeBallots(m_senateId, m_session.LoginPassword, prepared.records);
}

} // namespace zcps::judging
