#pragma once

#include "db/Connection.h"

#include <optional>
#include <QString>
#include <QVariant>

namespace zcps::exchange {

// The row of `VerityInformation` by which an exchange file says what it is.
struct ExchangeMarker
{
    static constexpr auto kCsData = "Norvex_CS_DATA"; // every file this system marks
    static constexpr auto kBsData = "Norvex_BS_DATA"; // a web-side data file

    QString VDate;     // "YYYY-MM-DD" as read; whatever else is stored, trimmed
    QVariant FileType; // Null kept: a Null type is no type
    QString PersType;  // Null reads as empty

    // FileType equals `expected` exactly, letter case included (the column itself ignores case).
    [[nodiscard]] bool isOfType(const QString& expected) const;

    // The first row in stored order; nullopt when the file has no marker row. A file without the
    // marker table, or with one that lacks a column, throws db::DbError: it is no exchange file
    // at all, and the user is shown the database's own error.
    [[nodiscard]] static std::optional<ExchangeMarker> read(db::Connection& file);
    // Empties the table, then writes one row: today's date, `fileType` and `persType` (Null when
    // the writer supplies none).
    static void write(db::Connection& file, const QString& fileType, const QVariant& persType = {});
};

} // namespace zcps::exchange
