#pragma once

#include "db/BoundQuery.h"

#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

struct PersonListSide;

// The statements of the person lists, every typed or stored value bound. The person table is
// "A001" followed by the person type, which comes from the window, never from the user.
class PersonListQueries
{
public:
    // side, the person type listed, and the merit order clause (read only by merit-side applicants).
    // With a connection, the merit order is written for its engine.
    PersonListQueries(const PersonListSide& side, const QString& typeId, const QString& meritOrderClause = {},
                      db::Connection* connection = nullptr);

    // The persons of one unit, not of its sub-units.
    [[nodiscard]] db::BoundQuery unitListing(const QString& unitCode) const;
    // How many basic-data rows the person id has: 0 once the person is deleted.
    [[nodiscard]] db::BoundQuery personCount(const QString& a0100) const;
    // The persons whose A0100 the query selects (a saved query scheme's result).
    [[nodiscard]] db::BoundQuery queryResult(const db::BoundQuery& ids) const;

    // The quick search: the box Enter was pressed in, both boxes' texts as typed, and whether the
    // two combine. persons gets the listing, ids the query of their A0100 (no order). False when
    // the key box is empty once cleaned: nothing is composed.
    enum class KeyBox
    {
        Unit,
        Name
    };
    bool quickSearch(KeyBox key, const QString& unitText, const QString& nameText, bool combined,
                     db::BoundQuery& persons, db::BoundQuery& ids, const QString& unitTable) const;
    // A quick-search box's text: trimmed, without ' ‘ ’ and %; empty when nothing else is left.
    [[nodiscard]] static QString cleaned(const QString& text);

private:
    [[nodiscard]] bool meritApplicants() const;
    [[nodiscard]] QString personTable() const;

    const PersonListSide& m_side;
    QString m_typeId;
    // The merit applicants of the person table (a001) joined with their subjects (sss) where the
    // condition holds, in the merit order.
    [[nodiscard]] QString meritSelect(const QString& where) const;

    QString m_orderClause;
    db::Connection* m_connection = nullptr;
};

} // namespace zcps::lists
