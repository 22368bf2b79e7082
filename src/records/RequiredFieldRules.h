#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::records {

// The field list (sr_BuiltItem with its sr_SourceItem description) and the set list
// (sr_BuiltCollect) of one person type, as the checks made before an editor closes read them.
// A field is required when its NotNull is "1". Names compare without regard to letter case.
class RequiredFieldRules
{
public:
    struct Field
    {
        QString setId;
        QString fieldName;
        QString codeId;
        QString notNull;
        QString description;
        QString fieldType; // "VARCHAR", "INT" ... of sr_SourceItem
    };
    struct Set
    {
        QString setId;
        QString description;
    };

    // Reads both lists of the type afresh, in the order the dictionary holds them.
    [[nodiscard]] static RequiredFieldRules load(db::Connection& connection, const QString& personType);

    [[nodiscard]] const QString& personType() const { return m_personType; }
    [[nodiscard]] const QList<Field>& fields() const { return m_fields; }

    // The Description of the field when it is required; nullopt otherwise.
    [[nodiscard]] std::optional<QString> requiredField(const QString& setId, const QString& fieldName) const;
    // The required fields of a set, in field-list order.
    [[nodiscard]] QList<Field> requiredFieldsOf(const QString& setId) const;
    // The set list's row for the set; nullopt when the type has no such set.
    [[nodiscard]] std::optional<Set> set(const QString& setId) const;

    // True when a row of the person stored in the set's table (set id followed by the person
    // type) lacks a required field: Null, or the empty text in a text column. A set the type's set
    // list does not name has no table to judge and passes.
    [[nodiscard]] bool hasIncompleteRows(db::Connection& connection, const QString& setId,
                                         const QString& personId) const;

private:
    QString m_personType;
    QList<Field> m_fields;
    QList<Set> m_sets;
};

} // namespace zcps::records
