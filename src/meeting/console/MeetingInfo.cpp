/*
 * Gathers the current panel of one evaluation kind from three places: its number from the
 * current-meeting store, year and code list from the panel table, judge count from the membership
 * table.
 */
#include "meeting/console/MeetingInfo.h"

#include "db/Connection.h"
#include "panel/CurrentPanelStore.h"

#include <QSqlQuery>

namespace zcps::meeting {

std::optional<MeetingInfo> MeetingInfo::load(db::Connection& connection, const panel::EvaluationKind& kind)
{
    const std::optional<int> current = panel::CurrentPanelStore(connection, kind).current();
    if (!current)
        return std::nullopt;
    MeetingInfo info;
    info.panel = *current;
    {
        QSqlQuery q = connection.query(QStringLiteral("SELECT Ps_Year, %1 FROM %2 WHERE SenateId = ?")
                                           .arg(kind.codeColumn, kind.panelTable),
                                       {info.panel});
        if (!q.next())
            return std::nullopt;
        info.year = q.value(0).toString();
        info.codeList = q.value(1).toString();
        // Reads the result to its end; the values above are already taken from the first row.
        while (q.next()) {
        }
    }
    // A panel without membership rows still loads, with 0 judges.
    info.judges =
        connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ?").arg(kind.membershipTable),
                    {info.panel})
            .toInt();
    return info;
}

} // namespace zcps::meeting
