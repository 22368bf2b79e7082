/*
 * Reads the sets of a type, then all its fields in one query grouped by set, and joins the two in
 * set order, so two queries serve any number of sets.
 */
#include "listtools/FieldCatalogLoader.h"

#include "db/Connection.h"
#include "db/SqlNames.h"

#include <QSqlQuery>

namespace zcps::listtools {

FieldCatalog loadFieldCatalog(db::Connection& connection, const QString& typeId)
{
    FieldCatalog catalog(typeId);
    // An unfit type id gives a catalog without sets, before any query is run.
    if (!db::isPlainName(typeId))
        return catalog;

    QList<QPair<QString, QString>> sets;
    {
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT SetID, Description FROM sr_BuiltCollect WHERE TypeID=? ORDER BY SetID"),
            {typeId});
        while (q.next())
            sets.append({q.value(0).toString(), q.value(1).toString()});
    }

    static const QStringList types{QStringLiteral("VARCHAR"),  QStringLiteral("TEXT"),
                                   QStringLiteral("DATETIME"), QStringLiteral("DATETIME6"),
                                   QStringLiteral("INT"),      QStringLiteral("FLOAT")};
    QHash<QString, QList<FieldCatalog::Field>> fields;
    {
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT b.SetID, b.FieldName, s.Description, s.FieldType, s.CodeID, b.CodeID "
                           "FROM sr_BuiltItem b INNER JOIN sr_SourceItem s "
                           "ON s.SetID=b.SetID AND s.FieldName=b.FieldName "
                           "WHERE b.TypeID=? ORDER BY b.SetID, b.OrderSame, b.FieldName"),
            {typeId});
        while (q.next()) {
            const QString name = q.value(1).toString();
            const QString type = q.value(3).toString().trimmed();
            // The type must match the list exactly after trimming, case included; other rows are
            // left out silently.
            if (!db::isPlainName(name) || !types.contains(type))
                continue;
            // The dictionary's code set wins; the one in sr_BuiltItem counts only when the first
            // is Null or blank.
            QString codeId = q.value(4).toString().trimmed();
            if (codeId.isEmpty())
                codeId = q.value(5).toString().trimmed();
            // The key is upper-cased here and in the lookup below, so "a001" and "A001" meet.
            fields[q.value(0).toString().toUpper()].append({{}, name, q.value(2).toString(), type, codeId});
        }
    }

    for (const auto& [setId, description] : sets) {
        if (!db::isPlainName(setId + typeId))
            continue;
        // addField is given no set name, so its calls must come straight after the addSet they
        // belong to.
        catalog.addSet(setId, description);
        for (const FieldCatalog::Field& f : fields.value(setId.toUpper()))
            catalog.addField(f.name, f.description, f.type, f.codeId);
    }
    return catalog;
}

} // namespace zcps::listtools
