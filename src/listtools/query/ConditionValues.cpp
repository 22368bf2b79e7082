/*
 * Parses typed condition values, giving nothing for text that does not fit. The date readers turn
 * dots into dashes, match a pattern and let QDate judge the calendar; the number readers build on
 * the shared number helpers.
 */
#include "listtools/query/ConditionValues.h"

#include "db/Numbers.h"

#include <QRegularExpression>

namespace zcps::listtools {
namespace {

QString dashed(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('.'), QLatin1Char('-'));
    return s;
}

} // namespace

std::optional<QDate> parseConditionDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(dashed(text).trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks just the shape: "1996.6.5" passes as 5 June 1996, while "1996-02-30"
    // matches but is no valid QDate.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QDate> parseConditionMonth(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    // Unlike the full date, the month is not trimmed, so " 1996-05" is rejected, as is "1996-5".
    const auto m = re.match(dashed(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<qint32> parseConditionInt(const QString& text)
{
    const std::optional<numbers::TypedNumber> number = numbers::readTypedNumber(text);
    if (!number || !number->whole)
        return std::nullopt;
    bool ok = false;
    // A whole number may still exceed 32 bits: toInt fails for "3000000000", and the result is
    // empty.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<double> parseConditionFloat(const QString& text)
{
    bool ok = false;
    const double value = numbers::plainDecimal(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace zcps::listtools
