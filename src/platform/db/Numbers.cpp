/*
 * Accepts typed decimal text by a strict pattern before converting it, and reports which form the
 * number had, so that callers can refuse exponents or decimal points.
 */
#include "db/Numbers.h"

#include <cmath>
#include <QRegularExpression>

namespace zcps::numbers {

std::optional<TypedNumber> readTypedNumber(const QString& text)
{
    // ASCII digits only; QString::toDouble alone would also take "nan", "inf" and "1e3".
    static const QRegularExpression form(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = form.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // Text such as 1e999 fits the pattern yet has no finite double, so it is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    TypedNumber number;
    number.value = value;
    number.plain = m.capturedLength(3) == 0;
    // "12" is whole; "12." and "1e3" are not.
    number.whole = number.plain && !trimmed.contains(QLatin1Char('.'));
    return number;
}

double plainDecimal(const QString& text, bool* ok)
{
    const std::optional<TypedNumber> number = readTypedNumber(text);
    const bool plain = number && number->plain;
    if (ok)
        *ok = plain;
    return plain ? number->value : 0;
}

} // namespace zcps::numbers
