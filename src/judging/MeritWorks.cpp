/*
 * Reads two kinds of works for all candidates of the given honour codes, with one query per table
 * instead of one per person. load() runs firstTwo() for the papers and then for the lessons, and
 * each result maps a person id to finished display text. A person without records has no entry.
 */
#include "judging/MeritWorks.h"

#include "db/Connection.h"
#include "db/Dates.h"
#include "db/SqlNames.h"

#include <QSqlQuery>

namespace zcps::judging {
namespace {

// Dates get the program's own format. A NULL becomes an empty text but keeps its place in the
// joined line, so "a", NULL, "b", "c" shows two blanks after "a".
QString shown(const QVariant& value)
{
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return dates::formatDate(value);
    return value.toString();
}

QHash<QString, QString> firstTwo(db::Connection& connection, const QString& table, const QString& prefix,
                                 const QStringList& honourCodes)
{
    QStringList fields;
    // The prefix "C070" gives the columns C0701 to C0704.
    for (int i = 1; i <= 4; ++i)
        fields << QStringLiteral("%1%2").arg(prefix).arg(i);
    // Table and column names cannot be bound as values, so they go into the text and come from the
    // constants in load(); the honour codes are bound.
    const QString sql =
        QStringLiteral("SELECT A0100, %1 FROM %2 WHERE A0100 IN (SELECT A0100 FROM A013A002 "
                       "WHERE A1301 IN (%3)) ORDER BY A0100, id, RID")
            .arg(fields.join(QStringLiteral(", ")), table, db::boundMarks(honourCodes.size()));
    QVariantList values;
    for (const QString& code : honourCodes)
        values << code;
    QHash<QString, QStringList> records;
    QSqlQuery q = connection.query(sql, values);
    while (q.next()) {
        // The query's order brings a person's earliest records first, so keeping two and passing
        // over the rest is enough.
        QStringList& mine = records[q.value(0).toString()];
        if (mine.size() >= 2)
            continue;
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << shown(q.value(i));
        mine << parts.join(QLatin1Char(' '));
    }
    QHash<QString, QString> texts;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        texts.insert(it.key(), it.value().join(QLatin1Char('\n')));
    return texts;
}

} // namespace

MeritWorks MeritWorks::load(db::Connection& connection, const QStringList& honourCodes)
{
    // Without codes there is nobody to look up, so no query is sent and both maps stay empty.
    if (honourCodes.isEmpty())
        return {};
    return {firstTwo(connection, QStringLiteral("A007A002"), QStringLiteral("C070"), honourCodes),
            firstTwo(connection, QStringLiteral("A006A002"), QStringLiteral("C060"), honourCodes)};
}

} // namespace zcps::judging
