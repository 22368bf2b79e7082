/*
 * Converts the cells of a data area to one text and back. Writing normalises each cell first, so
 * the separators cannot occur inside a value; reading fills a grid of the requested size and flags
 * missing values instead of failing.
 */
#include "listtools/TableDataText.h"

namespace zcps::listtools {

QString TableDataText::cellValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool number = false;
    trimmed.toDouble(&number);
    return number ? trimmed : QStringLiteral("0");
}

QString TableDataText::write(const std::vector<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList values;
        values.reserve(row.size());
        for (const QString& cell : row)
            values << cellValue(cell);
        text += values.join(QLatin1Char(',')) + QLatin1Char(';');
    }
    return text;
}

TableDataText::Values TableDataText::read(const QString& text, int rows, int columns)
{
    Values values;
    // The grid gets its full size up front, so cells without a value stay 0. Negative sizes are
    // raised to 0, as the cast would make them huge.
    values.cells.assign(std::size_t(std::max(rows, 0)),
                        std::vector<double>(std::size_t(std::max(columns, 0)), 0.0));
    const QStringList rowTexts = text.split(QLatin1Char(';'));
    for (int r = 0; r < rows; ++r) {
        // The text ends with ";", so the part after the last row is empty and is no row.
        const bool present =
            r < rowTexts.size() - 1 || (r == rowTexts.size() - 1 && !rowTexts.at(r).isEmpty());
        const QStringList parts = present ? rowTexts.at(r).split(QLatin1Char(',')) : QStringList();
        // With three columns, "1,2" clears the flag and leaves the third cell 0; surplus values
        // are ignored.
        if (parts.size() < columns)
            values.complete = false;
        for (int c = 0; c < columns && c < parts.size(); ++c)
            values.cells[std::size_t(r)][std::size_t(c)] = parts.at(c).trimmed().toDouble();
    }
    return values;
}

} // namespace zcps::listtools
