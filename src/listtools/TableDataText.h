#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zcps::listtools {

// The saved values of a data area: row by row, the row's values joined by ",", every row followed
// by ";" ("3,0,12;1,1,0;").
class TableDataText
{
public:
    // What a cell's text is saved as: the text when it is a number, else "0".
    [[nodiscard]] static QString cellValue(const QString& text);
    // Rows of cell texts, each turned into its saved value.
    [[nodiscard]] static QString write(const std::vector<QStringList>& rows);

    struct Values
    {
        std::vector<std::vector<double>> cells; // rows x columns, 0 where the text has nothing
        bool complete = true;                   // false when the text held fewer values than the area
    };
    // The values of a data area of the given size.
    [[nodiscard]] static Values read(const QString& text, int rows, int columns);
};

} // namespace zcps::listtools
