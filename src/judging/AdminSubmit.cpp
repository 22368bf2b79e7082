/*
 * Splits the submit of a vote file into prepare, which reads and checks, and submit, which writes.
 * Call prepare first and pass its result on only when the outcome is Ready: submit does not look
 * at the outcome, and a refused file has no records. Both steps use the session's login password.
 */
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

BallotFile AdminSubmit::prepare(const QString& path) const
{
    return BallotFile::read(path, m_senateId, m_session.LoginPassword, m_candidates);
}

bool AdminSubmit::submit(const BallotFile& prepared)
{
    db::Connection& connection = m_session.MainConnection;
    // Source and database name are taken as a pair, both from the connection or both from the
    // session, so the two are never mixed.
    const bool known = !connection.dataSource().isEmpty();
    const QString dataSource = known ? connection.dataSource() : m_session.DataSource;
    const QString dbName = known ? connection.dbName() : m_session.DbName;
    connection.open(dataSource, dbName, kReconnectSeconds);
    return BallotStore(connection, m_kind)
        .replaceJudgeBallots(m_senateId, m_session.LoginPassword, prepared.records);
}

} // namespace zcps::judging
