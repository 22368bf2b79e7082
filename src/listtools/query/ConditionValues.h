#pragma once

#include <optional>
#include <QDate>
#include <QString>

namespace zcps::listtools {

// How a condition row reads the values typed into it. Dates may be written with "." in place of
// "-"; a DATETIME value takes a one-digit month and day, a DATETIME6 value is exactly "YYYY-MM".
// Numbers are plain decimals; an INT fits 32 bits.
[[nodiscard]] std::optional<QDate> parseConditionDate(const QString& text);
// The first day of the month.
[[nodiscard]] std::optional<QDate> parseConditionMonth(const QString& text);
[[nodiscard]] std::optional<qint32> parseConditionInt(const QString& text);
[[nodiscard]] std::optional<double> parseConditionFloat(const QString& text);

} // namespace zcps::listtools
