/*
 * Splits a cell's note at its colons into a data source, three numbers and a check text, and
 * throws SheetFillError with the cell's place when the note does not fit.
 */
#include "sheets/CellAnnotation.h"

#include <limits>
#include <QStringList>

namespace zcps::sheets {

namespace {

// Blanks around the number are accepted. "abc" or an empty field throws error 13, and 40000 throws
// error 6 because it exceeds 32767.
int shortValue(const QString& field, const QString& text, const QString& where)
{
    bool ok = false;
    const qlonglong value = field.trimmed().toLongLong(&ok);
    if (!ok)
        throw SheetFillError(13, QStringLiteral("类型不匹配：%1的批注“%2”").arg(where, text));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw SheetFillError(6, QStringLiteral("溢出：%1的批注“%2”").arg(where, text));
    return int(value);
}

QString fieldName(const QString& source)
{
    const qsizetype dot = source.indexOf(QLatin1Char('.'));
    return dot < 0 ? source : source.mid(dot + 1);
}

} // namespace

CellAnnotation CellAnnotation::parse(const QString& text, const QString& where)
{
    // Empty fields count, so "A004A001.C0401+A004A001.C0402:1:2:3:" has five: table A004A001,
    // fields C0401 and C0402, flags 1 and 2, row 3, empty check text.
    const QStringList fields = text.split(QLatin1Char(':'));
    if (fields.size() < 5)
        throw SheetFillError(9, QStringLiteral("下标越界：%1的批注“%2”少于五项").arg(where, text));
    CellAnnotation a;
    a.listFlag = shortValue(fields[1], text, where);
    a.orderFlag = shortValue(fields[2], text, where);
    a.rowNumber = shortValue(fields[3], text, where);
    a.checkText = fields[4];
    const QString& source = fields[0];
    a.table = source.left(8);
    const QStringList parts = source.split(QLatin1Char('+'));
    a.field1 = fieldName(parts[0]);
    if (parts.size() > 1)
        a.field2 = fieldName(parts[1]);
    return a;
}

} // namespace zcps::sheets
