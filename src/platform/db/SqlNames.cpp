/*
 * Guards and builds the pieces of SQL text that cannot be bound as values: names, LIKE patterns
 * and lists of marks.
 */
#include "db/SqlNames.h"

#include "db/DbError.h"
#include "db/LikePattern.h"

#include <QStringList>

namespace zcps::db {

bool isPlainName(const QString& name)
{
    // The empty test comes first because at(0) needs a character.
    if (name.isEmpty() || name.size() > 63 || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        // Explicit ASCII ranges, since QChar::isLetter would also admit letters of other scripts.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

QString checkedName(const QString& name)
{
    if (!isPlainName(name))
        throw DbError(QStringLiteral("-1"), QStringLiteral("“%1”不是有效的表名或字段名").arg(name),
                      QStringLiteral("name check"));
    return name;
}

QString likePrefix(const QString& prefix)
{
    // The wildcard is added after escaping, so it alone stays active.
    return escapeLike(prefix) + QLatin1Char('%');
}

QString boundMarks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

} // namespace zcps::db
