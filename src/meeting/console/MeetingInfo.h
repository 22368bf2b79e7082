#pragma once

#include "panel/EvaluationKind.h"

#include <optional>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::meeting {

// What the meeting console reads once when it opens: the current panel, its judge count, year and
// code list.
struct MeetingInfo
{
    int panel = 0;
    int judges = 0; // membership rows of the panel
    QString year;
    QString codeList; // Ps_ZG / Ps_CH

    // Nullopt without a current-meeting row, or when its panel row is gone.
    [[nodiscard]] static std::optional<MeetingInfo> load(db::Connection& connection,
                                                         const panel::EvaluationKind& kind);
};

} // namespace zcps::meeting
