#pragma once

#include <QStringList>

namespace zcps::grid {

enum class CellKind
{
    Text,
    Integer,
    Float,
    Combo,
    Static
};

// What a cell holds and how the user may edit it. Every kind keeps its value as text: an integer
// or float cell holds the number's text, a combo cell the text of its chosen item.
struct CellType
{
    CellKind kind = CellKind::Text;
    int maxLength = 0;      // Text: most characters, a line break counting as CR LF; 0 = no limit
    bool multiLine = false; // Text: wraps, and Ctrl+Enter in the editor starts a new line
    double minimum = 0;     // Integer, Float
    double maximum = 0;
    int decimals = 0;  // Float: digits after the point, which an accepted entry is written with
    QStringList items; // Combo

    [[nodiscard]] static CellType text(int maxLength = 0, bool multiLine = false)
    {
        CellType t;
        t.maxLength = maxLength;
        t.multiLine = multiLine;
        return t;
    }
    [[nodiscard]] static CellType integer(qint64 minimum, qint64 maximum)
    {
        CellType t;
        t.kind = CellKind::Integer;
        t.minimum = double(minimum);
        t.maximum = double(maximum);
        return t;
    }
    [[nodiscard]] static CellType number(int decimals, double minimum, double maximum)
    {
        CellType t;
        t.kind = CellKind::Float;
        t.decimals = decimals;
        t.minimum = minimum;
        t.maximum = maximum;
        return t;
    }
    [[nodiscard]] static CellType combo(const QStringList& items)
    {
        CellType t;
        t.kind = CellKind::Combo;
        t.items = items;
        return t;
    }
    [[nodiscard]] static CellType staticText()
    {
        CellType t;
        t.kind = CellKind::Static;
        return t;
    }

    bool operator==(const CellType&) const = default;
};

} // namespace zcps::grid
