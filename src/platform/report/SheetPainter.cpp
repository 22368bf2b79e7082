/*
 * Turns a sheet into positions and drawing on a device. The constructor adds up column widths and
 * row heights at one scale into two tables of offsets, from which hit tests and painting work.
 * paint() walks a block of cells, then the merged blocks, and hands each to paintCell().
 * textHeight() shares its font and wrapping rules with paintCell(), so rows can be sized to their
 * text. The tables are filled once, so a sheet whose sizes change needs a new painter.
 */
#include "report/SheetPainter.h"

#include <algorithm>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace zcps::report {

SheetPainter::SheetPainter(const ReportSheet& sheet, double unitsPerPoint)
    : m_sheet(sheet), m_scale(unitsPerPoint)
{
    // columnCount() is one past the last column, so the final entry is the whole width: columns of
    // 10 and 20 at scale 1 give 0, 10, 30.
    m_columnLeft.reserve(std::size_t(sheet.columnCount()));
    double x = 0;
    for (int c = 1; c <= sheet.columnCount(); ++c) {
        m_columnLeft.push_back(x);
        x += sheet.columnWidth(c) * m_scale;
    }
    m_rowTop.reserve(std::size_t(sheet.rowCount()));
    double y = 0;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        m_rowTop.push_back(y);
        y += sheet.rowHeight(r) * m_scale;
    }
}

double SheetPainter::columnLeft(int col) const
{
    return m_columnLeft[std::size_t(std::clamp(col, 1, int(m_columnLeft.size())) - 1)];
}

double SheetPainter::rowTop(int row) const
{
    return m_rowTop[std::size_t(std::clamp(row, 1, int(m_rowTop.size())) - 1)];
}

int SheetPainter::columnAt(double x) const
{
    if (x < 0)
        return 0;
    // The number of left edges at or before x is the column itself: with edges 0, 10, 30, x = 10
    // gives 2 and x = 30 gives 3, one past the end.
    return int(std::upper_bound(m_columnLeft.begin(), m_columnLeft.end(), x) - m_columnLeft.begin());
}

int SheetPainter::rowAt(double y) const
{
    if (y < 0)
        return 0;
    return int(std::upper_bound(m_rowTop.begin(), m_rowTop.end(), y) - m_rowTop.begin());
}

void SheetPainter::paint(QPainter& painter, QPointF origin, int firstColumn, int lastColumn, int firstRow,
                         int lastRow, bool gridLines) const
{
    firstColumn = std::max(firstColumn, 1);
    firstRow = std::max(firstRow, 1);
    lastColumn = std::min(lastColumn, m_sheet.columnCount() - 1);
    lastRow = std::min(lastRow, m_sheet.rowCount() - 1);
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;
    auto rectOf = [&](int c1, int r1, int c2, int r2) {
        return QRectF(origin.x() + columnLeft(c1), origin.y() + rowTop(r1),
                      columnLeft(c2 + 1) - columnLeft(c1), rowTop(r2 + 1) - rowTop(r1));
    };
    const QPen gridPen(QColor(0xd8, 0xd8, 0xd8), 0);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // Cells of a merged block wait for the second loop, which paints the block once from
            // its top left cell.
            if (m_sheet.mergeAt(c, r))
                continue;
            const QRectF rect = rectOf(c, r, c, r);
            if (gridLines) {
                painter.setPen(gridPen);
                painter.drawRect(rect);
            }
            paintCell(painter, rect, *m_sheet.cell(c, r));
        }
    }
    for (const Merge& m : m_sheet.merges()) {
        if (m.lastColumn < firstColumn || m.column > lastColumn || m.lastRow < firstRow || m.row > lastRow)
            continue;
        const QRectF rect = rectOf(m.column, m.row, m.lastColumn, m.lastRow);
        if (gridLines) {
            painter.setPen(gridPen);
            painter.drawRect(rect);
        }
        paintCell(painter, rect, *m_sheet.cell(m.column, m.row));
    }
}

QString SheetPainter::shownLines(const ReportCell& cell)
{
    QString text = cell.shownText();
    // CR LF goes first; replacing a lone CR before it would turn each pair into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QFont SheetPainter::fontOf(const CellStyle& style) const
{
    QFont font(style.fontName.isEmpty() ? m_sheet.fontName : style.fontName);
    // A pixel size ties the text to the sheet's scale: 12 points at 300 dots per inch are 12 * 300
    // / 72 = 50 units. Qt needs it above 0, hence the floor of 1.
    font.setPixelSize(
        std::max(1, qRound((style.fontSize > 0 ? style.fontSize : m_sheet.fontSize) * m_scale)));
    font.setBold(style.bold);
    return font;
}

int SheetPainter::wrapFlag(const CellStyle& style, const QString& text, const QFont& font, double width)
{
    if (!style.wrap)
        return 0;
    // Lines break between words and between Chinese characters; a Latin word or number wider than
    // the cell breaks where it must rather than run out of the cell.
    static const QRegularExpression words(QStringLiteral("[^\\s\\x{2E80}-\\x{FFFF}]+"));
    const QFontMetricsF metrics(font);
    for (auto it = words.globalMatch(text); it.hasNext();) {
        // One run that is too wide switches the whole text to breaking anywhere, shorter words
        // included.
        if (metrics.horizontalAdvance(it.next().captured()) > width)
            return Qt::TextWrapAnywhere;
    }
    return Qt::TextWordWrap;
}

double SheetPainter::textHeight(const ReportCell& cell, double width) const
{
    const QString text = shownLines(cell);
    if (text.isEmpty())
        return 0;
    const QFont font = fontOf(cell.style);
    // The 4 points are the two side pads of paintCell(); change both together, or lines are
    // measured at another width than they are drawn.
    const double inner = std::max(1.0, width - 4 * m_scale);
    const QRectF needed = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, inner, 1e6), Qt::AlignLeft | Qt::AlignTop | wrapFlag(cell.style, text, font, inner),
        text);
    return needed.height();
}

void SheetPainter::paintCell(QPainter& painter, const QRectF& rect, const ReportCell& cell) const
{
    const CellStyle& style = cell.style;
    if (style.background)
        painter.fillRect(rect, QColor(*style.background));
    if (style.border) {
        painter.setPen(QPen(Qt::black, std::max(1.0, 0.75 * m_scale)));
        painter.drawRect(rect);
    }
    const QString text = shownLines(cell);
    if (text.isEmpty())
        return;
    const QFont font = fontOf(style);
    painter.setFont(font);
    painter.setPen(QColor(cell.textColour));

    const double pad = 2 * m_scale;
    const QRectF inner = rect.adjusted(pad, 0, -pad, 0);
    int flags = 0;
    const int a = style.alignment;
    // Centre is tested before right, and with neither the text goes left; vertically, neither top
    // nor bottom means centred.
    flags |= a & align::Centre ? Qt::AlignHCenter : a & align::Right ? Qt::AlignRight : Qt::AlignLeft;
    flags |= a & align::Top ? Qt::AlignTop : a & align::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    flags |= wrapFlag(style, text, font, inner.width());
    // The clip keeps long text out of neighbouring cells; without the restore it would stay on and
    // cut off the next cell.
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(inner, flags, text);
    painter.restore();
}

} // namespace zcps::report
