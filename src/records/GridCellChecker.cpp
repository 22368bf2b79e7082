/*
 * Judges the text of a grid cell by its column's field type and converts it to the value to store.
 * check serves a cell that was just changed and answers with a Result holding an action and, for a
 * refusal, the message; savedValue serves the save of a whole grid and answers with a value or
 * nullopt. Neither touches the grid or the database. Dates in check go through FieldValidator, so
 * cells and field boxes accept the same forms, while numbers are read by the helpers in numbers.
 */
#include "records/GridCellChecker.h"

#include "db/Dates.h"
#include "db/Numbers.h"
#include "records/FieldValidator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zcps::records {

namespace {

using Kind = GridCellChecker::Result::Kind;

const QString kSystemTitle = QStringLiteral("系统提示");
const QString kYearMessage = QStringLiteral("请正确输入日期年份，年度在“1900 至 2050”年之间，如“1998”");
const QString kMonthMessage = QStringLiteral("请正确输入6位日期格式，如“1996-06”");
const QString kDateMessage = QStringLiteral("请正确输入8位日期格式，如“1996-06-06”");
const QString kNumberMessage = QStringLiteral("请正确输入数值信息！");
const QString kIntegerMessage = QStringLiteral("请正确输入整数！");
const QString kUnreadable = QStringLiteral("数据输入不规范，请重新录入。");
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2050;

// The field boxes' own typed checks serve the cells too.
bool passes(const char* marker, const QString& text)
{
    // Built once and shared by later calls. The text passes when the validator reports no
    // complaint for the given marker.
    static const FieldValidator validator({}, false);
    return !validator.check(BindingTag{{}, {}, QString::fromLatin1(marker)}, text).has_value();
}

// emptyFirst asks the caller to empty the cell before showing the message, as the number refusals
// do.
GridCellChecker::Result refuse(const QString& message, bool emptyFirst = false)
{
    GridCellChecker::Result r;
    r.kind = Kind::Refuse;
    r.message = message;
    r.title = kSystemTitle;
    r.emptyBeforeMessage = emptyFirst;
    return r;
}

GridCellChecker::Result write(const QVariant& value)
{
    GridCellChecker::Result r;
    r.kind = Kind::Write;
    r.value = value;
    return r;
}

GridCellChecker::Result yearCheck(const QString& text)
{
    const QString year = text.trimmed();
    const std::optional<numbers::TypedNumber> number = numbers::readTypedNumber(year);
    // Text that is no number at all gets its own kind and title, apart from a number that is no
    // acceptable year.
    if (!number) {
        GridCellChecker::Result r;
        r.kind = Kind::Unreadable;
        r.message = kUnreadable;
        r.title = QStringLiteral("提示");
        return r;
    }
    // Needs four characters, a valid 1 January and a year within the limits: "1998" is written,
    // "199" fails on length and "2051" on range.
    const double whole = std::floor(number->value);
    if (year.size() != 4 || !dates::parseDate(year + QStringLiteral("-01-01")) || whole < kFirstYear ||
        whole > kLastYear)
        return refuse(kYearMessage);
    // Stored as typed.
    return write(text);
}

} // namespace

GridCellChecker::Result GridCellChecker::check(const ClsViewColumn& column, const QString& text,
                                               bool yearText)
{
    const QString& type = column.FieldType;
    const QString trimmed = text.trimmed();
    if (type == QLatin1String("VARCHAR"))
        return yearText ? yearCheck(text) : write(text);
    if (type == QLatin1String("DATETIME6")) {
        // An emptied date cell clears the stored value: the Null is written and not merely
        // skipped.
        if (trimmed.isEmpty())
            return write(QVariant());
        if (!passes("#DATE6#", text))
            return refuse(kMonthMessage);
        return write(FieldValidator::storedValue(BindingTag{{}, {}, QStringLiteral("#DATE6#")}, trimmed));
    }
    if (type == QLatin1String("DATETIME")) {
        if (trimmed.isEmpty())
            return write(QVariant());
        if (!passes("#DATE#", trimmed))
            return refuse(kDateMessage);
        return write(FieldValidator::storedValue(BindingTag{{}, {}, QStringLiteral("#DATE#")}, trimmed));
    }
    // Three steps: readable as a number, whole, then within 32 bits. The first and last failures
    // share one message, a fraction gets the integer message.
    if (type == QLatin1String("INT")) {
        // An emptied number cell keeps the stored number until the grid is saved.
        if (trimmed.isEmpty())
            return {};
        // "1e3" reads as a number but is not written as a whole one.
        const std::optional<numbers::TypedNumber> number = numbers::readTypedNumber(trimmed);
        if (!number)
            return refuse(kNumberMessage, true);
        if (!number->whole)
            return refuse(kIntegerMessage);
        bool ok = false;
        // Parsed as 64 bits so that the 32-bit limits can be compared: 3000000000 parses, exceeds
        // 2147483647 and is refused.
        const qlonglong value = trimmed.toLongLong(&ok);
        if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
            return refuse(kNumberMessage, true);
        return write(value);
    }
    if (type == QLatin1String("FLOAT")) {
        // Unlike an INT cell, an emptied FLOAT cell writes Null at once.
        if (trimmed.isEmpty())
            return write(QVariant());
        bool plain = false;
        const double value = numbers::plainDecimal(trimmed, &plain);
        if (!plain)
            return refuse(kNumberMessage, true);
        // Rounds to the column's decimals, a negative count being taken as 0. With 2 decimals
        // 3.14159 becomes 314.159, then 314, and 3.14 is stored.
        const double factor = std::pow(10.0, std::max(column.intFielddec, 0));
        return write(std::round(value * factor) / factor);
    }
    // TEXT and any other type: the text as typed.
    return write(text);
}

std::optional<QVariant> GridCellChecker::savedValue(const ClsViewColumn& column, const QString& text)
{
    const QString& type = column.FieldType;
    const QString trimmed = text.trimmed();
    if (type == QLatin1String("DATETIME") || type == QLatin1String("DATETIME6")) {
        // This is an optional that holds a Null, which the caller stores; nullopt would mean that
        // the text could not be converted.
        if (trimmed.isEmpty())
            return QVariant();
        // A full date is tried first, then a year and month, so either form is accepted in both
        // date types.
        if (const auto date = dates::parseDate(trimmed))
            return QVariant(dates::toStorage(*date));
        if (const auto month = dates::parseMonth(trimmed))
            return QVariant(dates::toStorage(*month));
        return std::nullopt;
    }
    if (type == QLatin1String("INT")) {
        // Here an empty INT does become Null, whereas check leaves the stored number alone until
        // the save.
        if (trimmed.isEmpty())
            return QVariant();
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
            return std::nullopt;
        return QVariant(value);
    }
    if (type == QLatin1String("FLOAT")) {
        if (trimmed.isEmpty())
            return QVariant();
        bool plain = false;
        const double value = numbers::plainDecimal(trimmed, &plain);
        if (!plain)
            return std::nullopt;
        // The value is taken as the cell shows it, without rounding to intFielddec.
        return QVariant(value);
    }
    // VARCHAR, TEXT and other types end here. The year limits of check are not applied again.
    return QVariant(trimmed);
}

} // namespace zcps::records
