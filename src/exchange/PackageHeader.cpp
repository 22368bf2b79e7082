/*
 * Joins the package header into one colon-separated text, splits it again, and decides whether a
 * header that was read may be received.
 */
#include "exchange/PackageHeader.h"

#include <algorithm>

namespace zcps::exchange {

QString PackageHeader::text() const
{
    return kind + QLatin1Char(':') + unitName + QLatin1Char(':') + count + QLatin1Char(':') + personType;
}

QString PackageHeader::comment() const
{
    return QLatin1String(kMarker) + QLatin1Char(':') + text();
}

bool PackageHeader::isSummary() const
{
    return kind.contains(QStringLiteral("汇总"));
}

bool PackageHeader::isTwoPersType() const
{
    return personType.contains(QLatin1Char(','));
}

bool PackageHeader::isReceivable() const
{
    // Whole strings are compared, so the order counts: "A002,A003" is accepted for a summary and
    // "A003,A002" is not.
    const QStringList types = isSummary() ? QStringList{QStringLiteral("A002"), QStringLiteral("A002,A003")}
                                          : QStringList{QStringLiteral("A001"), QStringLiteral("A002")};
    if (!types.contains(personType))
        return false;
    const QStringList numbers = counts();
    if (numbers.size() != personTypes().size())
        return false;
    // The empty test is needed because all_of is true for an empty string. Nine digits at most
    // keep each number, up to 999999999, within a 32-bit int.
    return std::all_of(numbers.begin(), numbers.end(), [](const QString& n) {
        return !n.isEmpty() && n.size() <= 9 && std::all_of(n.begin(), n.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    });
}

QStringList PackageHeader::counts() const
{
    return count.split(QLatin1Char(','));
}

QStringList PackageHeader::personTypes() const
{
    return personType.split(QLatin1Char(','));
}

std::optional<PackageHeader> PackageHeader::parse(const QString& comment, const QString& marker)
{
    const QStringList fields = comment.split(QLatin1Char(':'));
    if (fields.size() < 5 || fields.first().toUpper() != marker.toUpper())
        return std::nullopt;
    const qsizetype n = fields.size();
    PackageHeader header;
    header.kind = fields.at(1);
    // With "m:k:a:b:3:A001" n is 6, so two fields from index 2 are joined again to "a:b".
    header.unitName = fields.mid(2, n - 4).join(QLatin1Char(':'));
    header.count = fields.at(n - 2);
    header.personType = fields.at(n - 1);
    return header;
}

} // namespace zcps::exchange
