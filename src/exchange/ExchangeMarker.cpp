/*
 * Reads and writes the row by which an exchange database states its date, file type and person
 * type.
 */
#include "exchange/ExchangeMarker.h"

#include "db/Dates.h"

#include <QDate>
#include <QSqlQuery>

namespace zcps::exchange {

// Null is tested first because toString would turn it into empty text, which would equal an empty
// expected value.
bool ExchangeMarker::isOfType(const QString& expected) const
{
    return !FileType.isNull() && FileType.toString() == expected;
}

std::optional<ExchangeMarker> ExchangeMarker::read(db::Connection& file)
{
    QSqlQuery q = file.query(
        QStringLiteral("SELECT VDate, FileType, PersType FROM VerityInformation ORDER BY RID LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    ExchangeMarker marker;
    marker.VDate = dates::formatDate(q.value(0));
    // Null stays an invalid QVariant so that isOfType can tell it from stored empty text.
    marker.FileType = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString());
    marker.PersType = q.value(2).toString();
    return marker;
}

void ExchangeMarker::write(db::Connection& file, const QString& fileType, const QVariant& persType)
{
    file.execute(QStringLiteral("DELETE FROM VerityInformation"));
    file.execute(
        QStringLiteral("INSERT INTO VerityInformation (VDate, FileType, PersType) VALUES (?, ?, ?)"),
        {dates::toStorage(QDate::currentDate()), fileType, persType.isNull() ? QVariant() : persType});
}

} // namespace zcps::exchange
