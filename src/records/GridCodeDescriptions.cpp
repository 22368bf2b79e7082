/*
 * Caches code descriptions under a key made of code set and code, and queries the database only
 * for a set not yet read. addFrom and load both fill m_descriptions and mark sets in m_loadedSets,
 * which description consults before it looks up the code.
 */
#include "records/GridCodeDescriptions.h"

#include "db/Recordset.h"

namespace zcps::records {

namespace {

QString keyOf(const QString& codeSet, const QString& code)
{
    // The line break keeps the parts apart: set "AB" with code "C" and set "A" with code "BC" get
    // different keys. Only the set is trimmed.
    return codeSet.trimmed().toUpper() + QLatin1Char('\n') + code.toUpper();
}

} // namespace

void GridCodeDescriptions::addFrom(db::Recordset& codeItems)
{
    if (!codeItems.isOpen())
        return;
    QSet<QString> sets;
    for (codeItems.moveFirst(); !codeItems.eof(); codeItems.moveNext()) {
        const QString codeSet = codeItems.text(QStringLiteral("CodeID"));
        const QString key = keyOf(codeSet, codeItems.text(QStringLiteral("Code")));
        // The first row of a code wins, as a lookup in table order would find it.
        if (!m_descriptions.contains(key))
            m_descriptions.insert(key, codeItems.text(QStringLiteral("Description")));
        sets.insert(codeSet.trimmed().toUpper());
    }
    // Leaves the caller's list on its first row, since the loop ran it to the end.
    if (!codeItems.isEmpty())
        codeItems.moveFirst();
    // Marked after the loop, so a set counts as read only when reading did not throw.
    m_loadedSets.unite(sets);
}

QString GridCodeDescriptions::description(const QString& codeSet, const QString& code)
{
    if (code.isEmpty())
        return {};
    if (!m_loadedSets.contains(codeSet.trimmed().toUpper()))
        load(codeSet);
    return m_descriptions.value(keyOf(codeSet, code));
}

void GridCodeDescriptions::load(const QString& codeSet)
{
    db::Recordset items(m_connection,
                        QStringLiteral("select CodeID, Code, Description from sr_CodeItem where CodeID=? "
                                       "order by RID"),
                        db::Recordset::Lock::ReadOnly, {codeSet.trimmed()});
    for (; !items.eof(); items.moveNext()) {
        const QString key = keyOf(codeSet, items.text(QStringLiteral("Code")));
        if (!m_descriptions.contains(key))
            m_descriptions.insert(key, items.text(QStringLiteral("Description")));
    }
    // Marked even when no row was found, so an empty set is not queried again.
    m_loadedSets.insert(codeSet.trimmed().toUpper());
}

} // namespace zcps::records
