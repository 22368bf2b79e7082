#pragma once

#include "records/GridCodeDescriptions.h"
#include "startup/ClsViewColumn.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zcps::db {
class Connection;
class Recordset;
} // namespace zcps::db

namespace zcps::lists {

// The texts the person grids show: code and unit descriptions from lookups held in memory (the
// code sets of the columns, read at once; the window's unit table), dates in their forms.
class PersonCellTexts
{
public:
    explicit PersonCellTexts(db::Connection& connection);

    // Reads the rows of these code sets in one query (none when the list is empty).
    void loadCodeSets(const QStringList& codeSets);
    // Reads the unit rows ("UN") of the unit table, the first row of a code winning.
    void loadUnits(const QString& unitTable);

    // The text of one cell by the column's type and code set; empty for Null and for a code or unit
    // that its set does not hold.
    [[nodiscard]] QString text(const ClsViewColumn& column, const QVariant& value);
    // The texts of the rows of a recordset from its current record to its end, a list per row.
    [[nodiscard]] QList<QStringList> rows(db::Recordset& records, const QList<ClsViewColumn>& columns);

private:
    db::Connection& m_connection;
    std::optional<records::GridCodeDescriptions> m_codes;
    QHash<QString, QString> m_units; // upper-case code -> description
};

} // namespace zcps::lists
