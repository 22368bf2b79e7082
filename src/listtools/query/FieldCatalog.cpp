/*
 * Holds sets in the order they were added and finds fields by table and name. Filling is
 * sequential: a set first, then its fields.
 */
#include "listtools/query/FieldCatalog.h"

namespace zcps::listtools {

FieldCatalog::Set& FieldCatalog::addSet(const QString& setId, const QString& description)
{
    // With type "A001", set "A004" gets table "A004A001". The returned reference holds only until
    // the next addSet, because appending may move the sets.
    m_sets.append(Set{setId, setId + m_typeId, description, {}});
    return m_sets.last();
}

void FieldCatalog::addField(const QString& name, const QString& description, const QString& type,
                            const QString& codeId)
{
    Q_ASSERT(!m_sets.isEmpty());
    Set& set = m_sets.last();
    set.fields.append(Field{set.table, name, description, type, codeId});
}

// The pointer leads into the catalog's own lists, so adding sets or fields may invalidate it.
const FieldCatalog::Field* FieldCatalog::find(const QString& table, const QString& field) const
{
    for (const Set& set : m_sets) {
        if (set.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        for (const Field& f : set.fields) {
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return &f;
        }
    }
    return nullptr;
}

} // namespace zcps::listtools
