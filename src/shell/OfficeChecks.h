#pragma once

#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {
struct EvaluationKind;
}

namespace zcps::shell {

// The checks the main windows make before they open a person list or a meeting console.
class OfficeChecks
{
public:
    explicit OfficeChecks(db::Connection& connection) : m_connection(connection) {}

    // Rows of a unit table ("sr_PS_Department", "sr_Py_Department").
    [[nodiscard]] int unitCount(const QString& unitTable);
    // The person list's UFormShowStatue of the unit summary: 1 when the title side has units,
    // plus 2 when the merit side has.
    [[nodiscard]] int unitSummaryShowState();

    enum class Meeting
    {
        NoCurrentMeeting,
        NoJudges,
        Ready
    };
    // Whether the current meeting of an evaluation is set and its panel has members; only the
    // first current-meeting row counts.
    [[nodiscard]] Meeting meetingState(const panel::EvaluationKind& kind);

private:
    db::Connection& m_connection;
};

} // namespace zcps::shell
