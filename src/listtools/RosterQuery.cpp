/*
 * Builds the SELECT statements for a roster, with the values to bind collected beside the text.
 * The public members hold the scope and person type and must be set before a statement is asked
 * for. Each builder starts from a select with its joins, makes sure a WHERE exists, lets addScope
 * append the range with " and ", and adds the order last. Since placeholders are positional,
 * values must be appended in the order their question marks appear.
 */
#include "listtools/RosterQuery.h"

#include "db/SqlNames.h"
#include "lists/MeritOrderClause.h"

namespace zcps::listtools {
namespace {

// A left join without a match yields a null Status, so a judge with no judging row at all also
// passes this test.
const QString kJudgeCurrentRows =
    QStringLiteral("(A011A003.Status = '1000000000' OR A011A003.Status = '' OR A011A003.Status IS NULL)");
const QString kTitleSelect =
    QStringLiteral("select a001.*, depart.Description from A001A001 a001 "
                   "inner join sr_PS_Department depart on a001.B0110=depart.Code "
                   "inner join sr_CodeItem sss on sss.CodeID='AC' and sss.Code=a001.A0164");
const QString kMeritSelect =
    QStringLiteral("select a001.*, dep.*, a009.C0907 from A001A002 a001 "
                   "inner join sr_Py_Department dep on a001.B0110=dep.Code "
                   "left join A009A002 a009 on a001.A0100=a009.A0100 "
                   "inner join sr_CodeItem sss on sss.CodeID='AC' and sss.Code=a001.A0164");
const QString kTitleOrder = QStringLiteral(" order by sss.Spell desc, a001.C0145, a001.A0100");

} // namespace

QString RosterQuery::meritOrderList() const
{
    return lists::MeritOrderClause::orderList(
        meritOrder.trimmed().isEmpty() ? lists::MeritOrderClause::Default : meritOrder);
}

// Appends a condition that begins with " and ", so the text must already hold a WHERE. The
// sub-query's own values are added at the same point as its text, which keeps the binding order
// right.
void RosterQuery::addScope(QString& sql, QVariantList& values) const
{
    if (pBound == 2) {
        sql += QStringLiteral(" and a001.A0100 in (%1)").arg(pSql.sql);
        values += pSql.values;
    } else {
        sql += QStringLiteral(" and a001.B0110 like ? escape '!'");
        values << db::likePrefix(DwNo.trimmed());
    }
}

db::BoundQuery RosterQuery::persons() const
{
    db::BoundQuery q;
    if (TypeID == QStringLiteral("A001")) {
        if (pBound == 2) {
            // Every person of the query, also one without a unit row or subject code.
            q.sql = QStringLiteral("select a001.*, depart.Description from A001A001 a001 "
                                   "left join sr_PS_Department depart on a001.B0110=depart.Code "
                                   "left join sr_CodeItem sss on sss.CodeID='AC' and sss.Code=a001.A0164 "
                                   "where 1=1");
        } else {
            q.sql = kTitleSelect + QStringLiteral(" where 1=1");
        }
        addScope(q.sql, q.values);
        q.sql += kTitleOrder;
    } else if (TypeID == QStringLiteral("A002")) {
        q.sql = kMeritSelect + QStringLiteral(" where 1=1");
        addScope(q.sql, q.values);
        q.sql += QStringLiteral(" order by ") + meritOrderList();
    } else {
        // Table names cannot be bound as values, so both go through checkedName before they enter
        // the text. A TypeID of "A003" gives the table A001A003.
        const QString person = db::checkedName(QStringLiteral("A001") + TypeID);
        const QString units =
            db::checkedName(judgeUnitTable.isEmpty() ? QStringLiteral("sr_Py_Department") : judgeUnitTable);
        // The place of the status test matters. In the join condition it only limits which judging
        // rows are attached, so every judge stays; in the WHERE of the unit branch it drops judges
        // whose judging rows all have another status.
        if (pBound == 2) {
            // Every judge of the query, with each current judging row.
            q.sql = QStringLiteral("select a001.*, depart.*, A011A003.* from %1 a001 "
                                   "left join %2 depart on a001.B0110=depart.Code "
                                   "left join A011A003 on a001.A0100=A011A003.A0100 and %3 where 1=1")
                        .arg(person, units, kJudgeCurrentRows);
        } else {
            q.sql = QStringLiteral("select a001.*, depart.*, A011A003.* from %1 a001 "
                                   "inner join %2 depart on a001.B0110=depart.Code "
                                   "left join A011A003 on a001.A0100=A011A003.A0100 where %3")
                        .arg(person, units, kJudgeCurrentRows);
        }
        addScope(q.sql, q.values);
        q.sql += QStringLiteral(" order by a001.C0101, a001.B0110, a001.OrderID, a001.A0100");
    }
    return q;
}

db::BoundQuery RosterQuery::titleFiltered(const QString& subject, const QString& qualification) const
{
    db::BoundQuery q;
    q.sql = kTitleSelect + QStringLiteral(" where a001.A0164=? and a001.C0143=?");
    // Subject and qualification stand before the scope in the text, so they are bound first.
    q.values << subject << qualification;
    addScope(q.sql, q.values);
    q.sql += QStringLiteral(" order by sss.Spell, a001.C0145, a001.A0100");
    return q;
}

// Binds the honour title first, then the scope, then the subjects. The join to A013A002 is made
// only when a title is given, and an empty subject list sets no subject condition.
db::BoundQuery RosterQuery::meritFiltered(const QStringList& subjects, const QString& honourTitle) const
{
    db::BoundQuery q;
    q.sql = kMeritSelect;
    if (!honourTitle.isEmpty()) {
        q.sql += QStringLiteral(" inner join A013A002 a013 on a001.A0100=a013.A0100 where a013.A1301=?");
        q.values << honourTitle;
    } else {
        q.sql += QStringLiteral(" where 1=1");
    }
    addScope(q.sql, q.values);
    if (!subjects.isEmpty()) {
        QStringList alternatives;
        // Two subjects give "(a001.A0164=? or a001.A0164=?)"; the brackets keep the OR from
        // widening the scope condition.
        for (const QString& code : subjects) {
            alternatives << QStringLiteral("a001.A0164=?");
            q.values << code;
        }
        q.sql += QStringLiteral(" and (%1)").arg(alternatives.join(QStringLiteral(" or ")));
    }
    q.sql += QStringLiteral(" order by ") + meritOrderList();
    return q;
}

QString RosterQuery::checkCurZY(const QString& codes)
{
    if (codes.size() <= 4)
        return codes;
    // The first part is kept as a ready condition and the rest are bare codes: " A0164='01' :05"
    // becomes " A0164='01'  or  A0164 ='05'".
    const QStringList parts = codes.split(QLatin1Char(':'));
    QString chain = parts.first();
    for (int i = 1; i < parts.size(); ++i)
        chain += QStringLiteral(" or  A0164 ='") + parts.at(i) + QLatin1Char('\'');
    return chain;
}

} // namespace zcps::listtools
