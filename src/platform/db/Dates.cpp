/*
 * Turns date text into calendar dates and stored values back into display text. The parse
 * functions each hold one pattern, strict or lenient, and share a single helper that trims,
 * matches and checks the calendar. The format functions take a looser route that also accepts
 * date-typed values and text with a time behind the date, and fall back to the text itself.
 */
#include "db/Dates.h"

#include <QRegularExpression>

namespace zcps::dates {

namespace {

// The date the pattern's year, month and day capture; a month's first day where it has no day.
std::optional<QDate> matchedDate(const QRegularExpression& re, const QString& text)
{
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString day = m.captured(3);
    // A pattern without a third group captures an empty day, so "1996-6" gives 1996-06-01.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), day.isEmpty() ? 1 : day.toInt());
    // The pattern checks only the digits' shape; this rejects "2023-02-30".
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    return matchedDate(re, text);
}

std::optional<QDate> parseMonth(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    return matchedDate(re, text);
}

std::optional<QDate> parseTypedDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    return matchedDate(re, text);
}

std::optional<QDate> parseTypedMonth(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    return matchedDate(re, text);
}

namespace {

std::optional<QDate> storedDate(const QVariant& stored)
{
    if (stored.isNull())
        return std::nullopt;
    if (stored.metaType().id() == QMetaType::QDate)
        return stored.toDate();
    if (stored.metaType().id() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    const QString s = stored.toString().trimmed();
    // ISO date, possibly with a time part after it.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    // With no end anchor in the pattern, "1996-06-05 00:00:00" still yields its date.
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

QString formatDate(const QVariant& stored)
{
    if (const auto d = storedDate(stored))
        return d->toString(QStringLiteral("yyyy-MM-dd"));
    return stored.isNull() ? QString() : stored.toString().trimmed();
}

QString formatMonth(const QVariant& stored)
{
    if (const auto d = storedDate(stored))
        return d->toString(QStringLiteral("yyyy-MM"));
    // Text without a day, such as "1996-06", fails the stored pattern and comes out here
    // unchanged.
    return stored.isNull() ? QString() : stored.toString().trimmed();
}

QString toStorage(const QDate& date)
{
    // An invalid date gives an empty string.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zcps::dates
