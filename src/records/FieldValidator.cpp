/*
 * Carries the text of a field box from typing to storage and back. Typed text goes through clean,
 * then check, then storedValue; shownText turns a stored value into box text again. The tag's
 * third part selects the type rule, and the field name adds the rules for two special numbers. The
 * order matters, because check measures exact lengths on cleaned text and storedValue does not
 * report bad input.
 */
#include "records/FieldValidator.h"

#include "db/Dates.h"
#include "db/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zcps::records {

namespace {

const QString kSystemTitle = QStringLiteral("系统提示");
const QString kPromptTitle = QStringLiteral("提示");

// The first character that is not a digit, allowing a final "X"/"x" where asked.
std::optional<QString> firstIllegal(const QString& text, bool finalXAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (finalXAllowed && i == text.size() - 1 && (c == QLatin1Char('X') || c == QLatin1Char('x')))
            continue;
        // A character outside the basic plane takes two QChars; returning both lets the message
        // show it whole instead of half a pair.
        if (c.isHighSurrogate() && i + 1 < text.size())
            return text.mid(i, 2);
        return QString(c);
    }
    return std::nullopt;
}

FieldValidator::Failure illegalCharacter(const QString& character)
{
    return {QStringLiteral("输入的信息不规范，存在非法字符【") + character +
                QStringLiteral("】。请重新输入！"),
            kPromptTitle};
}

} // namespace

FieldValidator::FieldValidator(QList<int> certificateLengths, bool stripLineBreaks)
    : m_certificateLengths(std::move(certificateLengths)), m_stripLineBreaks(stripLineBreaks)
{}

QString FieldValidator::clean(const QString& text) const
{
    QString cleaned = text.trimmed();
    // Removes breaks inside the text too, without putting a blank in their place: "ab", a line
    // break and "cd" become "abcd".
    if (m_stripLineBreaks) {
        cleaned.remove(QLatin1Char('\n'));
        cleaned.remove(QLatin1Char('\r'));
    }
    return cleaned;
}

std::optional<FieldValidator::Failure> FieldValidator::check(const BindingTag& tag, const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    // The type rule goes first, so a text that breaks both rules is reported only for its type.
    if (auto failure = checkType(tag.third, text))
        return failure;
    return checkIdentity(tag.fieldName, text);
}

std::optional<FieldValidator::Failure> FieldValidator::checkType(const QString& third,
                                                                 const QString& text) const
{
    const Failure badDate{QStringLiteral("新输入正确的日期！"), kSystemTitle};
    const Failure badInput{QStringLiteral("请正确输入信息！"), kSystemTitle};

    if (third == QLatin1String("#DATE#")) {
        // The length test forces padded dates: "2020-01-05" has 10 characters, while "2020-1-5"
        // has 8 and fails whatever the parser would accept.
        if (text.size() != 10 || !dates::parseDate(text))
            return badDate;
    } else if (third == QLatin1String("#DATE6#")) {
        const bool month = text.size() == 7 && dates::parseMonth(text);
        // A full date is accepted only under the judge rules; otherwise the 7 characters of a form
        // like "2020-01" are required.
        const bool fullDate = m_judgeRules && text.size() == 10 && dates::parseDate(text);
        if (!month && !fullDate)
            return badDate;
    } else if (third == QLatin1String("#INT#")) {
        const std::optional<numbers::TypedNumber> number = numbers::readTypedNumber(text);
        if (!number)
            return badInput;
        // The integer part may reach 32768. Below, the column's own range is the limit.
        const double whole = std::floor(number->value);
        // Runs before the whole-number test, so 40000.5 gets the range message. 32768.5 is floored
        // to 32768, passes here and is left to the next test.
        if (!m_judgeRules && (whole > 32768 || whole < double(std::numeric_limits<qint32>::min())))
            return Failure{QStringLiteral("数据超出有效范围，请重新输入！"), kPromptTitle};
        if (!number->whole)
            return badInput;
    } else if (third == QLatin1String("#FLOAT#")) {
        const std::optional<numbers::TypedNumber> number = numbers::readTypedNumber(text);
        if (!number || !number->plain)
            return badInput;
    } else if (!third.isEmpty() &&
               std::all_of(third.begin(), third.end(), [](QChar c) { return c.isDigit(); })) {
        // A third part made of digits is a maximum length: "20" lets 20 characters through and
        // refuses 21. The count is in QChars, so a character outside the basic plane counts twice.
        if (text.size() > third.toInt())
            return Failure{QStringLiteral("输入信息过长，最大长度【") + third + QStringLiteral("】个字符。"),
                           kSystemTitle};
    }
    return std::nullopt;
}

std::optional<FieldValidator::Failure> FieldValidator::checkIdentity(const QString& fieldName,
                                                                     const QString& text) const
{
    if (fieldName.compare(QLatin1String("A0177"), Qt::CaseInsensitive) == 0) {
        // Length is tested before content, so a short number with a letter in it gets the length
        // message.
        if (text.size() != 15 && text.size() != 18)
            return Failure{QStringLiteral("身份证号码长度不正确！"), kPromptTitle};
        if (const auto bad = firstIllegal(text, true))
            return illegalCharacter(*bad);
    } else if (fieldName.compare(QLatin1String("C0121"), Qt::CaseInsensitive) == 0) {
        // The allowed lengths come from the constructor, so each editor sets its own; an empty
        // list would refuse every number.
        if (!m_certificateLengths.contains(int(text.size())))
            return Failure{QStringLiteral("教师资格证书号码长度不正确！"), kPromptTitle};
        if (const auto bad = firstIllegal(text, false))
            return illegalCharacter(*bad);
    }
    return std::nullopt;
}

QVariant FieldValidator::storedValue(const BindingTag& tag, const QString& text)
{
    if (text.isEmpty())
        return {};
    if (tag.third == QLatin1String("#DATE#")) {
        if (const auto date = dates::parseDate(text))
            return dates::toStorage(*date);
    } else if (tag.third == QLatin1String("#DATE6#")) {
        if (const auto month = dates::parseMonth(text))
            return dates::toStorage(*month);
        // Reached when the text is not a year and month. The day is replaced by 1, so 2020-03-15
        // is stored as 2020-03-01, like a typed 2020-03.
        if (const auto date = dates::parseDate(text))
            return dates::toStorage(QDate(date->year(), date->month(), 1));
    } else if (tag.third == QLatin1String("#INT#")) {
        bool ok = false;
        // toLongLong takes plain integers only; a text such as "12.0" leaves ok false and falls
        // through to the last return.
        const qlonglong value = text.toLongLong(&ok);
        if (ok)
            return value;
    } else if (tag.third == QLatin1String("#FLOAT#")) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            return value;
    }
    // Serves texts without a value-type marker, and marked ones that the conversions above could
    // not read; both are stored as typed.
    return text;
}

QString FieldValidator::shownText(const BindingTag& tag, const QVariant& stored)
{
    if (tag.third == QLatin1String("#DATE#"))
        return dates::formatDate(stored);
    if (tag.third == QLatin1String("#DATE6#"))
        return dates::formatMonth(stored);
    // Numbers come this way too. Trimming keeps blanks that pad a stored value out of the box.
    return stored.isNull() ? QString() : stored.toString().trimmed();
}

} // namespace zcps::records
