#pragma once

#include <optional>
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

namespace zcps::report {

// Alignment codes of a cell, added together (36 = centred both ways, 33 = left and middle).
namespace align {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Centre = 4;
inline constexpr int Top = 8;
inline constexpr int Bottom = 16;
inline constexpr int Middle = 32;
} // namespace align

struct CellStyle
{
    int alignment = align::Left | align::Middle;
    QString fontName;    // empty: the sheet's font
    double fontSize = 0; // points; 0: the sheet's size
    bool bold = false;
    bool wrap = true;
    bool border = false; // a thin frame on all four sides
    std::optional<QRgb> background;

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct ReportCell
{
    QString text;
    QString annotation;
    std::optional<double> number; // a number cell shows its number in place of the text
    bool zeroBlank = false;       // a number 0 shows as an empty cell
    bool fixed = false;           // template text that loaded values must not replace
    QRgb textColour = qRgb(0, 0, 0);
    CellStyle style;

    // What the cell shows.
    [[nodiscard]] QString shownText() const;
};

// A merged block, in sheet indices (first and last column and row, inclusive).
struct Merge
{
    int column = 1;
    int row = 1;
    int lastColumn = 1;
    int lastRow = 1;

    [[nodiscard]] bool contains(int col, int r) const
    {
        return col >= column && col <= lastColumn && r >= row && r <= lastRow;
    }
    friend bool operator==(const Merge&, const Merge&) = default;
};

struct PageSetup
{
    bool landscape = false;
    double marginLeft = 15; // millimetres
    double marginTop = 15;
    double marginRight = 15;
    double marginBottom = 15;
    bool fitToWidth = true;
    bool centreHorizontally = true;

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// One sheet of a workbook. Row 0 and column 0 are the labels: data cells run from 1 to the last
// index, and the counts are the last index + 1.
class ReportSheet
{
public:
    static constexpr double kDefaultRowHeight = 18;   // points
    static constexpr double kDefaultColumnWidth = 64; // points

    QString name;
    QString fontName = QStringLiteral("Noto Sans CJK SC");
    double fontSize = 10.5;
    PageSetup page;
    bool showRowLabels = true;
    bool showColumnLabels = true;
    bool showHorizontalScroll = true;
    bool showVerticalScroll = true;

    ReportSheet() = default;
    ReportSheet(QString sheetName, int lastColumn, int lastRow);

    [[nodiscard]] int rowCount() const { return int(m_rows.size()) + 1; }
    [[nodiscard]] int columnCount() const { return m_lastColumn + 1; }
    [[nodiscard]] bool isCell(int col, int row) const
    {
        return col >= 1 && col <= m_lastColumn && row >= 1 && row <= int(m_rows.size());
    }
    // nullptr outside the cells.
    [[nodiscard]] const ReportCell* cell(int col, int row) const;
    [[nodiscard]] ReportCell* cell(int col, int row);

    void setSize(int lastColumn, int lastRow);
    // Rows inserted before `row`; row = rowCount() appends. Heights and merges move with them.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);

    [[nodiscard]] double rowHeight(int row) const;
    [[nodiscard]] double columnWidth(int col) const;
    void setRowHeight(int row, double points);
    void setColumnWidth(int col, double points);

    [[nodiscard]] const std::vector<Merge>& merges() const { return m_merges; }
    // Ignored when the block leaves the cells; blocks it overlaps are dropped.
    void merge(const Merge& block);
    // The block a cell belongs to, if any.
    [[nodiscard]] const Merge* mergeAt(int col, int row) const;

private:
    struct Row
    {
        double height = kDefaultRowHeight;
        std::vector<ReportCell> cells; // columns 1 .. last
    };
    int m_lastColumn = 0;
    std::vector<Row> m_rows; // rows 1 .. last
    std::vector<double> m_columnWidths;
    std::vector<Merge> m_merges;
};

} // namespace zcps::report
