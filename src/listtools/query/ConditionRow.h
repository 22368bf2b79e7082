#pragma once

#include <QString>

namespace zcps::listtools {

// One condition row of a query scheme, in the layout of its Cx_Item row. Cells never filled
// read as empty text.
struct ConditionRow
{
    int id = 0;
    QString TableName;
    QString FieldName;
    QString fieldDes;
    QString Operation;
    QString ViewValue;
    QString FieldValue;
    QString FieldCode;
    QString FieldType;
    QString personType;
    QString SQLCondition;

    // A coded field compares its picked code, any other field the typed value.
    [[nodiscard]] const QString& value() const { return FieldCode.isEmpty() ? ViewValue : FieldValue; }

    friend bool operator==(const ConditionRow&, const ConditionRow&) = default;
};

} // namespace zcps::listtools
