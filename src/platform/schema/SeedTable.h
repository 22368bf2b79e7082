#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zcps::schema {

// One seed file: tab-separated UTF-8 text, the first line naming the columns, one row a line.
// An empty cell is Null and "" the empty text; \t, \n, \r and \\ stand for themselves inside a
// cell; lines starting with # are comments. Cells are text until the builder binds them by the
// column's type (a blob cell is "base64:" followed by the bytes).
class SeedTable
{
public:
    [[nodiscard]] static SeedTable parse(const QString& text, const QString& fileName);

    [[nodiscard]] const QString& fileName() const { return m_fileName; }
    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    // Null cells are null QVariants, every other cell a QString.
    [[nodiscard]] const std::vector<QVariantList>& rows() const { return m_rows; }
    // The file line of a row, for messages.
    [[nodiscard]] int lineOf(std::size_t row) const { return m_lines.at(row); }

private:
    QString m_fileName;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_lines;
};

} // namespace zcps::schema
