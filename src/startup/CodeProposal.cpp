/*
 * Works out the next code from the last one in use by counting on its digits as text, and falls
 * back to a first code sized by the remaining room when there is none.
 */
#include "startup/CodeProposal.h"

namespace zcps::startup {

namespace {

CodeProposal fromRoom(int room)
{
    if (room < 1)
        return {};
    // A set length of 4 below parent 01 leaves room 2, giving 01 with a limit of 2; room 1 gives
    // 1.
    return CodeProposal{true, room < 2 ? QStringLiteral("1") : QStringLiteral("01"), room};
}

} // namespace

QString CodeProposal::nextNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // isDigit() also accepts digits of other scripts, which the increment below can't handle, so
    // only ASCII ones count.
    while (end < trimmed.size() && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    QString digits = trimmed.left(end);
    while (digits.size() > 1 && digits.at(0) == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    // Decimal increment on the text itself: codes may be wider than any integer type.
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    // Running off the left end means every digit was 9: 99 has become 00 and turns into 100.
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    return digits;
}

CodeProposal CodeProposal::firstLevel(const QString& lastCode, int setLength)
{
    if (lastCode.isEmpty())
        return fromRoom(setLength);
    return CodeProposal{true, nextNumber(lastCode), static_cast<int>(lastCode.size())};
}

CodeProposal CodeProposal::below(const QString& parentCode, const QString& lastChildCode, int setLength)
{
    if (lastChildCode.isEmpty())
        return fromRoom(setLength - static_cast<int>(parentCode.size()));
    // Last child 0103 below 01 gives segment 03, then 4, padded to 04.
    QString segment = nextNumber(lastChildCode.mid(parentCode.size()));
    if (segment.size() < 2)
        segment.prepend(QLatin1Char('0'));
    return CodeProposal{true, segment, static_cast<int>(segment.size())};
}

} // namespace zcps::startup
