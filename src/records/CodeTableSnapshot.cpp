/*
 * Reads the code table with one query into two hashes: one keeps each set's codes in row order,
 * the other finds a description directly. Lookups stay in memory, so later changes to the table
 * show only after another load.
 */
#include "records/CodeTableSnapshot.h"

#include "db/Connection.h"

#include <QSqlQuery>

namespace zcps::records {

namespace {

QString key(const QString& codeSet, const QString& code)
{
    // The line break keeps pairs apart: without it, "AB" with "C" and "A" with "BC" would share a
    // key.
    return codeSet.toUpper() + QLatin1Char('\n') + code.toUpper();
}

} // namespace

void CodeTableSnapshot::load(db::Connection& connection)
{
    clear();
    QSqlQuery rows =
        connection.query(QStringLiteral("Select CodeID, Code, Description from SR_CodeItem order by RID"));
    while (rows.next()) {
        const QString codeSet = rows.value(0).toString().trimmed();
        const QString code = rows.value(1).toString();
        const QString description = rows.value(2).toString();
        m_bySet[codeSet.toUpper()].append({code, description});
        const QString k = key(codeSet, code);
        // For a duplicate code the row with the lowest RID supplies the description, though
        // codes() still lists both.
        if (!m_descriptions.contains(k))
            m_descriptions.insert(k, description);
    }
}

void CodeTableSnapshot::clear()
{
    m_bySet.clear();
    m_descriptions.clear();
}

QString CodeTableSnapshot::description(const QString& codeSet, const QString& code) const
{
    return m_descriptions.value(key(codeSet, code));
}

QList<CodeTableSnapshot::Code> CodeTableSnapshot::codes(const QString& codeSet) const
{
    return m_bySet.value(codeSet.toUpper());
}

} // namespace zcps::records
