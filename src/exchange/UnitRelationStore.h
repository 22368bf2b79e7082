#pragma once

#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::exchange {

// One mapping of a web-side unit (source) to a unit of this installation (destination).
struct UnitRelation
{
    QString sCode;
    QString sDes;
    QString dCode;
    QString dDes;
};

// A unit of the web-side data file that holds merit persons.
struct SourceUnit
{
    QString code;
    QString description;
};

// The unit relation table of one person type in the main database: read, and edited one relation
// at a time, each edit in a transaction of its own. Codes and names are bound, never spliced in.
class UnitRelationStore
{
public:
    // "ZC_UnitRelation" for the title applicants ("A001") and judges ("A003"), "PY_UnitRelation"
    // for every other type; the wizard and the receive use the same rule.
    [[nodiscard]] static QString relationTableFor(const QString& persType);
    // The local unit table whose codes a type's relations map to; empty for an unknown type.
    [[nodiscard]] static QString unitTableFor(const QString& persType);
    // The key of a code in the maps of the wizard and the receive: trimmed, case folded.
    [[nodiscard]] static QString codeKey(const QString& code) { return code.trimmed().toUpper(); }

    // `table` must be one of the two relation tables (DbError otherwise).
    UnitRelationStore(db::Connection& main, const QString& table);

    // Every relation in stored order.
    [[nodiscard]] QList<UnitRelation> load() const;
    void add(const UnitRelation& relation);
    // Removes the relations of one source unit.
    void remove(const QString& sCode);
    // Empties the table, also of units the current file does not hold.
    void removeAll();

    // The web-side units that hold merit persons, in code order.
    [[nodiscard]] static QList<SourceUnit> sourceUnits(db::Connection& file);

private:
    db::Connection& m_main;
    QString m_table;
};

} // namespace zcps::exchange
