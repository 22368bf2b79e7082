#pragma once

#include <QString>
#include <QVariantList>

namespace zcps::db {

// A statement together with the values bound to its placeholders, so a query composed in one
// window (a unit listing, a query scheme) can be handed on and run elsewhere without any value
// ever being pasted into the SQL text.
struct BoundQuery
{
    QString sql;
    QVariantList values;

    [[nodiscard]] bool isEmpty() const { return sql.trimmed().isEmpty(); }
    void clear()
    {
        sql.clear();
        values.clear();
    }
    friend bool operator==(const BoundQuery&, const BoundQuery&) = default;
};

} // namespace zcps::db
