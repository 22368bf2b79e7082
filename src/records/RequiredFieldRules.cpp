/*
 * Copies one person type's field list and set list out of the dictionary tables and answers from
 * those copies which fields must be filled. load() builds the object, and the lookups then scan
 * the lists without touching the database. hasIncompleteRows() turns the required fields into one
 * query on the set's own table. A later change in the dictionary is seen only after another
 * load().
 */
#include "records/RequiredFieldRules.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlNames.h"
#include "records/BindingTag.h"

#include <QStringList>

namespace zcps::records {

namespace {

// NotNull is compared as exact text, so a value such as "01" leaves the field optional.
const QString kRequired = QStringLiteral("1");

// Only a text column can hold the empty text; comparing a number or a date with '' is an error on
// the server.
bool isTextType(const QString& fieldType)
{
    // A type not listed here counts as text, an empty or unknown one included.
    static const QStringList kOthers{QStringLiteral("INT"), QStringLiteral("FLOAT"),
                                     QStringLiteral("DATETIME"), QStringLiteral("DATETIME6")};
    return !kOthers.contains(fieldType.trimmed(), Qt::CaseInsensitive);
}

} // namespace

RequiredFieldRules RequiredFieldRules::load(db::Connection& connection, const QString& personType)
{
    RequiredFieldRules rules;
    rules.m_personType = personType;

    db::Recordset fields(
        connection,
        QStringLiteral("SELECT sr_BuiltItem.SetId, sr_BuiltItem.FieldName, sr_BuiltItem.TypeId, "
                       "sr_BuiltItem.CodeID , sr_BuiltItem.\"NotNull\", SR_SourceItem.Description, "
                       "SR_SourceItem.FieldType "
                       " FROM sr_BuiltItem INNER JOIN "
                       " SR_SourceItem ON sr_BuiltItem.SetId = SR_SourceItem.SetId AND "
                       " sr_BuiltItem.FieldName = SR_SourceItem.FieldName "
                       " WHERE (sr_BuiltItem.TypeId = ?) ORDER BY sr_BuiltItem.RID"),
        db::Recordset::Lock::ReadOnly, {personType});
    for (; !fields.eof(); fields.moveNext()) {
        rules.m_fields.append({fields.text(QStringLiteral("SetId")), fields.text(QStringLiteral("FieldName")),
                               fields.text(QStringLiteral("CodeID")), fields.text(QStringLiteral("NotNull")),
                               fields.text(QStringLiteral("Description")),
                               fields.text(QStringLiteral("FieldType"))});
    }

    db::Recordset sets(connection,
                       QStringLiteral("Select * FROM sr_builtcollect where typeid=? ORDER BY RID"),
                       db::Recordset::Lock::ReadOnly, {personType});
    for (; !sets.eof(); sets.moveNext())
        rules.m_sets.append({sets.text(QStringLiteral("SetID")), sets.text(QStringLiteral("Description"))});
    return rules;
}

std::optional<QString> RequiredFieldRules::requiredField(const QString& setId, const QString& fieldName) const
{
    // The search goes on past an entry that matches by name but is not required, so a second entry
    // for the same field can still make it required.
    for (const Field& field : m_fields) {
        if (sameName(field.setId, setId) && sameName(field.fieldName, fieldName) &&
            field.notNull == kRequired)
            return field.description;
    }
    return std::nullopt;
}

QList<RequiredFieldRules::Field> RequiredFieldRules::requiredFieldsOf(const QString& setId) const
{
    QList<Field> required;
    for (const Field& field : m_fields) {
        if (sameName(field.setId, setId) && field.notNull == kRequired)
            required.append(field);
    }
    return required;
}

std::optional<RequiredFieldRules::Set> RequiredFieldRules::set(const QString& setId) const
{
    for (const Set& s : m_sets) {
        if (sameName(s.setId, setId))
            return s;
    }
    return std::nullopt;
}

bool RequiredFieldRules::hasIncompleteRows(db::Connection& connection, const QString& setId,
                                           const QString& personId) const
{
    const QList<Field> required = requiredFieldsOf(setId);
    // Without a required field the query below would end in "and ()", which is not valid SQL.
    if (required.isEmpty() || !set(setId))
        return false;
    QStringList tests;
    for (const Field& field : required) {
        // Column and table names cannot be bound as parameters, so they pass through checkedName
        // before they are put into the statement; the person's id is bound.
        const QString name = db::checkedName(field.fieldName);
        tests << (isTextType(field.fieldType) ? QStringLiteral("%1 is null or %1=''").arg(name)
                                              : QStringLiteral("%1 is null").arg(name));
    }
    // Set A005 of person type A002 is stored in table A005A002. The brackets around the joined
    // tests keep their "or" under the A0100 condition; without them another person's row could
    // match.
    const QString table = db::checkedName(setId + m_personType);
    const QVariant found = connection.scalar(QStringLiteral("Select 1 from %1 where A0100=? and (%2) LIMIT 1")
                                                 .arg(table, tests.join(QStringLiteral(" or "))),
                                             {personId});
    // One incomplete row is enough, hence LIMIT 1; a result that is invalid or Null means that
    // none was found.
    return found.isValid() && !found.isNull();
}

} // namespace zcps::records
