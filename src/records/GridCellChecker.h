#pragma once

#include "startup/ClsViewColumn.h"

#include <optional>
#include <QString>
#include <QVariant>

namespace zcps::records {

// The check of a grid cell the user has changed, by its column's field type, and the value an
// accepted text stores. Plain: the caller empties the cell, shows the message and writes the value.
class GridCellChecker
{
public:
    struct Result
    {
        enum class Kind
        {
            Write,     // store `value` now
            Keep,      // write nothing; the record keeps what it has
            Refuse,    // show `message`, empty the cell, keep the cursor in it
            Unreadable // the text cannot be read as the type at all: as Refuse
        };
        Kind kind = Kind::Keep;
        QVariant value;
        QString message;
        QString title;
        bool emptyBeforeMessage = false; // the cell is emptied before the message, not after it
    };

    // yearText: the plain text columns hold a four-digit year (the yearly appraisal grid).
    [[nodiscard]] static Result check(const ClsViewColumn& column, const QString& text,
                                      bool yearText = false);

    // A cell text of a grid save, converted to the column's value: Null for an empty date or number,
    // dates as YYYY-MM-DD (a year and month as its first day), numbers as numbers, other texts
    // trimmed. nullopt when the text cannot be converted. Coded columns are the caller's.
    [[nodiscard]] static std::optional<QVariant> savedValue(const ClsViewColumn& column, const QString& text);
};

} // namespace zcps::records
