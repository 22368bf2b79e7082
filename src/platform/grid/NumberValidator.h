#pragma once

#include <optional>
#include <QValidator>

namespace zcps::grid {

// Keystroke check of the integer and float cell editors: an optional minus sign (only when the
// range has negative numbers), digits, and for a float a point with at most `decimals` digits.
// A keystroke that no further typing could bring into the range is refused.
class NumberValidator : public QValidator
{
    Q_OBJECT

public:
    // decimals 0: whole numbers only.
    NumberValidator(int decimals, double minimum, double maximum, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // The text to store for a finished entry: "" for an empty one, the number written plainly
    // (a float with its decimals) for one in range; nullopt for an incomplete or out-of-range one.
    [[nodiscard]] std::optional<QString> stored(const QString& input) const;

private:
    int m_decimals;
    double m_minimum;
    double m_maximum;
    int m_maxIntegerDigits;
};

} // namespace zcps::grid
