#pragma once

#include <optional>
#include <QString>

namespace zcps::numbers {

// A typed text read as a number: decimal digits with an optional sign and point, perhaps followed
// by an exponent ("1e3"). Outer blanks are ignored.
struct TypedNumber
{
    double value = 0;
    bool plain = false; // no exponent: the only form a FLOAT value is taken in
    bool whole = false; // plain and without a point: the only form an INT value is taken in
};

// nullopt for anything that is no finite decimal number: "12a", "nan", "inf", hex, separators.
[[nodiscard]] std::optional<TypedNumber> readTypedNumber(const QString& text);

// The check of every typed FLOAT value, in QString::toDouble's manner: the value of a plain
// decimal number, else 0 with ok false.
double plainDecimal(const QString& text, bool* ok);

} // namespace zcps::numbers
