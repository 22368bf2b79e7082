#pragma once

#include "report/ReportSheet.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <vector>

class QPainter;

namespace zcps::report {

// Lays a sheet out at a scale and paints a block of its cells: the screen view and the printer
// draw through the same code, so a sheet prints as it shows.
class SheetPainter
{
public:
    // unitsPerPoint: device units per typographic point (pixels at the screen's resolution, dots on paper).
    SheetPainter(const ReportSheet& sheet, double unitsPerPoint);

    [[nodiscard]] const ReportSheet& sheet() const { return m_sheet; }
    [[nodiscard]] double unitsPerPoint() const { return m_scale; }
    // Offsets from the top left of cell (1, 1); index last + 1 gives the whole width or height.
    [[nodiscard]] double columnLeft(int col) const;
    [[nodiscard]] double rowTop(int row) const;
    [[nodiscard]] double width() const { return columnLeft(m_sheet.columnCount()); }
    [[nodiscard]] double height() const { return rowTop(m_sheet.rowCount()); }
    // The cell under an offset; 0 before the first, the last + 1 past the end.
    [[nodiscard]] int columnAt(double x) const;
    [[nodiscard]] int rowAt(double y) const;

    // Paints rows first..last and columns first..last with the top left of cell (1, 1) at origin.
    // Merged blocks that reach into the range are painted whole; gridLines draws the light lines
    // a screen shows between cells.
    void paint(QPainter& painter, QPointF origin, int firstColumn, int lastColumn, int firstRow, int lastRow,
               bool gridLines) const;

    // The height (device units) the cell's text takes when painted into a cell of the given width.
    [[nodiscard]] double textHeight(const ReportCell& cell, double width) const;

private:
    void paintCell(QPainter& painter, const QRectF& rect, const ReportCell& cell) const;
    [[nodiscard]] static QString shownLines(const ReportCell& cell);
    [[nodiscard]] QFont fontOf(const CellStyle& style) const;
    [[nodiscard]] static int wrapFlag(const CellStyle& style, const QString& text, const QFont& font,
                                      double width);

    const ReportSheet& m_sheet;
    double m_scale;
    std::vector<double> m_columnLeft; // index col - 1, size last + 1
    std::vector<double> m_rowTop;
};

} // namespace zcps::report
