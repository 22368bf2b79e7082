#include "meeting/results/BallotRestore.h"

#include "db/Connection.h"
#include "judging/BallotFile.h"
#include "judging/BallotStore.h"

namespace zcps::meeting {

BallotRestore::BallotRestore(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

BallotRestore::Result BallotRestore::restore(int panel, const QString& password, const QString& path)
{
    const judging::BallotFile file = judging::BallotFile::read(path, panel, password, std::nullopt);
    switch (file.outcome) {
    case judging::BallotFile::Outcome::NotFound:
        return {Outcome::NotFound, {}, {}};
    case judging::BallotFile::Outcome::Foreign:
        return {Outcome::Foreign, {}, {}};
    case judging::BallotFile::Outcome::Empty:
        return {Outcome::Empty, {}, {}};
    case judging::BallotFile::Outcome::Broken:
        return {Outcome::Broken, file.errorCode, file.errorText};
    case judging::BallotFile::Outcome::Ready:
        break;
    }
    // A cut file restores its complete records, which need not be the judge's whole ballot.
    const auto mark =
        file.cut ? judging::BallotStore::Mark::Incomplete : judging::BallotStore::Mark::Submitted;
    if (!judging::BallotStore(m_connection, m_kind).replaceJudgeBallots(panel, password, file.records, mark))
        return {Outcome::Broken, {}, QStringLiteral("所选评审会没有此评委！")};
    return {file.cut ? Outcome::Cut : Outcome::Restored, {}, {}};
}

} // namespace zcps::meeting
