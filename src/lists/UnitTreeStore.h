#pragma once

#include "lists/UnitRow.h"

#include <optional>
#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// Reads and changes the units of one unit table. Every value is bound; the table name is checked.
// Failures reach the caller as DbError.
class UnitTreeStore
{
public:
    // The unit table every side's unit tree editor works on.
    static const QString MeritUnitTable; // "sr_Py_Department"
    // The title side's unit table, which the title person list reads.
    static const QString TitleUnitTable; // "sr_PS_Department"

    explicit UnitTreeStore(db::Connection& connection, const QString& table = MeritUnitTable);

    [[nodiscard]] const QString& table() const { return m_table; }

    // Every unit, by code: a parent comes before the units below it.
    [[nodiscard]] QList<UnitRow> units() const;
    // The units directly below parentCode ("UN": the top level), by code.
    [[nodiscard]] QList<UnitRow> children(const QString& parentCode) const;
    // The unit with this code; nullopt when the table has none.
    [[nodiscard]] std::optional<UnitRow> unit(const QString& code) const;
    [[nodiscard]] bool exists(const QString& code) const;
    // How many units the table holds.
    [[nodiscard]] int count() const;

    // Inserts a unit: CodeID "UN", CPtr 0 and the row's code, name, parent and contacts.
    void add(const UnitRow& row);
    // Changes a unit's name and contacts, never its code. False when the table has no such unit.
    [[nodiscard]] bool edit(const QString& code, const QString& description, const QString& linkMan,
                            const QString& linkTelephone, const QString& linkCombinedSet);
    // Deletes in one transaction the unit, every unit whose code begins with its code, and the
    // merit applicants ("A002") and judges ("A003") filed under them; title applicants keep their
    // rows, as their units live in the title side's table. A unit with an empty code goes alone:
    // as a prefix it would take every unit and person. On failure nothing is deleted.
    // Returns the number of unit rows deleted.
    int deleteSubtree(const QString& code);

private:
    [[nodiscard]] QList<UnitRow> read(const QString& where, const QVariantList& params) const;

    db::Connection& m_connection;
    QString m_table;
};

// The unit-summary person list's UFormShowStatue: 1 when the title side has units, plus 2 when the
// merit side has.
[[nodiscard]] int unitSummaryShowState(db::Connection& connection);

} // namespace zcps::lists
