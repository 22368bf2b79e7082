#pragma once

#include <QString>

namespace zcps {
class Session;
}
namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// The sort order of the merit side's person queries (table PY_SetOrder, one active row). Every
// window that lists merit applicants names the person table `a001` and joins the subject code
// items as `sss`, and takes its order list from orderList().
class MeritOrderClause
{
public:
    // The order used when no row is active, and in place of a stored order that is not fit.
    static const QString Default; // " sss.spell desc,a001.a0164 desc,a001.b0110"

    // Reads the active row (the lowest IDNum when several are active) into the session's
    // MeritOrderClause, or the default when none is; returns it.
    static QString LoadMeritOrderClause(Session& session);
    // The session's clause, read from the table the first time it is asked for.
    static QString ensureLoaded(Session& session);

    // True when every key reads a001.<name> or sss.<name>, optionally followed by asc or desc.
    [[nodiscard]] static bool isValid(const QString& clause);
    // The list to put after "order by ": the clause's keys (the default's when the clause is not
    // valid), each with its Null values lowest on either engine, and a001.A0100 last so rows of
    // equal keys keep one place.
    [[nodiscard]] static QString orderList(const QString& clause);
    // A statement giving a001.* of fromWhere (the person table as a001, left joined with the subject
    // items as sss, and its where) in the clause's order, written for the connection's engine: on
    // PostgreSQL a text key is sorted by its lower-case text, which orders as the case-blind column
    // does at a fraction of the cost.
    [[nodiscard]] static QString orderedSelect(const QString& clause, db::Connection& connection,
                                               const QString& personTable, const QString& fromWhere);
};

} // namespace zcps::lists
