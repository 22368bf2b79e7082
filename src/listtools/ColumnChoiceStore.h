#pragma once

#include <QString>
#include <vector>

namespace zcps::db {
class Connection;
}

namespace zcps::listtools {

// One basic field of a person type as the column chooser lists it.
struct ColumnChoice
{
    QString FieldName;
    QString Description;
    bool shown = false;

    friend bool operator==(const ColumnChoice&, const ColumnChoice&) = default;
};

// Which basic fields (set "A001") of a person type the person lists show, and in which order:
// ShowSign and OrderSame of sr_BuiltItem, for the fields offered to the list tools.
class ColumnChoiceStore
{
public:
    // The offered fields of the type in OrderSame order. A Null or non-numeric ShowSign is hidden.
    [[nodiscard]] static std::vector<ColumnChoice> load(db::Connection& connection, const QString& typeId);
    // Writes every choice's state and its position (1-based) in one transaction: on an error
    // nothing is saved and the DbError goes to the caller.
    static void save(db::Connection& connection, const QString& typeId,
                     const std::vector<ColumnChoice>& choices);
    // A position as OrderSame holds it: right-aligned in three characters, the digits alone from 1000.
    [[nodiscard]] static QString orderSameText(int position);
    // Whether a flag string (ModelUseId, ModuleUseId) offers its field or set to the list tools.
    [[nodiscard]] static bool offeredToListTools(const QString& flags);
};

} // namespace zcps::listtools
