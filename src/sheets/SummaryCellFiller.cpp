/*
 * Turns the marker text of one summary table cell into the text and font size that belong there.
 * The constructor reads the person's basic row and the person type's field list once, and fill()
 * then classifies each cell and hands it to the method for its marker kind. Single values come
 * from the basic row through basicValue(), while repeated sets are queried anew through
 * personRows(). Field values mostly pass through formatted(), which uses the field list to choose
 * between code description, date and plain text. A result without text differs from one with an
 * empty text, which blanks the cell.
 */
#include "sheets/SummaryCellFiller.h"

#include "db/DbError.h"
#include "sheets/SummaryMarker.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zcps::sheets {

namespace {

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Word's cell text is trimmed of blanks only, never of tabs or line breaks.
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Accepts a date, a date with time, or text whose first ten characters form an ISO date:
// "2019-07-01 08:30:00" gives 2019-07-01, while "2019.07" gives nothing and is later written as it
// stands.
std::optional<QDate> dateOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QDate date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A stored date in the summary table's own formats; text that is no date is written as it stands.
QString dateText(const QVariant& value, const QString& format)
{
    if (const auto date = dateOf(value))
        return date->toString(format);
    return trimSpaces(textOf(value));
}

QString yearMonth(const QVariant& value)
{
    return dateText(value, QStringLiteral("yyyy.MM"));
}

// A column the table lacks reads as null, so a marker naming it ends up as empty text.
QVariant rowValue(const db::Recordset& rows, const QString& fieldName)
{
    return rows.hasField(fieldName) ? rows.value(fieldName) : QVariant();
}

// A query that failed counts as zero rows, which lets the row loops below run without a check of
// their own.
int rowCount(const std::optional<db::Recordset>& rows)
{
    return rows ? rows->recordCount() : 0;
}

// Both parts are upper-cased for storing and for lookup, so "a004" with "c0401" finds the entry
// "A004.C0401".
QString key(const QString& setId, const QString& fieldName)
{
    return setId.toUpper() + QLatin1Char('.') + fieldName.toUpper();
}

SummaryCellFill written(const QString& text, double size = SummaryCellFiller::kSize)
{
    return {text, size};
}

// Carries a size but no text, unlike written({}), which carries an empty text.
SummaryCellFill fontOnly(double size = SummaryCellFiller::kSize)
{
    return {std::nullopt, size};
}

} // namespace

SummaryCellFiller::SummaryCellFiller(db::Connection& connection, const SummarySide& side, QString personId,
                                     QDate today)
    : m_connection(connection), m_side(side), m_personId(std::move(personId)), m_today(today)
{
    // A person without a readable basic row or type field list still gets the export: the markers
    // that read them write empty texts.
    try {
        // The recordset stays open as a member because basicValue() reads from it for later cells.
        // The person id is bound as a parameter; the table name has to be part of the statement.
        m_basic.open(m_connection,
                     QStringLiteral("SELECT * FROM ") + side.setTable(QStringLiteral("A001")) +
                         QStringLiteral(" WHERE A0100 = ? ORDER BY RID"),
                     db::Recordset::Lock::ReadOnly, {m_personId});
    } catch (const db::DbError&) {
    }
    try {
        // The inner join drops fields that are missing from either table. Such fields have no
        // entry later and are handled as unknown.
        QSqlQuery list = m_connection.query(
            QStringLiteral("SELECT b.SetID, b.FieldName, s.FieldType, b.CodeID FROM sr_BuiltItem b"
                           " INNER JOIN sr_SourceItem s ON b.SetID = s.SetID AND b.FieldName = s.FieldName"
                           " WHERE b.TypeID = ?"),
            {side.personType});
        while (list.next()) {
            TypeField entry{list.value(0).toString().trimmed(), list.value(1).toString().trimmed(),
                            list.value(2).toString().trimmed(), list.value(3).toString().trimmed()};
            m_typeFields.insert(key(entry.setId, entry.fieldName), entry);
        }
    } catch (const db::DbError&) {
        m_typeFields.clear();
    }
}

SummaryCellFill SummaryCellFiller::fill(const QString& cellText)
{
    const QString text = trimSpaces(cellText);
    const SummaryMarker marker = SummaryMarker::classify(text, m_side.isTitle());
    // Failed row queries do not arrive here, since personRows() turns them into "no rows". Errors
    // from elsewhere, such as a code lookup, do.
    try {
        switch (marker.kind()) {
        case SummaryMarker::Kind::None:
            return {};
        case SummaryMarker::Kind::Date:
            return date();
        case SummaryMarker::Kind::DateAndText:
            return dateAndText(text);
        case SummaryMarker::Kind::CertificateDigit:
            return certificateDigit(text);
        case SummaryMarker::Kind::WorkRecord:
            return workRecord(text);
        case SummaryMarker::Kind::TeachingPeriod:
            return teachingPeriod();
        case SummaryMarker::Kind::Tick:
            return tick(text);
        case SummaryMarker::Kind::RowField:
            return rowField(text, marker.rowSet());
        case SummaryMarker::Kind::Field:
            return field(text);
        }
    } catch (const db::DbError&) {
        // A marker that cannot be filled leaves its cell as it is; the walk goes on.
    }
    return {};
}

// Uses the day given at construction, so all cells filled by one object carry the same date, even
// past midnight.
SummaryCellFill SummaryCellFiller::date() const
{
    return written(m_today.toString(QStringLiteral("yyyy.MM.dd")));
}

// Both parts name fields of the basic row. The slash appears when both have text: "2015.07" and
// "X" give "2015.07/X", and either one alone is written without it.
SummaryCellFill SummaryCellFiller::dateAndText(const QString& cellText) const
{
    const QStringList parts = SummaryMarker::parts(cellText);
    if (parts.size() < 2)
        return {};
    const QString first = yearMonth(basicValue(parts[0]));
    const QString second = trimSpaces(textOf(basicValue(parts[1])));
    if (!first.isEmpty() && !second.isEmpty())
        return written(first + QLatin1Char('/') + second);
    return written(first + second);
}

// Writes one character of the number per cell, counted from 1: position 3 of "12345" gives "3". A
// position past the end blanks its cell, so a short number leaves no marker text behind.
SummaryCellFill SummaryCellFiller::certificateDigit(const QString& cellText) const
{
    const QString number = textOf(basicValue(QStringLiteral("C0121")));
    bool ok = false;
    const int position = SummaryMarker::position(cellText).toInt(&ok);
    if (number.isEmpty() || !ok || position < 1 || position > number.size())
        return written({});
    return written(number.mid(position - 1, 1));
}

SummaryCellFill SummaryCellFiller::workRecord(const QString& cellText)
{
    const QStringList parts = SummaryMarker::parts(cellText);
    if (parts.isEmpty() || !same(parts[0], "A002"))
        return {};
    QString text;
    std::optional<db::Recordset> rows = personRows(m_side.setTable(QStringLiteral("A002")));
    for (int row = 1; row <= rowCount(rows); ++row) {
        rows->setAbsolutePosition(row);
        // A row becomes start, dash, end, comma and two texts, as in "2010.09-2015.07，...".
        // Without an end date the dash is left out too.
        QString line = yearMonth(rows->value(QStringLiteral("C0201")));
        const QString end = yearMonth(rows->value(QStringLiteral("C0202")));
        if (!end.isEmpty())
            line += QLatin1Char('-') + end;
        line += QStringLiteral("，") + trimSpaces(textOf(rows->value(QStringLiteral("C0203")))) +
                trimSpaces(textOf(rows->value(QStringLiteral("C0204"))));
        // Each line ends with a break, the last one included.
        text += line + QStringLiteral("\r\n");
    }
    return written(text);
}

SummaryCellFill SummaryCellFiller::teachingPeriod()
{
    QStringList lines;
    std::optional<db::Recordset> rows = personRows(m_side.setTable(QStringLiteral("A004")));
    for (int row = 1; row <= rowCount(rows); ++row) {
        rows->setAbsolutePosition(row);
        // The dash is written even when the end is empty, so an open period reads "2018.09-". The
        // join below puts breaks between the lines but none after the last.
        lines << yearMonth(rows->value(QStringLiteral("C0401"))) + QLatin1Char('-') +
                     yearMonth(rows->value(QStringLiteral("C0402")));
    }
    return written(lines.join(QStringLiteral("\r\n")));
}

SummaryCellFill SummaryCellFiller::tick(const QString& cellText) const
{
    const QStringList parts = SummaryMarker::parts(cellText);
    if (parts.size() < 3)
        return {};
    if (parts[2].isEmpty())
        return fontOnly();
    const QVariant value = basicValue(parts[1]);
    // The second part names the field and the third the value that earns the tick. The match is
    // exact and case-sensitive after outer blanks are trimmed from the stored value; a null value
    // gives an empty cell.
    const bool equal = !value.isNull() && trimSpaces(value.toString()) == parts[2];
    return written(equal ? QStringLiteral("√") : QString());
}

SummaryCellFill SummaryCellFiller::rowField(const QString& cellText, const QString& rowSet)
{
    const QStringList parts = SummaryMarker::parts(cellText);
    if (parts.size() < 3)
        return {};
    if (parts[2].isEmpty())
        return fontOnly();
    // The table comes from the set the classifier found; the marker's first part serves just for
    // the field list lookup below.
    std::optional<db::Recordset> rows = personRows(m_side.setTable(rowSet));
    const int count = rowCount(rows);
    // No rows at all gives an empty text with size 0, while a row number beyond the rows gives an
    // empty text at the normal size: with two rows, a marker for row 3 takes the second path.
    if (count == 0)
        return written({}, 0);
    bool ok = false;
    const int row = parts[2].toInt(&ok);
    if (!ok || row < 1 || row > count)
        return written({});
    rows->setAbsolutePosition(row);

    const TypeField* entry = typeField(parts[0], parts[1]);
    // The teaching row's start field stands for its whole period.
    if (rowSet == QLatin1String("A004") && entry && entry->fieldType == QLatin1String("DATETIME6") &&
        same(parts[1], "C0401"))
        return written(yearMonth(rowValue(*rows, QStringLiteral("C0401"))) + QLatin1Char('-') +
                       yearMonth(rowValue(*rows, QStringLiteral("C0402"))));
    // Without a field list entry the raw text is written here, whereas field() does not write the
    // value of an unlisted field.
    return written(formatted(rowValue(*rows, parts[1]), entry));
}

SummaryCellFill SummaryCellFiller::field(const QString& cellText)
{
    const QStringList parts = SummaryMarker::parts(cellText);
    if (parts.size() < 2)
        return {};
    const QString& setId = parts[0];
    const QString& fieldName = parts[1];
    // These four fields get the smaller font. The size goes with the result even when the text is
    // empty or absent.
    const bool small = same(fieldName, "C0108") || same(fieldName, "C0109") || same(fieldName, "C0113") ||
                       same(fieldName, "C0114");
    const double size = small ? kSmallSize : kSize;

    // The basic set is answered from the row already loaded, without a row query. B0110 is looked
    // up as a unit code whatever the field list says about it.
    if (same(setId, "A001")) {
        if (same(fieldName, "B0110")) {
            const QString unit = trimSpaces(textOf(basicValue(fieldName)));
            return written(unit.isEmpty() ? QString() : codeDescription({}, unit, true));
        }
        const TypeField* entry = typeField(setId, fieldName);
        // An unlisted basic field gets a size and no text; an unlisted field of another set,
        // further down, gets an empty text.
        if (!entry)
            return fontOnly(size);
        return written(formatted(basicValue(fieldName), entry), size);
    }

    // Another set: one line per row. Only a set and field the dictionary lists reach the query,
    // under the dictionary's own spelling of the set id.
    const TypeField* entry = typeField(setId, fieldName);
    if (!entry)
        return written({}, size);
    QString text;
    std::optional<db::Recordset> rows = personRows(m_side.setTable(entry->setId));
    for (int row = 1; row <= rowCount(rows); ++row) {
        rows->setAbsolutePosition(row);
        // A row with an empty value still adds its line break, so line numbers match row numbers:
        // "a", empty, "b" gives "a\n\nb\n".
        text += formatted(rowValue(*rows, fieldName), entry) + QLatin1Char('\n');
    }
    return written(text, size);
}

std::optional<db::Recordset> SummaryCellFiller::personRows(const QString& table)
{
    // Set tables are a set id followed by a person type ("A004A002"); nothing else enters the statement.
    static const QRegularExpression setTable(QStringLiteral("^[A-Za-z][0-9]{3}[A-Za-z][0-9]{3}$"));
    // A table name cannot be bound as a parameter, so its shape is checked before it joins the
    // statement. "A004A002" passes; a bare "A004" does not and counts as no rows.
    if (!setTable.match(table).hasMatch())
        return std::nullopt;
    try {
        return db::Recordset(m_connection,
                             QStringLiteral("SELECT * FROM ") + table +
                                 QStringLiteral(" WHERE A0100 = ? ORDER BY RID"),
                             db::Recordset::Lock::ReadOnly, {m_personId});
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

// Returns a null value when the basic row could not be read, does not exist or lacks the column;
// callers turn that into empty text.
QVariant SummaryCellFiller::basicValue(const QString& fieldName) const
{
    if (!m_basic.isOpen() || m_basic.eof() || !m_basic.hasField(fieldName))
        return {};
    return m_basic.value(fieldName);
}

// The result points into the table the constructor filled and is null for an unlisted field, so
// callers must check it before use.
const SummaryCellFiller::TypeField* SummaryCellFiller::typeField(const QString& setId,
                                                                 const QString& fieldName) const
{
    const auto it = m_typeFields.constFind(key(setId, fieldName));
    return it == m_typeFields.cend() ? nullptr : &it.value();
}

QString SummaryCellFiller::formatted(const QVariant& value, const TypeField* entry) const
{
    const QString text = textOf(value);
    if (text.trimmed().isEmpty())
        return {};
    // A code set takes precedence over the field type, so a coded field is never formatted as a
    // date. "UN" selects the side's unit table, where the code set is not part of the query and
    // stays empty.
    if (entry && !entry->codeId.isEmpty()) {
        const bool unit = same(entry->codeId, "UN");
        return codeDescription(unit ? QString() : entry->codeId, trimSpaces(text), unit);
    }
    if (entry && entry->fieldType == QLatin1String("DATETIME"))
        return dateText(value, QStringLiteral("yyyy.MM.dd"));
    if (entry && entry->fieldType == QLatin1String("DATETIME6"))
        return yearMonth(value);
    // The test above trims just to detect blank text; a plain value keeps its outer blanks.
    return text;
}

QString SummaryCellFiller::codeDescription(const QString& codeSet, const QString& code, bool unit) const
{
    if (code.isEmpty())
        return {};
    // The code is bound in both queries. A null description becomes empty text, and the raw code
    // is not written in its place.
    const QVariant description =
        unit ? m_connection.scalar(QStringLiteral("SELECT Description FROM ") + m_side.unitTable +
                                       QStringLiteral(" WHERE Code = ?"),
                                   {code})
             : m_connection.scalar(
                   QStringLiteral("SELECT Description FROM sr_CodeItem WHERE CodeID = ? AND Code = ?"),
                   {codeSet, code});
    return textOf(description).trimmed();
}

} // namespace zcps::sheets
