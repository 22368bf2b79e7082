#pragma once

#include <QString>

namespace zcps::db {

// What a recordset's source statement reads. Only a plain SELECT from one table (no join, no
// comma-separated FROM list, no GROUP BY, DISTINCT or UNION) can have its rows written back.
class SelectSource
{
public:
    [[nodiscard]] static SelectSource parse(const QString& sql);

    [[nodiscard]] bool isSingleTable() const { return !m_table.isEmpty(); }
    // The table after FROM for a single-table source; empty otherwise.
    [[nodiscard]] const QString& table() const { return m_table; }
    // Why the source is not a single-table SELECT; empty when it is.
    [[nodiscard]] const QString& reason() const { return m_reason; }

private:
    QString m_table;
    QString m_reason;
};

} // namespace zcps::db
