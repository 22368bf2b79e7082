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

// One key of the order as written after "order by": its expression and its direction.
struct SortKey
{
    QString expression;
    QString direction;
};

QList<SortKey> sortKeys(const QList<std::pair<QString, bool>>& keys, const QSet<QString>& textKeys)
{
    QList<SortKey> result;
    for (const auto& [column, descending] : keys) {
        const QString sorted =
            textKeys.contains(column) ? QStringLiteral("lower(%1::text collate \"C\")").arg(column) : column;
        // The engines place Null apart (SQLite lowest, PostgreSQL highest): say it in the order.
        result.append(
            {sorted, descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first")});
    }
    result.append({textKeys.isEmpty() ? QStringLiteral("a001.A0100")
                                      : QStringLiteral("lower(a001.A0100::text collate \"C\")"),
                   QString()});
    return result;
}

QString compose(const QList<std::pair<QString, bool>>& keys, const QSet<QString>& textKeys)
{
    QStringList parts;
    for (const SortKey& key : sortKeys(keys, textKeys))
        parts << key.expression + key.direction;
    return parts.join(QStringLiteral(", "));
}

// The columns of a read that returns no row: the person table's, then the keys.
QSqlRecord probe(db::Connection& connection, const QString& personTable,
                 const QList<std::pair<QString, bool>>& keys)
{
    QStringList columns;
    for (const auto& key : keys)
        columns << key.first;
    QSqlQuery q = connection.query(
        QStringLiteral("select a001.*, %1 from %2 a001 left join sr_CodeItem sss on 1=0 where 1=0")
            .arg(columns.join(QStringLiteral(", ")), db::checkedName(personTable)));
    return q.record();
}

// The keys among the last keys.size() fields of record that are text, and a001.A0100.
QSet<QString> textKeysOf(const QSqlRecord& record, const QList<std::pair<QString, bool>>& keys)
{
    QSet<QString> textKeys;
    const int first = record.count() - int(keys.size());
    for (int i = 0; i < keys.size() && first >= 0; ++i) {
        if (record.field(first + i).metaType().id() == QMetaType::QString)
            textKeys.insert(keys.at(i).first);
    }
    textKeys.insert(QStringLiteral("a001.A0100"));
    return textKeys;
}

} // namespace

QString MeritOrderClause::orderList(const QString& clause)
{
    return compose(keysOf(clause), {});
}

QString MeritOrderClause::orderedSelect(const QString& clause, db::Connection& connection,
                                        const QString& personTable, const QString& fromWhere)
{
    const QList<std::pair<QString, bool>> keys = keysOf(clause);
    if (connection.engine() != db::Engine::Postgres)
        return QStringLiteral("Select a001.* from %1 order by %2").arg(fromWhere, compose(keys, {}));
    // PostgreSQL sorts whole rows and reaches a key by stepping over every column before it, on
    // each of the many comparisons of rows with equal leading keys. With the keys first in an
    // inner select, a comparison reads only them; the outer select gives back the person
    // table's columns in the inner select's order, which it takes over without a second sort.
    const QSqlRecord record = probe(connection, personTable, keys);
    const QList<SortKey> sorted = sortKeys(keys, textKeysOf(record, keys));
    QStringList inner;
    QStringList order;
    for (int i = 0; i < sorted.size(); ++i) {
        const QString name = QStringLiteral("sort_key_%1").arg(i + 1);
        inner << sorted.at(i).expression + QStringLiteral(" as ") + name;
        order << name + sorted.at(i).direction;
    }
    QStringList columns;
    for (int i = 0; i < record.count() - int(keys.size()); ++i)
        columns << QStringLiteral("a001.") + db::checkedName(record.fieldName(i));
    const QString orderBy = order.join(QStringLiteral(", "));
    return QStringLiteral("Select %1 from (Select %2, a001.* from %3 order by %4) a001 order by %4")
        .arg(columns.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), fromWhere, orderBy);
}

} // namespace zcps::lists
