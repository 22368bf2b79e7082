#pragma once

#include "panel/EvaluationKind.h"

#include <optional>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {

// The current meeting of one evaluation kind: at most one row naming the current panel and
// whether voting is open.
class CurrentPanelStore
{
public:
    CurrentPanelStore(db::Connection& connection, const EvaluationKind& kind);

    // The panel of the first row; nullopt without a row or with an empty panel number.
    [[nodiscard]] std::optional<int> current() const;
    // The current panel when its panel row still exists; a current meeting whose panel is gone is
    // cleared at once and gives nullopt.
    std::optional<int> currentOrClear();
    // Makes the panel current with voting not open: the table then holds this one row, also when
    // two offices save at once (the save holds the table's write lock).
    void setCurrent(int panel);

private:
    db::Connection& m_connection;
    const EvaluationKind& m_kind;
};

} // namespace zcps::panel
