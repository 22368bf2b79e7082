/*
 * Reads the candidates holding a panel's codes and turns each into nine display texts. rows loads
 * the code table and unit names first, picks one of two statements by evaluation kind, and
 * replaces the sex, unit and result codes in memory as it reads each row. Both statements return
 * their nine columns in the same order, so one loop serves title and merit. Nothing is kept in the
 * object between calls.
 */
#include "meeting/console/ResultQueries.h"

#include "app/Session.h"
#include "lists/MeritOrderClause.h"
#include "meeting/console/PanelCodes.h"
#include "records/CodeTableSnapshot.h"

#include <QHash>
#include <QSqlQuery>

namespace zcps::meeting {

ResultQueries::ResultQueries(Session& session, const panel::EvaluationKind& kind)
    : m_session(session), m_kind(kind)
{}

QHash<QString, QString> ResultQueries::unitDescriptions(db::Connection& connection, const QString& unitTable)
{
    QHash<QString, QString> units;
    QSqlQuery q = connection.query(QStringLiteral("SELECT Code, Description FROM %1").arg(unitTable));
    // Keys are upper-cased here and again at the lookup in rows, so unit codes match without
    // regard to case; of two codes differing only in case, the later row wins.
    while (q.next())
        units.insert(q.value(0).toString().toUpper(), q.value(1).toString());
    return units;
}

bool ResultQueries::hasCandidates(const QString& codeList) const
{
    const QStringList codes = PanelCodes::split(codeList);
    return m_session.MainConnection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                           .arg(m_kind.candidateTable,
                                PanelCodes::inCondition(m_kind.candidateCodeColumn, codes)),
                       PanelCodes::values(codes))
               .toInt() > 0;
}

QList<ResultQueries::Row> ResultQueries::rows(const QString& codeList, Filter filter) const
{
    db::Connection& connection = m_session.MainConnection;
    records::CodeTableSnapshot codeTable;
    codeTable.load(connection);
    const QHash<QString, QString> units = unitDescriptions(connection, m_kind.unitTable);

    const QStringList codes = PanelCodes::split(codeList);
    // A candidate not yet counted may have no result, and NULL = '02' is never true, hence the
    // separate tests for empty and Null.
    const QString notPassed =
        filter == Filter::NotPassed
            ? QStringLiteral(" AND (%1 = '02' OR %1 = '' OR %1 IS NULL)").arg(m_kind.resultColumn)
            : QString();
    QString sql;
    if (m_kind.isTitle()) {
        sql = QStringLiteral("SELECT a.C0145, a.A0101, a.A0107, a.B0110, a.C0105, a.C0106, a.C0107, a.C0104, "
                             "a.C0149 FROM A001A001 a INNER JOIN sr_CodeItem s ON s.CodeID = 'AC' "
                             "AND s.Code = a.A0164 WHERE %1%2 ORDER BY s.Spell DESC, a.C0145, a.RID")
                  .arg(PanelCodes::inCondition(QStringLiteral("a.C0143"), codes), notPassed);
    } else {
        // The condition on a013.A1301 drops candidates without an A013A002 row, although the join
        // is a LEFT JOIN; one with two matching rows appears twice.
        sql =
            QStringLiteral("SELECT a001.C0144, a001.A0101, a001.A0107, a001.B0110, a013.A1304, a013.A1305, "
                           "a013.A1306, a013.A1303, a013.A1302 FROM A001A002 a001 INNER JOIN sr_CodeItem sss "
                           "ON sss.CodeID = 'AC' AND a001.A0164 = sss.Code LEFT JOIN A013A002 a013 "
                           "ON a001.A0100 = a013.A0100 WHERE %1%2 ORDER BY %3, a013.RID")
                .arg(PanelCodes::inCondition(QStringLiteral("a013.A1301"), codes), notPassed,
                     lists::MeritOrderClause::orderList(
                         lists::MeritOrderClause::LoadMeritOrderClause(m_session)));
    }
    QList<Row> list;
    QSqlQuery q = connection.query(sql, PanelCodes::values(codes));
    while (q.next()) {
        Row row;
        // Null shows empty: the server hands an uncounted judge count back as a Null number, whose
        // text would read "0".
        for (int i = 0; i < 9; ++i) {
            const QVariant value = q.value(i);
            row << (value.isNull() ? QString() : value.toString());
        }
        // Columns 2, 3 and 8 are sex, unit and result in both statements; a change to either
        // select list has to keep these positions.
        row[2] = codeTable.description(QStringLiteral("AX"), row[2]);
        row[3] = units.value(row[3].toUpper());
        row[8] = codeTable.description(QStringLiteral("OA"), row[8]);
        list << row;
    }
    return list;
}

} // namespace zcps::meeting
