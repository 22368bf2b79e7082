#pragma once

#include <optional>
#include <QValidator>

namespace zcps::grid {

// Keystroke check of the integer and float cell editors. A number's own form (an optional minus
// sign, digits, for a float a point with at most `decimals` digits) is held to the range: a keystroke that no
// further typing could bring into it is refused, as a length limit refuses one. Any other text is taken as
// typed, for the cell's owner to refuse with a message, since dropping a keystroke would change what the text
// means.
class NumberValidator : public QValidator
{
    Q_OBJECT

public:
    // decimals 0: whole numbers only.
    NumberValidator(int decimals, double minimum, double maximum, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // The text to store for a finished entry: "" for an empty one, the number written plainly
    // (a float with its decimals) for one in range, any other text as typed.
    [[nodiscard]] std::optional<QString> stored(const QString& input) const;

private:
    [[nodiscard]] int maxTextLength() const;

    int m_decimals;
    double m_minimum;
    double m_maximum;
    int m_maxIntegerDigits;
};

} // namespace zcps::grid
