#include "lists/MeritOrderClause.h"

#include "app/Session.h"
#include "db/Connection.h"
#include "db/SqlNames.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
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

namespace {

// The keys of a valid clause (the default's otherwise): the column and whether it runs downwards.
QList<std::pair<QString, bool>> keysOf(const QString& clause)
{
    const QString checked = MeritOrderClause::isValid(clause) ? clause : MeritOrderClause::Default;
    QList<std::pair<QString, bool>> keys;
    for (const QString& key : checked.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = keyPattern().match(key);
        keys.append(
            {match.captured(1), match.captured(2).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0});
    }
    return keys;
}

QString compose(const QList<std::pair<QString, bool>>& keys, const QSet<QString>& textKeys)
{
    QStringList parts;
    for (const auto& [column, descending] : keys) {
        const QString sorted =
            textKeys.contains(column) ? QStringLiteral("lower(%1::text collate \"C\")").arg(column) : column;
        // The engines place Null apart (SQLite lowest, PostgreSQL highest): say it in the order.
        parts << sorted + (descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first"));
    }
    parts << (textKeys.isEmpty() ? QStringLiteral("a001.A0100")
                                 : QStringLiteral("lower(a001.A0100::text collate \"C\")"));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString MeritOrderClause::orderList(const QString& clause)
{
    return compose(keysOf(clause), {});
}

QString MeritOrderClause::orderList(const QString& clause, db::Connection& connection,
                                    const QString& personTable)
{
    const QList<std::pair<QString, bool>> keys = keysOf(clause);
    if (connection.engine() != db::Engine::Postgres)
        return compose(keys, {});
    // Which keys are text: the types of a read that returns no row.
    QStringList columns;
    for (const auto& key : keys)
        columns << key.first;
    QSqlQuery probe =
        connection.query(QStringLiteral("select %1 from %2 a001 left join sr_CodeItem sss on 1=0 where 1=0")
                             .arg(columns.join(QStringLiteral(", ")), db::checkedName(personTable)));
    const QSqlRecord record = probe.record();
    QSet<QString> textKeys;
    for (int i = 0; i < columns.size() && i < record.count(); ++i) {
        if (record.field(i).metaType().id() == QMetaType::QString)
            textKeys.insert(columns.at(i));
    }
    textKeys.insert(QStringLiteral("a001.A0100"));
    return compose(keys, textKeys);
}

} // namespace zcps::lists
