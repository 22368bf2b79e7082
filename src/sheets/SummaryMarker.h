#pragma once

#include <QString>
#include <QStringList>

namespace zcps::sheets {

// Which template marker a summary-table cell holds. The cell text is Word's, blanks trimmed, with
// the end-of-cell pair (CR, code 7) still at its end: every length and position counts that pair.
class SummaryMarker
{
public:
    enum class Kind
    {
        None,
        Date,             // "<@…"
        DateAndText,      // "<!field.field??"
        CertificateDigit, // "@!n"
        WorkRecord,       // "<$A002??"
        TeachingPeriod,   // "<^…", title side
        Tick,             // "<#set.field.value#>", longer than 16 with the end-of-cell pair
        RowField,         // an opening pair, set.field.row, the closing pair; longer than 16
        Field,            // "<#set.field#>"
    };

    // The markers are tried in the order of the side's table; the first that holds decides.
    [[nodiscard]] static SummaryMarker classify(const QString& cellText, bool titleSide);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // Row field markers: the set whose table the marker's pair names ("A004").
    [[nodiscard]] const QString& rowSet() const { return m_rowSet; }

    // The text between the two opening characters and the last four (closing pair and end-of-cell
    // pair), split at every "."; empty when the cell is too short to hold a body.
    [[nodiscard]] static QStringList parts(const QString& cellText);
    // Certificate digit marker: the text after "@!" without the end-of-cell pair.
    [[nodiscard]] static QString position(const QString& cellText);

private:
    SummaryMarker(Kind kind, QString rowSet) : m_kind(kind), m_rowSet(std::move(rowSet)) {}

    Kind m_kind;
    QString m_rowSet;
};

} // namespace zcps::sheets
