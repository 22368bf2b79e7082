#pragma once

#include <QList>
#include <QString>

namespace zcps::listtools {

// The information sets of one person type with their fields: what a condition row may name.
class FieldCatalog
{
public:
    struct Field
    {
        QString table; // set id followed by the person type, "A004A001"
        QString name;  // "C0401"
        QString description;
        QString type;   // "VARCHAR", "TEXT", "DATETIME", "DATETIME6", "INT", "FLOAT"
        QString codeId; // code set, "UN" for units, empty for a field without codes
    };
    struct Set
    {
        QString setId;
        QString table;
        QString description;
        QList<Field> fields;
    };

    FieldCatalog() = default;
    explicit FieldCatalog(QString typeId) : m_typeId(std::move(typeId)) {}

    [[nodiscard]] const QString& typeId() const { return m_typeId; }
    // The type's basic-data table, the one every query starts from.
    [[nodiscard]] QString mainTable() const { return QStringLiteral("A001") + m_typeId; }
    [[nodiscard]] const QList<Set>& sets() const { return m_sets; }

    // Adds a set of the type; its table is the set id followed by the type.
    Set& addSet(const QString& setId, const QString& description);
    // Adds a field to the set last added.
    void addField(const QString& name, const QString& description, const QString& type,
                  const QString& codeId);

    // The field of the type's set table, names matched without regard to letter case; nullptr when
    // the table is no set table of the type or the field is not one of its fields.
    [[nodiscard]] const Field* find(const QString& table, const QString& field) const;

private:
    QString m_typeId;
    QList<Set> m_sets;
};

} // namespace zcps::listtools
