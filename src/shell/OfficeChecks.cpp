#include "shell/OfficeChecks.h"

#include "db/Connection.h"
#include "lists/UnitTreeStore.h"
#include "panel/EvaluationKind.h"

namespace zcps::shell {

int OfficeChecks::unitCount(const QString& unitTable)
{
    return lists::UnitTreeStore(m_connection, unitTable).count();
}

int OfficeChecks::unitSummaryShowState()
{
    return lists::unitSummaryShowState(m_connection);
}

OfficeChecks::Meeting OfficeChecks::meetingState(const panel::EvaluationKind& kind)
{
    // Invalid when there is no row; a row with no panel holds Null and has no members.
    const QVariant senateId = m_connection.scalar(
        QStringLiteral("SELECT SenateID FROM %1 ORDER BY RID LIMIT 1").arg(kind.currentTable));
    if (!senateId.isValid())
        return Meeting::NoCurrentMeeting;
    const int members =
        m_connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ?").arg(kind.membershipTable),
                    {senateId})
            .toInt();
    return members > 0 ? Meeting::Ready : Meeting::NoJudges;
}

} // namespace zcps::shell
