#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"
#include "sheets/SummarySide.h"

#include <optional>
#include <QDate>
#include <QHash>
#include <QString>

namespace zcps::sheets {

// What a marker does to its cell.
struct SummaryCellFill
{
    std::optional<QString> text; // unset: the cell keeps its text
    double fontSize = 0;         // points of 宋体 for the whole cell; 0: the font is left as it is

    bool operator==(const SummaryCellFill&) const = default;
};

// Computes the value of every template marker for one person. Reads the basic row and the type
// field list once; the list markers and row field markers read their set rows per cell. Never
// writes to the database. A read that fails counts as a set without rows for this person.
class SummaryCellFiller
{
public:
    static constexpr auto kFont = "宋体";
    static constexpr double kSize = 10;
    static constexpr double kSmallSize = 7.5; // the coded education fields

    SummaryCellFiller(db::Connection& connection, const SummarySide& side, QString personId,
                      QDate today = QDate::currentDate());

    // The cell text as Word gives it, end-of-cell pair included.
    [[nodiscard]] SummaryCellFill fill(const QString& cellText);

private:
    struct TypeField
    {
        QString setId;
        QString fieldName;
        QString fieldType;
        QString codeId;
    };

    SummaryCellFill date() const;
    SummaryCellFill dateAndText(const QString& cellText) const;
    SummaryCellFill certificateDigit(const QString& cellText) const;
    SummaryCellFill workRecord(const QString& cellText);
    SummaryCellFill teachingPeriod();
    SummaryCellFill tick(const QString& cellText) const;
    SummaryCellFill rowField(const QString& cellText, const QString& rowSet);
    SummaryCellFill field(const QString& cellText);

    // The person's rows of a set table, in the order the database keeps them; nullopt when unreadable.
    [[nodiscard]] std::optional<db::Recordset> personRows(const QString& table);
    [[nodiscard]] QVariant basicValue(const QString& fieldName) const;
    [[nodiscard]] const TypeField* typeField(const QString& setId, const QString& fieldName) const;
    // A value written as its code's description or in the date format of its field type.
    [[nodiscard]] QString formatted(const QVariant& value, const TypeField* entry) const;
    [[nodiscard]] QString codeDescription(const QString& codeSet, const QString& code, bool unit) const;

    db::Connection& m_connection;
    const SummarySide& m_side;
    QString m_personId;
    QDate m_today;
    db::Recordset m_basic;
    QHash<QString, TypeField> m_typeFields; // by "SETID.FIELDNAME" in capitals
};

} // namespace zcps::sheets
