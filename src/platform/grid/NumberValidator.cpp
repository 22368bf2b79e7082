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
    // A text that is no number of the cell's kind ("12.5" in a whole-number cell, "12a") is taken
    // as typed: refusing a keystroke here would change its meaning ("12.5" would become "125"),
    // so the cell's owner sees it whole and refuses it in words.
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d*)(\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(input);
    if (!m.hasMatch() || (m_decimals == 0 && m.capturedLength(3) > 0) || input.size() > maxTextLength())
        return input.size() > maxTextLength() ? Invalid : Intermediate;
    // Within the number's own form the cell's range is a limit on typing, as a length is.
    const bool negative = !m.captured(1).isEmpty();
    if (negative && m_minimum >= 0)
        return Intermediate;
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

int NumberValidator::maxTextLength() const
{
    // Room for a sign, the digits, a point and a few characters typed by mistake.
    return m_maxIntegerDigits + m_decimals + 8;
}

std::optional<QString> NumberValidator::stored(const QString& input) const
{
    if (input.isEmpty())
        return QString();
    QString copy = input;
    int pos = 0;
    if (validate(copy, pos) != Acceptable)
        return input;
    const double value = input.toDouble() + 0.0; // no "-0"
    if (m_decimals == 0)
        return QString::number(qint64(value));
    return QString::number(value == 0 ? 0.0 : value, 'f', m_decimals);
}

} // namespace zcps::grid
