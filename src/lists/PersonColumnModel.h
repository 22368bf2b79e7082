#pragma once

#include "startup/ClsViewColumn.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// The columns of the person grids: the list grid's from the field dictionary, and the query
// grid's, the unit column first.
struct PersonColumnModel
{
    QList<ClsViewColumn> ListColumns;
    QList<ClsViewColumn> QueryColumns;
    // The code sets the columns use (not "UN"), each once.
    QStringList codeSets;

    // The unit column that heads every query grid: B0110 "单位", coded "UN", locked.
    [[nodiscard]] static ClsViewColumn unitColumn();

    // The fields of the set for the person type that are offered to the lists (ModelUseId begins
    // with "1") and shown (ShowSign "1"), by OrderSame as a number, then FieldName; a field name
    // once. Nothing when the dictionary gives no such field.
    [[nodiscard]] static std::optional<PersonColumnModel>
    BuildColumnModel(db::Connection& connection, const QString& setId, const QString& typeId);
};

} // namespace zcps::lists
