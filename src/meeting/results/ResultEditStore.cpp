/*
 * Reads the panels and their candidates for the result editor and writes edited pass codes back.
 * The evaluation kind decides between the title and merit statements and supplies the table and
 * column names that are filled in. Each candidate leaves candidates() with its row id and the pass
 * code as read, and both come back in a Change, so that save() can tell whether the row has been
 * altered in between.
 */
#include "meeting/results/ResultEditStore.h"

#include "app/Session.h"
#include "db/LikePattern.h"
#include "db/Transaction.h"
#include "lists/MeritOrderClause.h"
#include "meeting/console/PanelCodes.h"
#include "meeting/console/ResultQueries.h"
#include "records/CodeTableSnapshot.h"

#include <QHash>
#include <QSqlQuery>

namespace zcps::meeting {

ResultEditStore::ResultEditStore(Session& session, const panel::EvaluationKind& kind)
    : m_session(session), m_kind(kind)
{}

QList<ResultEditStore::PanelRow> ResultEditStore::panels() const
{
    db::Connection& connection = m_session.MainConnection;
    records::CodeTableSnapshot codes;
    codes.load(connection);
    const bool title = m_kind.isTitle();
    QList<PanelRow> rows;
    // The merit statement selects '' as a fourth column so that both results have the same column
    // positions.
    QSqlQuery q = connection.query(
        title ? QStringLiteral(
                    "SELECT SenateId, Ps_Year, Ps_ZG, Ps_XK FROM ZC_Senate ORDER BY Ps_Year, SenateId, "
                    "Ps_ZG, Ps_XK")
              : QStringLiteral(
                    "SELECT SenateId, Ps_Year, Ps_CH, '' FROM PY_Senate ORDER BY Ps_Year, SenateId, Ps_CH"));
    while (q.next()) {
        PanelRow row{q.value(0).toInt(), q.value(1).toString(), {}, {}};
        const QString list = q.value(2).toString();
        if (title) {
            // Up to four characters are looked up whole as one code, which gives a description
            // without a trailing ":". A longer list is split: for "0101:0102" the cell is first
            // "D1:" and then "D2:D1:", D1 and D2 being the two descriptions.
            if (list.size() > 4) {
                // Each found qualification goes in front, so the cell reads last to first.
                for (const QString& code : list.split(QLatin1Char(':'))) {
                    const QString description = codes.description(QStringLiteral("AM"), code);
                    if (!description.isEmpty())
                        row.codes = description + QStringLiteral(":") + row.codes;
                }
            } else {
                row.codes = codes.description(QStringLiteral("AM"), list);
            }
            row.subject = codes.description(QStringLiteral("AC"), q.value(3).toString());
        } else if (!list.isEmpty()) {
            QStringList found;
            for (const QString& code : list.split(QLatin1Char(':'))) {
                const QString description = codes.description(QStringLiteral("AQ"), code);
                if (!description.isEmpty())
                    found << description;
            }
            row.codes = found.join(QLatin1Char('+'));
        }
        rows << row;
    }
    return rows;
}

QList<ResultEditStore::Candidate> ResultEditStore::candidates(int panel, const Criteria* criteria) const
{
    db::Connection& connection = m_session.MainConnection;
    // COALESCE turns a NULL code list into an empty string, so an invalid value is left to mean
    // that the panel has no row.
    const QVariant codeList =
        connection.scalar(QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE SenateId = ?")
                              .arg(m_kind.codeColumn, m_kind.panelTable),
                          {panel});
    if (!codeList.isValid())
        return {};

    const bool title = m_kind.isTitle();
    QString honours = codeList.toString();
    if (!title && criteria && !criteria->honourTitle.isEmpty())
        honours = criteria->honourTitle;
    QStringList conditions;
    QVariantList params;
    // Conditions and parameters must be added in the same order, because the values are bound to
    // the placeholders by position.
    const QStringList codes = PanelCodes::split(honours);
    conditions << PanelCodes::inCondition(title ? QStringLiteral("a001.C0143") : QStringLiteral("a013.A1301"),
                                          codes);
    params += PanelCodes::values(codes);
    if (criteria && !criteria->subjects.isEmpty()) {
        const QStringList subjects = PanelCodes::split(criteria->subjects);
        conditions << PanelCodes::inCondition(QStringLiteral("a001.A0164"), subjects);
        params += PanelCodes::values(subjects);
    }
    // The outer % signs make this a contains match. ESCAPE '!' has to name the same character that
    // db::escapeLike puts before wildcards in the typed name.
    if (criteria && !criteria->name.isEmpty()) {
        conditions << QStringLiteral("a001.A0101 LIKE ? ESCAPE '!'");
        params << QString(QStringLiteral("%") + db::escapeLike(criteria->name) + QStringLiteral("%"));
    }
    const QString where = conditions.join(QStringLiteral(" AND "));
    // Both statements return row id, number, unit, name and pass code in the same positions, which
    // the loop below relies on. The merit row id comes from a013, the table that save() updates,
    // since one person can have several honour-title rows. The inner join to code set "AC" drops
    // candidates whose A0164 is not in the set, and the final RID keeps the order stable between
    // equal rows.
    const QString sql =
        title ? QStringLiteral(
                    "SELECT a001.RID, a001.C0145, a001.B0110, a001.A0101, a001.C0149 FROM A001A001 a001 "
                    "INNER JOIN sr_CodeItem s ON s.CodeID = 'AC' AND s.Code = a001.A0164 WHERE %1 "
                    "ORDER BY s.Spell DESC, a001.C0145, a001.RID")
                    .arg(where)
              : QStringLiteral(
                    "SELECT a013.RID, a001.C0144, a001.B0110, a001.A0101, a013.A1302 FROM A001A002 a001 "
                    "INNER JOIN sr_CodeItem sss ON sss.CodeID = 'AC' AND a001.A0164 = sss.Code "
                    "INNER JOIN A013A002 a013 ON a001.A0100 = a013.A0100 WHERE %1 ORDER BY %2, a013.RID")
                    .arg(where, lists::MeritOrderClause::orderList(
                                    lists::MeritOrderClause::LoadMeritOrderClause(m_session)));

    // Units are looked up by upper-case code; a code without an entry gives an empty unit text.
    const QHash<QString, QString> units = ResultQueries::unitDescriptions(connection, m_kind.unitTable);
    records::CodeTableSnapshot codeTable;
    codeTable.load(connection);
    QList<Candidate> list;
    QSqlQuery q = connection.query(sql, params);
    while (q.next()) {
        const QString result = q.value(4).toString();
        list << Candidate{q.value(0).toLongLong(),
                          q.value(1).toString(),
                          units.value(q.value(2).toString().toUpper()),
                          q.value(3).toString(),
                          result,
                          codeTable.description(QStringLiteral("OA"), result)};
    }
    return list;
}

// Leaving on the first mismatch skips commit(), so the changes already executed in this
// transaction are not kept either.
bool ResultEditStore::save(const QList<Change>& changes)
{
    db::Connection& connection = m_session.MainConnection;
    db::Transaction transaction(connection);
    // COALESCE makes a NULL pass code compare as an empty string, the way candidates() hands it
    // out.
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE RID = ? AND COALESCE(%2, '') = ?")
                               .arg(m_kind.candidateTable, m_kind.resultColumn);
    for (const Change& change : changes) {
        // A row read as "01" that now holds "02" matches no row, and neither does a deleted one,
        // so the count is 0 and the save stops. Two changes for one row with the same readResult
        // also fail once the first has altered the code, so the list should name a row once.
        if (connection.execute(update, {change.newResult, change.rid, change.readResult}) != 1)
            return false;
    }
    transaction.commit();
    return true;
}

} // namespace zcps::meeting
