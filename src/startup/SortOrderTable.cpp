/*
 * Creates the sort-order table in the connection's own SQL dialect and fills it with two rows,
 * whose orderItem holds the sort terms as SQL text.
 */
#include "startup/SortOrderTable.h"

#include "db/Connection.h"
#include "db/Dialect.h"

namespace zcps::startup {

void createSortOrderTable(db::Connection& c)
{
    // Our tables all carry the RID key and case-insensitive text, so the sort-order dialog can write it.
    const db::Dialect& d = c.dialect();
    for (const QString& statement : d.prelude())
        c.execute(statement);
    const QString text = d.columnType(db::ColumnType::Text);
    // arg replaces every occurrence of a marker, so the three columns marked %2 share one text
    // type.
    c.execute(QStringLiteral("CREATE table PY_SetOrder (%1,IDNum int,Cont %2,orderItem %2,state %2)")
                  .arg(d.ridColumn(), text));
    // The two orders use the same terms and differ in which of the first two leads; state "1"
    // marks the active one.
    c.execute(QStringLiteral("insert into PY_SetOrder (idnum,cont,orderitem,state) values(?,?,?,?)"),
              {1, QStringLiteral("按学科、学段、评号排序"),
               QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110"), QStringLiteral("1")});
    c.execute(QStringLiteral("insert into PY_SetOrder (idnum,cont,orderitem,state) values(?,?,?,?)"),
              {2, QStringLiteral("按学段、学科、评号排序"),
               QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"), QStringLiteral("0")});
}

} // namespace zcps::startup
