#include "grid/NumberValidator.h"

#include <algorithm>
#include <cmath>
#include <QRegularExpression>

namespace zcps::grid {

NumberValidator::NumberValidator(int decimals, double minimum, double maximum, QObject* parent)
    : QValidator(parent), m_decimals(std::max(decimals, 0)), m_minimum(std::min(minimum, maximum)),
      m_maximum(std::max(minimum, maximum))
{
    const double widest = std::max(std::fabs(m_minimum), std::fabs(m_maximum));
    m_maxIntegerDigits = std::max(1, int(QString::number(std::floor(widest), 'f', 0).size()));
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    static const QRegularExpression whole(QStringLiteral("^(-?)(\\d*)$"));
    static const QRegularExpression fraction(QStringLiteral("^(-?)(\\d*)(\\.(\\d*))?$"));
    const QRegularExpressionMatch m = (m_decimals == 0 ? whole : fraction).match(input);
    if (!m.hasMatch())
        return Invalid;
    const bool negative = !m.captured(1).isEmpty();
    if (negative && m_minimum >= 0)
        return Invalid;
    if (m.captured(2).size() > m_maxIntegerDigits || m.captured(4).size() > m_decimals)
        return Invalid;
    if (m.captured(2).isEmpty() && m.captured(4).isEmpty())
        return Intermediate; // "-", "." or "-."
    const double value = input.toDouble();
    if (value >= m_minimum && value <= m_maximum)
        return Acceptable;
    // More digits only move the value further from zero.
    if ((value > m_maximum && value >= 0) || (value < m_minimum && value < 0))
        return Invalid;
    return Intermediate;
}

std::optional<QString> NumberValidator::stored(const QString& input) const
{
    if (input.isEmpty())
        return QString();
    QString copy = input;
    int pos = 0;
    if (validate(copy, pos) != Acceptable)
        return std::nullopt;
    const double value = input.toDouble() + 0.0; // no "-0"
    if (m_decimals == 0)
        return QString::number(qint64(value));
    return QString::number(value == 0 ? 0.0 : value, 'f', m_decimals);
}

} // namespace zcps::grid
