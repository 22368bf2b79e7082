#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// One stored sort order of the merit side (a row of PY_SetOrder).
struct SortOrder
{
    int IDNum = 0;
    QString Cont;      // the name listed in the dialog
    QString orderItem; // the keys after "order by"
    bool active = false;
};

// The merit side's stored sort orders, exactly one of them active.
class SortOrderStore
{
public:
    explicit SortOrderStore(db::Connection& connection) : m_connection(connection) {}

    // Every order, by IDNum.
    [[nodiscard]] QList<SortOrder> orders() const;
    // The active order; the lowest IDNum when the table was changed to hold several.
    [[nodiscard]] std::optional<int> activeId() const;
    // Makes the order the only active one, in one transaction. Throws when the order is gone (the
    // table keeps the order that was active) or the database refuses.
    void activate(int idNum);

private:
    db::Connection& m_connection;
};

} // namespace zcps::lists
