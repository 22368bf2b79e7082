#pragma once

#include "db/BoundQuery.h"
#include "startup/ClsViewColumn.h"

#include <QList>
#include <QString>
#include <vector>

namespace zcps::db {
class Connection;
}

namespace zcps::listtools {

// One information set of a person type as the batch update offers it.
struct BatchSet
{
    QString SetID;
    QString TypeID;
    QString Description;

    [[nodiscard]] QString table() const { return SetID + TypeID; }
};

// The value a batch update writes, or the reason it is refused.
struct BatchValue
{
    QString value;   // empty: Null
    QString refusal; // the message; empty when the value may be written
};

// Sets one field of one information set to one value (or Null) for every person of a range: the
// rows of one unit alone (pBound 1) or of the persons pQuerySql selects (pBound 2). Every value is
// bound; tables come from the type's sr_BuiltCollect rows and fields from the dictionary.
class BatchUpdater
{
public:
    static constexpr const char* kUnitField = "B0110";

    BatchUpdater(db::Connection& connection, int pBound, QString pTypeID, QString pDepCode,
                 db::BoundQuery pQuerySql);

    // The type's sets offered to the list tools, by SetID.
    [[nodiscard]] static std::vector<BatchSet> offeredSets(db::Connection& connection, const QString& typeId);
    // The set's offered fields by OrderSame and FieldName: for set "A001" the unit field first,
    // "E0122" never. A Null Description shows the field name; a Null Fieldlen is 0 (no limit).
    [[nodiscard]] static QList<ClsViewColumn> offeredFields(db::Connection& connection, const BatchSet& set);
    // The unit field as the set "A001" offers it.
    [[nodiscard]] static ClsViewColumn unitField();

    // The value box's text checked by the field's type; picked is the code picker's value for a
    // coded field.
    [[nodiscard]] static BatchValue checkValue(const ClsViewColumn& field, const QString& text,
                                               const QString& picked);

    // Whether a range is given at all: a unit code on the unit page, a statement on the query page.
    [[nodiscard]] bool hasRange() const;

    // Writes the value in one transaction: for the unit field first moves the range's rows of every
    // set of the type to the unit (value "UN" + code), then sets the field; currentOnly limits the
    // field to the rows whose Status is "1000000000". DbError on failure, with nothing changed.
    void update(const BatchSet& set, const ClsViewColumn& field, const QString& value, bool currentOnly);

private:
    [[nodiscard]] QString rangeCondition() const;
    [[nodiscard]] QVariantList rangeValues() const;

    db::Connection& m_connection;
    int m_bound;
    QString m_typeId;
    QString m_depCode;
    db::BoundQuery m_querySql;
};

} // namespace zcps::listtools
