#include "lists/MeritOrderClause.h"

#include "app/Session.h"
#include "db/Connection.h"

#include <QRegularExpression>
#include <QStringList>

namespace zcps::lists {

namespace {

const QRegularExpression& keyPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*((?:a001|sss)\.[A-Za-z_][A-Za-z0-9_]*)(?:\s+(asc|desc))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

const QString MeritOrderClause::Default = QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110");

QString MeritOrderClause::LoadMeritOrderClause(Session& session)
{
    const QVariant item = session.MainConnection.scalar(
        QStringLiteral("select orderItem from PY_SetOrder where state='1' order by IDNum"));
    session.MeritOrderClause = item.isValid() && !item.isNull() ? item.toString() : Default;
    return session.MeritOrderClause;
}

QString MeritOrderClause::ensureLoaded(Session& session)
{
    if (session.MeritOrderClause.trimmed().isEmpty())
        return LoadMeritOrderClause(session);
    return session.MeritOrderClause;
}

bool MeritOrderClause::isValid(const QString& clause)
{
    if (clause.trimmed().isEmpty())
        return false;
    for (const QString& key : clause.split(QLatin1Char(','))) {
        if (!keyPattern().match(key).hasMatch())
            return false;
    }
    return true;
}

QString MeritOrderClause::orderList(const QString& clause)
{
    const QString checked = isValid(clause) ? clause : Default;
    QStringList parts;
    for (const QString& key : checked.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = keyPattern().match(key);
        const QString column = match.captured(1);
        const bool descending = match.captured(2).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
        const QString direction = descending ? QStringLiteral(" desc") : QString();
        // The engines place Null apart (SQLite lowest, PostgreSQL highest): say it in the order.
        parts << QStringLiteral("case when %1 is null then 0 else 1 end%2").arg(column, direction)
              << column + direction;
    }
    parts << QStringLiteral("a001.A0100");
    return parts.join(QStringLiteral(", "));
}

} // namespace zcps::lists
