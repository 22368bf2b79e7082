/*
 * Supplies the choices of a batch change, checks the value and writes it to a range of rows. The
 * static functions come first: offeredSets gives a BatchSet, offeredFields its fields, and
 * checkValue the value for the chosen field or a refusal. An instance keeps its range from
 * construction on, and hasRange, rangeCondition and rangeValues switch on m_bound in the same way,
 * so the SQL text and the bound values match. update calls neither checkValue nor hasRange, so
 * both belong before it.
 */
#include "listtools/BatchUpdater.h"

#include "db/Connection.h"
#include "db/Dates.h"
#include "db/Numbers.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "listtools/ColumnChoiceStore.h"

#include <QSqlQuery>

namespace zcps::listtools {
namespace {

const QString kCurrentRows = QStringLiteral("1000000000");

// Only the flag is kept: checkValue stores the trimmed text itself, not the parsed number.
bool isDecimal(const QString& text)
{
    bool ok = false;
    numbers::plainDecimal(text, &ok);
    return ok;
}

} // namespace

BatchUpdater::BatchUpdater(db::Connection& connection, int pBound, QString pTypeID, QString pDepCode,
                           db::BoundQuery pQuerySql)
    : m_connection(connection), m_bound(pBound), m_typeId(std::move(pTypeID)), m_depCode(std::move(pDepCode)),
      m_querySql(std::move(pQuerySql))
{}

std::vector<BatchSet> BatchUpdater::offeredSets(db::Connection& connection, const QString& typeId)
{
    std::vector<BatchSet> sets;
    QSqlQuery q = connection.query(QStringLiteral("select SetID, TypeID, Description, ModuleUseId from "
                                                  "sr_BuiltCollect where TypeID=? order by SetID"),
                                   {typeId});
    while (q.next()) {
        if (ColumnChoiceStore::offeredToListTools(q.value(3).toString()))
            sets.push_back(
                {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString()});
    }
    return sets;
}

// Built by hand, not read from the dictionary. CodeID "UN" is what makes checkValue insist on a
// unit and update take its unit path.
ClsViewColumn BatchUpdater::unitField()
{
    ClsViewColumn unit;
    unit.Description = QStringLiteral("单位名称");
    unit.FieldName = QString::fromLatin1(kUnitField);
    unit.FieldType = QStringLiteral("VARCHAR");
    unit.CodeID = QStringLiteral("UN");
    unit.Fieldlen = 30;
    return unit;
}

QList<ClsViewColumn> BatchUpdater::offeredFields(db::Connection& connection, const BatchSet& set)
{
    QList<ClsViewColumn> fields;
    if (set.SetID == QStringLiteral("A001"))
        fields.append(unitField());
    QSqlQuery q = connection.query(
        QStringLiteral(
            "select s.FieldName, s.FieldType, s.CodeId, s.Fieldlen, s.Description, b.ModelUseId "
            "from sr_BuiltItem b inner join sr_SourceItem s on b.SetID=s.SetID and "
            "b.FieldName=s.FieldName where b.SetID=? and b.TypeID=? order by b.OrderSame, b.FieldName"),
        {set.SetID, set.TypeID});
    while (q.next()) {
        const QString name = q.value(0).toString().trimmed();
        if (!ColumnChoiceStore::offeredToListTools(q.value(5).toString()) ||
            name.compare(QStringLiteral("E0122"), Qt::CaseInsensitive) == 0)
            continue;
        ClsViewColumn field;
        field.FieldName = name;
        // Upper case matters: checkValue compares the type exactly, so "float" would pass there as
        // free text.
        field.FieldType = q.value(1).toString().trimmed().toUpper();
        field.CodeID = q.value(2).toString().trimmed();
        field.Fieldlen = q.value(3).toInt();
        // Only Null falls back to the name; an empty description stays empty.
        field.Description = q.value(4).isNull() ? name : q.value(4).toString();
        fields.append(field);
    }
    return fields;
}

BatchValue BatchUpdater::checkValue(const ClsViewColumn& field, const QString& text, const QString& picked)
{
    const QString type = field.FieldType;
    const QString trimmed = text.trimmed();
    // The code set is tested before the type, so a coded field skips the date and number checks.
    // Only a unit must be given; another coded field with nothing picked yields an empty value,
    // which update writes as Null.
    if (!field.CodeID.isEmpty()) {
        if (field.CodeID == QStringLiteral("UN") && text.isEmpty())
            return {{}, QStringLiteral("请设置单位信息！")};
        return {picked, {}};
    }
    if (type == QStringLiteral("DATETIME") || type == QStringLiteral("DATETIME6")) {
        if (trimmed.isEmpty())
            return {};
        // Both date types accept a full date or a month; only the wording of the refusal differs.
        std::optional<QDate> date = dates::parseTypedDate(trimmed);
        if (!date)
            date = dates::parseTypedMonth(trimmed);
        if (!date)
            return {{},
                    type == QStringLiteral("DATETIME")
                        ? QStringLiteral("请输入有效的日期格式，如1996-06-05！")
                        : QStringLiteral("请输入有效的日期格式，如1996-06！")};
        return {dates::toStorage(*date), {}};
    }
    if (type == QStringLiteral("FLOAT") || type == QStringLiteral("INT")) {
        if (trimmed.isEmpty())
            return {};
        // INT also refuses a decimal point, so "12.0" is turned down there even though its value
        // is whole.
        if (!isDecimal(trimmed) || (type == QStringLiteral("INT") && trimmed.contains(QLatin1Char('.'))))
            return {{}, QStringLiteral("请输入有效的数值！")};
        return {trimmed, {}};
    }
    // Free text keeps its leading and trailing spaces; only the checks above use the trimmed copy.
    return {text, {}};
}

bool BatchUpdater::hasRange() const
{
    return m_bound == 2 ? !m_querySql.isEmpty() : !m_depCode.isEmpty();
}

QString BatchUpdater::rangeCondition() const
{
    // The persons statement becomes a subquery with its own placeholders, which rangeValues fills
    // in the same order.
    return m_bound == 2 ? QStringLiteral(" where A0100 in (%1) ").arg(m_querySql.sql)
                        : QStringLiteral(" where B0110=? ");
}

QVariantList BatchUpdater::rangeValues() const
{
    return m_bound == 2 ? m_querySql.values : QVariantList{m_depCode};
}

void BatchUpdater::update(const BatchSet& set, const ClsViewColumn& field, const QString& value,
                          bool currentOnly)
{
    const QString fieldName = db::checkedName(field.FieldName);
    const bool unit = field.CodeID == QStringLiteral("UN");
    // A unit comes from the picker as "UN" + its code.
    const QString stored = unit ? value.mid(2) : value;
    // "UN0101" is stored as "0101"; "UN" alone leaves nothing and is bound as Null.
    const QVariant bound = stored.isEmpty() ? QVariant() : QVariant(stored);

    db::Transaction transaction(m_connection);
    if (unit) {
        QStringList tables;
        {
            // The table names are collected first and q ends with this block, so the updates do
            // not run while its result is still being read.
            QSqlQuery q = m_connection.query(
                QStringLiteral("select SetID, TypeID from sr_BuiltCollect where TypeID=? order by SetID"),
                {m_typeId});
            while (q.next())
                tables << q.value(0).toString().trimmed() + q.value(1).toString().trimmed();
        }
        for (const QString& table : tables) {
            m_connection.execute(
                QStringLiteral("update %1 set B0110=?%2").arg(db::checkedName(table), rangeCondition()),
                QVariantList{stored} + rangeValues());
        }
    }
    QString sql =
        QStringLiteral("update %1 set %2=?%3").arg(db::checkedName(set.table()), fieldName, rangeCondition());
    // Values follow the order of the placeholders: the new value, then the range's, then Status if
    // asked for.
    QVariantList values = QVariantList{bound} + rangeValues();
    if (currentOnly) {
        sql += QStringLiteral(" and Status=?");
        values << kCurrentRows;
    }
    m_connection.execute(sql, values);
    // An exception above skips this commit, so the unit moves and the field change stand or fall
    // together.
    transaction.commit();
}

} // namespace zcps::listtools
