/*
 * Loads a panel's candidates into memory and answers lookups from there. loadTitle and loadMerit
 * each build a statement and its bound values from the code list, then hand both to load, which
 * turns date fields into text and indexes the columns by lower-case name. After loading only a
 * row's flag changes, and the predicates given to rows read it through the list.
 */
#include "judging/CandidateList.h"

#include "app/Session.h"
#include "db/Dates.h"
#include "db/Dialect.h"
#include "db/SqlNames.h"
#include "lists/MeritOrderClause.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zcps::judging {
namespace {

// A code's description in a code set, as a column of the candidate row.
QString described(const char* set, const QString& column, const char* alias)
{
    // MIN makes the subquery give exactly one value: one description when a code is listed twice,
    // null when it is unknown, so the candidate row is kept either way. Set, column and alias are
    // pasted into the SQL and must be constants.
    return QStringLiteral(
               "(SELECT MIN(Description) FROM sr_CodeItem WHERE CodeID = '%1' AND Code = %2) AS %3")
        .arg(QLatin1String(set), column, QLatin1String(alias));
}

// How the dictionary types the A001 fields: a date shows as a date, a month field as its month.
QHash<QString, QString> dateFieldTypes(db::Connection& connection)
{
    QHash<QString, QString> types;
    QSqlQuery q =
        connection.query(QStringLiteral("SELECT FieldName, FieldType FROM sr_SourceItem WHERE SetID = 'A001' "
                                        "AND FieldType IN ('DATETIME', 'DATETIME6')"));
    // Names are stored in lower case and types in upper case because load looks them up and
    // compares them in that form.
    while (q.next())
        types.insert(q.value(0).toString().toLower(), q.value(1).toString().toUpper());
    return types;
}

} // namespace

QStringList CandidateList::splitCodes(const QString& codeList)
{
    // Splitting an empty string gives one empty part, which is dropped, so the result is an empty
    // list. Parts are not trimmed: "0101: 0102" keeps the blank in its second code.
    QStringList codes;
    for (const QString& code : codeList.split(QLatin1Char(':'))) {
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

CandidateList CandidateList::loadTitle(Session& session, int senateId, const QString& codeList)
{
    const QStringList codes = splitCodes(codeList);
    // With no codes there is nothing to put inside IN (). The list returned has no rows and no
    // columns, not even "flag".
    if (codes.isEmpty())
        return {};
    // The inner join drops persons whose subject is not in set "AC". The ballot's panel and
    // password stand in the ON part of the left join, so a candidate without a ballot stays with a
    // null Result; moved to WHERE, they would remove that candidate.
    const QString sql =
        QStringLiteral(
            "SELECT a.C0145 AS c0145, (SELECT MIN(Description) FROM sr_PS_Department WHERE Code = a.B0110) "
            "AS b0110, "
            "a.A0101 AS a0101, %1, a.A0111 AS a0111, %2, a.C0115 AS c0115, a.A0141 AS a0141, "
            "a.C0118 AS c0118, a.C0125 AS c0125, %3, %4, %5, %6, a.C0137 AS c0137, %7, "
            "a.A0100 AS a0100, a.A0164 AS a0164, bal.Result AS Result, a.C0143 AS c0143, sss.Spell AS spell "
            "FROM A001A001 a "
            "INNER JOIN sr_CodeItem sss ON sss.CodeID = 'AC' AND sss.Code = a.A0164 "
            "LEFT JOIN ZC_Ballot_Information bal ON bal.A0100 = a.A0100 AND bal.SenateID = ? AND "
            "bal.password = ? "
            "WHERE a.C0143 IN (%8) "
            // Nulls placed alike on both engines: no Spell last, no number first.
            "ORDER BY (sss.Spell IS NULL), sss.Spell DESC, (a.C0145 IS NOT NULL), a.C0145, a.RID")
            .arg(described("AX", QStringLiteral("a.A0107"), "a0107"),
                 described("AI", QStringLiteral("a.C0113"), "c0113"),
                 described("AJ", QStringLiteral("a.C0142"), "c0142"),
                 described("AC", QStringLiteral("a.A0164"), "xk"),
                 described("AD", QStringLiteral("a.C0122"), "c0122"),
                 described("OB", QStringLiteral("a.C0136"), "c0136"),
                 described("AH", QStringLiteral("a.C0139"), "c0139"), db::boundMarks(codes.size()));
    // Values follow the marks in the text: the join comes before the IN list, so two codes give
    // panel, password, code, code.
    QVariantList values{senateId, session.LoginPassword};
    for (const QString& code : codes)
        values << code;
    return load(session, sql, values);
}

CandidateList CandidateList::loadMerit(Session& session, int senateId, const QString& codeList)
{
    const QStringList codes = splitCodes(codeList);
    if (codes.isEmpty())
        return {};
    const QString titles = db::boundMarks(codes.size());
    const QString matching = session.MainConnection.dialect().joinedText(
        QStringLiteral("CAST(a013.A1301 AS TEXT)"), QStringLiteral(":"));
    // C0907 comes from the person's A009A002 row with the lowest RID and is null when there is
    // none. The text for %7 is used twice, once to collect the matching titles and once to choose
    // the persons.
    const QString sql =
        QStringLiteral(
            "SELECT a001.A0100 AS a0100, a001.B0110 AS code, a001.C0144 AS c0144, "
            "(SELECT MIN(Description) FROM sr_Py_Department WHERE Code = a001.B0110) AS b0110, a001.A0101 AS "
            "a0101, "
            "%1, a001.A0111 AS a0111, a001.C0119 AS c0119, %2, %3, %4, %5, "
            "(SELECT b.C0907 FROM A009A002 b WHERE b.A0100 = a001.A0100 ORDER BY b.RID LIMIT 1) AS c0907, "
            "c.Result AS result, "
            "(SELECT %6 FROM A013A002 a013 WHERE a013.A0100 = a001.A0100 AND a013.A1301 IN (%7)) AS c0150, "
            "a001.A0164 AS a0164 "
            "FROM A001A002 a001 "
            "INNER JOIN sr_CodeItem sss ON sss.CodeID = 'AC' AND sss.Code = a001.A0164 "
            "LEFT JOIN PY_Ballot_Information c ON c.A0100 = a001.A0100 AND c.SenateID = ? AND c.password = ? "
            // One row per person, however many of the panel's honour titles the person holds.
            "WHERE EXISTS (SELECT 1 FROM A013A002 a013 WHERE a013.A0100 = a001.A0100 AND a013.A1301 IN (%7)) "
            "ORDER BY %8")
            .arg(described("AX", QStringLiteral("a001.A0107"), "a0107"),
                 described("AI", QStringLiteral("a001.C0113"), "c0113"),
                 described("OB", QStringLiteral("a001.C0136"), "c0136"),
                 described("AC", QStringLiteral("a001.A0164"), "a0164des"),
                 described("AD", QStringLiteral("a001.C0122"), "c0122"), matching, titles,
                 lists::MeritOrderClause::orderList(session.MeritOrderClause));
    // The codes are bound twice, around the ballot values, because the title subquery stands
    // before the join and EXISTS after it. Codes "04" and "05" give 04, 05, panel, password, 04,
    // 05.
    QVariantList values;
    for (const QString& code : codes)
        values << code;
    values << senateId << session.LoginPassword;
    for (const QString& code : codes)
        values << code;
    return load(session, sql, values);
}

CandidateList CandidateList::load(Session& session, const QString& sql, const QVariantList& values)
{
    db::Connection& connection = session.MainConnection;
    const QHash<QString, QString> dateTypes = dateFieldTypes(connection);
    CandidateList list;
    QSqlQuery q = connection.query(sql, values);
    const QSqlRecord record = q.record();
    QList<QString> typeOf;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        list.m_columns << name;
        list.m_index.insert(name.toLower(), i);
        // The type is found by result column name, so a date is formatted only when its SELECT
        // alias equals the A001 field name. Other columns get an empty type and keep the value as
        // read.
        typeOf << dateTypes.value(name.toLower());
    }
    while (q.next()) {
        Row row;
        for (int i = 0; i < record.count(); ++i) {
            QVariant v = q.value(i);
            // Dates become text here, once, so value() returns the shown form. The row order is
            // not affected, as the database has already sorted.
            if (typeOf.at(i) == QLatin1String("DATETIME"))
                v = dates::formatDate(v);
            else if (typeOf.at(i) == QLatin1String("DATETIME6"))
                v = dates::formatMonth(v);
            row.values << v;
        }
        list.m_rows << row;
    }
    // "flag" is added to the column names only. It has no entry in m_index and no place in a row's
    // values, so m_columns is one longer than each row.
    list.m_columns << QStringLiteral("flag");
    return list;
}

QVariant CandidateList::value(qsizetype row, const QString& column) const
{
    const QString name = column.toLower();
    // Answered from the row itself, since the index does not know this name. The row number is not
    // checked and must be below size().
    if (name == QLatin1String("flag"))
        return m_rows.at(row).flag;
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        return {};
    return m_rows.at(row).values.at(*it);
}

QList<qsizetype> CandidateList::rows(const Predicate& predicate) const
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // The predicate gets the list and a row number, so it can test any column as well as the
        // flag. The numbers collected can be passed straight to value or setFlag.
        if (predicate(*this, i))
            found << i;
    }
    return found;
}

CandidateList::Predicate CandidateList::flagIs(int position)
{
    // The position is captured by value, so the predicate can be kept after this call, and the
    // flag is read each time it runs. Position 0 also finds rows whose flag was never set, as 0 is
    // the starting value.
    return [position](const CandidateList& list, qsizetype row) { return list.flag(row) == position; };
}

} // namespace zcps::judging
