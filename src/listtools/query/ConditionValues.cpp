#include "listtools/query/ConditionValues.h"

#include <cmath>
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
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QDate> parseConditionMonth(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto m = re.match(dashed(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<qint32> parseConditionInt(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    const QString s = text.trimmed();
    if (!re.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = s.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<double> parseConditionFloat(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString s = text.trimmed();
    if (!re.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = s.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace zcps::listtools
