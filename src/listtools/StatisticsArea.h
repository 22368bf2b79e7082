#pragma once

namespace zcps::listtools {

// The cells of a statistics table that the counts fill: sheet rows and columns as the report sheet
// numbers them, from 1, both bounds inclusive.
struct StatisticsArea
{
    int rowBegin = 0;
    int rowEnd = 0;
    int colBegin = 0;
    int colEnd = 0;

    [[nodiscard]] int rows() const { return rowEnd - rowBegin + 1; }
    [[nodiscard]] int columns() const { return colEnd - colBegin + 1; }
    [[nodiscard]] bool isValid() const
    {
        return rowBegin >= 1 && colBegin >= 1 && rowEnd >= rowBegin && colEnd >= colBegin;
    }
    friend bool operator==(const StatisticsArea&, const StatisticsArea&) = default;
};

} // namespace zcps::listtools
