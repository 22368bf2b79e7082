/*
 * Turns stored field values into the texts a person grid shows. loadCodeSets and loadUnits fill
 * the lookups first; text() then picks a lookup or a date form by the column's type and code set,
 * and rows() runs it over a whole recordset. Unit descriptions are as fresh as the last loadUnits
 * call, and before that call a unit cell comes out empty.
 */
#include "lists/PersonCellTexts.h"

#include "db/Dates.h"
#include "db/Recordset.h"
#include "db/SqlNames.h"

#include <optional>
#include <QSqlQuery>
#include <vector>

namespace zcps::lists {

PersonCellTexts::PersonCellTexts(db::Connection& connection) : m_connection(connection)
{
    // text() uses m_codes without asking whether loadCodeSets has run, so an empty object must be
    // there from the start.
    m_codes.emplace(connection);
}

void PersonCellTexts::loadCodeSets(const QStringList& codeSets)
{
    // A new object drops the sets of an earlier call, so an empty list leaves none of them behind.
    m_codes.emplace(m_connection);
    if (codeSets.isEmpty())
        return;
    // One mark goes with each value: three sets give "in (?,?,?)" and three bound values.
    QStringList marks;
    QVariantList values;
    for (const QString& codeSet : codeSets) {
        marks << QStringLiteral("?");
        values << codeSet;
    }
    db::Recordset items(
        m_connection,
        QStringLiteral("Select CodeID, Code, Description from sr_CodeItem where CodeID in (%1) "
                       "order by RID")
            .arg(marks.join(QLatin1Char(','))),
        db::Recordset::Lock::ReadOnly, values);
    m_codes->addFrom(items);
}

void PersonCellTexts::loadUnits(const QString& unitTable)
{
    m_units.clear();
    // A table name cannot be bound as a value, so it passes through checkedName on its way into
    // the statement.
    QSqlQuery q =
        m_connection.query(QStringLiteral("Select Code, Description from %1 where CodeID='UN' order by RID")
                               .arg(db::checkedName(unitTable)));
    while (q.next()) {
        // Keys are upper-cased here and again in text(), so a stored "ab01" finds the unit "AB01".
        const QString code = q.value(0).toString().toUpper();
        if (!m_units.contains(code))
            m_units.insert(code, q.value(1).toString());
    }
}

QString PersonCellTexts::text(const ClsViewColumn& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QString& type = column.FieldType;
    if (type == QStringLiteral("VARCHAR")) {
        if (column.CodeID.isEmpty())
            return value.toString();
        if (column.CodeID.compare(QStringLiteral("UN"), Qt::CaseInsensitive) == 0)
            return m_units.value(value.toString().toUpper());
        return m_codes->description(column.CodeID, value.toString());
    }
    // In the "ID" field a stored 125 shows as "12.5" and 120 as "12".
    if (type == QStringLiteral("INT")) {
        // The "ID" field keeps tenths; its lower-case twin is a plain number.
        if (column.FieldName == QStringLiteral("ID"))
            return QString::number(value.toDouble() / 10);
        return value.toString();
    }
    if (type == QStringLiteral("DATETIME"))
        return dates::formatDate(value);
    if (type == QStringLiteral("DATETIME6"))
        return dates::formatMonth(value);
    return value.toString();
}

QList<QStringList> PersonCellTexts::rows(db::Recordset& records, const QList<ClsViewColumn>& columns)
{
    QList<int> fields;
    fields.reserve(columns.size());
    // Codes and dates repeat down a column: each stored text is turned into its cell text once.
    std::vector<std::optional<QHash<QString, QString>>> memos(columns.size());
    // Only coded and date columns get a memo; an empty optional sends the column's values straight
    // to text().
    for (int k = 0; k < columns.size(); ++k) {
        const ClsViewColumn& column = columns.at(k);
        fields.append(records.fieldIndex(column.FieldName));
        if (!column.CodeID.isEmpty() || column.FieldType.startsWith(QStringLiteral("DATETIME")))
            memos[k].emplace();
    }
    QList<QStringList> result;
    result.reserve(records.recordCount());
    for (; !records.eof(); records.moveNext()) {
        QStringList texts;
        texts.reserve(columns.size());
        for (int k = 0; k < columns.size(); ++k) {
            // A column the recordset lacks still gets an empty text, which keeps the later texts
            // under their own headings.
            if (fields.at(k) < 0) {
                texts.append(QString());
                continue;
            }
            const QVariant value = records.value(fields.at(k));
            if (!memos[k] || value.isNull()) {
                texts.append(text(columns.at(k), value));
                continue;
            }
            const QString stored = value.toString();
            auto it = memos[k]->constFind(stored);
            if (it == memos[k]->constEnd())
                it = memos[k]->insert(stored, text(columns.at(k), value));
            texts.append(*it);
        }
        result.append(texts);
    }
    return result;
}

} // namespace zcps::lists
