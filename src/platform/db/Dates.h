#pragma once

#include <optional>
#include <QDate>
#include <QString>
#include <QVariant>

namespace zcps::dates {

// DATETIME fields: "YYYY-MM-DD", strictly (two-digit month and day, a real calendar date).
[[nodiscard]] std::optional<QDate> parseDate(const QString& text);
// DATETIME6 fields: "YYYY-MM"; stored as the first day of that month.
[[nodiscard]] std::optional<QDate> parseMonth(const QString& text);
// Typed dates: one- or two-digit month and day ("1996-6-5" is 1996-06-05), a real calendar date.
[[nodiscard]] std::optional<QDate> parseTypedDate(const QString& text);
// Typed months: "1996-6" or "1996-06", as the first day of that month.
[[nodiscard]] std::optional<QDate> parseTypedMonth(const QString& text);

// Stored value (ISO text, or a date) shown as "YYYY-MM-DD" / "YYYY-MM"; empty for Null or empty.
// Text that is not a date is shown trimmed as it stands.
[[nodiscard]] QString formatDate(const QVariant& stored);
[[nodiscard]] QString formatMonth(const QVariant& stored);

// The value a date column stores: ISO "YYYY-MM-DD" text.
[[nodiscard]] QString toStorage(const QDate& date);

} // namespace zcps::dates
