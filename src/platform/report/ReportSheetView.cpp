/*
 * Draws the current sheet into a scrolling viewport with fixed label strips and a tab bar, and
 * turns mouse points back into cells. layOut() builds a SheetPainter for the sheet and sets
 * margins, tabs and scroll ranges; painting, hit testing and scrolling then share that painter's
 * positions. layOut() returns early while the workbook's revision is unchanged. refresh() forces
 * it, which matters after cell edits, because they leave the revision alone.
 */
#include "report/ReportSheetView.h"

#include "report/SheetPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>

namespace zcps::report {

ReportSheetView::ReportSheetView(QWidget* parent) : QAbstractScrollArea(parent), m_tabs(new QTabBar(this))
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    // The check skips -1, which the tab bar reports when it has no tabs, and the sheet that is
    // already current.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_workbook.currentSheet()) {
            m_workbook.setCurrentSheet(index);
            refresh();
        }
    });
    refresh();
}

// Defined here, where SheetPainter is a complete type, as the unique_ptr needs in order to delete
// it.
ReportSheetView::~ReportSheetView() = default;

void ReportSheetView::refresh()
{
    // A value the revision counter does not reach in practice, so layOut() cannot take its early
    // return.
    m_laidOut = ~quint64(0);
    layOut();
    viewport()->update();
}

int ReportSheetView::rowLabelWidth() const
{
    const ReportSheet* s = m_workbook.sheet(m_workbook.currentSheet());
    // rowCount() is one past the last row, so it has at least as many digits as the longest row
    // number.
    return s && s->showRowLabels ? fontMetrics().horizontalAdvance(QString::number(s->rowCount())) + 12 : 0;
}

int ReportSheetView::columnLabelHeight() const
{
    const ReportSheet* s = m_workbook.sheet(m_workbook.currentSheet());
    return s && s->showColumnLabels ? fontMetrics().height() + 6 : 0;
}

void ReportSheetView::syncTabs()
{
    // Without the blocker, adding, removing or selecting tabs would emit currentChanged, which
    // could switch the workbook's sheet and start another layout from inside layOut().
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > m_workbook.sheetCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < m_workbook.sheetCount(); ++i) {
        const QString name =
            m_workbook.sheetName(i).isEmpty() ? QStringLiteral("%1").arg(i + 1) : m_workbook.sheetName(i);
        if (i < m_tabs->count())
            m_tabs->setTabText(i, name);
        else
            m_tabs->addTab(name);
    }
    m_tabs->setCurrentIndex(m_workbook.currentSheet());
    m_tabs->setVisible(m_workbook.sheetTabsShown());
}

void ReportSheetView::layOut()
{
    if (m_laidOut == m_workbook.revision() && m_painter)
        return;
    m_laidOut = m_workbook.revision();
    // Dereferenced without a null check: the workbook keeps at least one sheet and a current index
    // in range.
    const ReportSheet& sheet = *m_workbook.sheet(m_workbook.currentSheet());
    // The factor is pixels per point: at 96 dpi it is 1.33, so a default row of 18 points takes 24
    // pixels.
    m_painter = std::make_unique<SheetPainter>(sheet, logicalDpiY() / 72.0);
    syncTabs();

    const int tabHeight = m_tabs->isVisible() ? m_tabs->sizeHint().height() : 0;
    // Margins and bar policies are set before the viewport's size is read, since both change the
    // room left for it.
    setViewportMargins(0, 0, 0, tabHeight);
    setHorizontalScrollBarPolicy(sheet.showHorizontalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(sheet.showVerticalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QRect frame = contentsRect();
    m_tabs->setGeometry(frame.left(),
                        frame.bottom() - tabHeight + 1 -
                            (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0),
                        std::min(frame.width(), m_tabs->sizeHint().width()), tabHeight);

    const QSize area = viewport()->size();
    const int contentWidth = int(m_painter->width()) + rowLabelWidth();
    const int contentHeight = int(m_painter->height()) + columnLabelHeight();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(20);
}

void ReportSheetView::showCurrentCell()
{
    layOut();
    const int col = m_workbook.currentColumn();
    const int row = m_workbook.currentRow();
    const int x = int(m_painter->columnLeft(col));
    const int y = int(m_painter->rowTop(row));
    const QSize area = viewport()->size() - QSize(rowLabelWidth(), columnLabelHeight());
    // Scrolls when the cell's top left corner is out of view, and then brings that corner to the
    // left edge as far as the bar's range allows; the rows below work alike.
    if (x < horizontalScrollBar()->value() || x > horizontalScrollBar()->value() + area.width())
        horizontalScrollBar()->setValue(x);
    if (y < verticalScrollBar()->value() || y > verticalScrollBar()->value() + area.height())
        verticalScrollBar()->setValue(y);
    viewport()->update();
}

QPoint ReportSheetView::cellAt(QPoint p) const
{
    if (!m_painter)
        return {};
    // With labels 40 wide and the bar at 100, a point at 50 lies 110 into the sheet.
    const double x = p.x() - rowLabelWidth() + horizontalScrollBar()->value();
    const double y = p.y() - columnLabelHeight() + verticalScrollBar()->value();
    const ReportSheet& sheet = m_painter->sheet();
    const int col = m_painter->columnAt(x);
    const int row = m_painter->rowAt(y);
    // Points on the label strips need their own test: at 30 in the same example the sum gives 90,
    // a position hidden behind the strip.
    if (p.x() < rowLabelWidth() || p.y() < columnLabelHeight() || !sheet.isCell(col, row))
        return {};
    if (const Merge* m = sheet.mergeAt(col, row))
        return {m->column, m->row};
    return {col, row};
}

void ReportSheetView::paintEvent(QPaintEvent*)
{
    layOut();
    QPainter painter(viewport());
    const int labelW = rowLabelWidth();
    const int labelH = columnLabelHeight();
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const QSize area = viewport()->size();
    const SheetPainter& sp = *m_painter;
    const ReportSheet& sheet = sp.sheet();

    const int firstCol = std::max(1, sp.columnAt(dx));
    // Measured over the full width, labels included, so it can run past the visible part; the clip
    // cuts off the excess.
    const int lastCol = sp.columnAt(dx + area.width());
    const int firstRow = std::max(1, sp.rowAt(dy));
    const int lastRow = sp.rowAt(dy + area.height());
    const QPointF origin(labelW - dx, labelH - dy);

    painter.save();
    painter.setClipRect(QRect(labelW, labelH, area.width() - labelW, area.height() - labelH));
    sp.paint(painter, origin, firstCol, lastCol, firstRow, lastRow, true);
    const int cc = m_workbook.currentColumn();
    const int cr = m_workbook.currentRow();
    if (sheet.isCell(cc, cr)) {
        const Merge* m = sheet.mergeAt(cc, cr);
        const Merge block = m ? *m : Merge{cc, cr, cc, cr};
        const QRectF rect(origin.x() + sp.columnLeft(block.column), origin.y() + sp.rowTop(block.row),
                          sp.columnLeft(block.lastColumn + 1) - sp.columnLeft(block.column),
                          sp.rowTop(block.lastRow + 1) - sp.rowTop(block.row));
        painter.setPen(QPen(palette().highlight().color(), 2));
        // The pen is 2 wide and centred on the line, so the inset of 1 keeps the frame inside the
        // cell.
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter.restore();

    const QColor labelBack = palette().button().color();
    painter.setFont(font());
    if (labelH > 0) {
        painter.fillRect(QRect(0, 0, area.width(), labelH), labelBack);
        for (int c = firstCol; c <= std::min(lastCol, sheet.columnCount() - 1); ++c) {
            const QRectF rect(origin.x() + sp.columnLeft(c), 0, sp.columnLeft(c + 1) - sp.columnLeft(c),
                              labelH);
            if (rect.right() < labelW)
                continue;
            painter.setPen(palette().mid().color());
            painter.drawRect(rect);
            QString name;
            // The letters count from 1 to 26 with no zero, hence n - 1: 26 gives Z, while 28 gives
            // B and then, with n = 27 / 26 = 1, an A in front: AB.
            for (int n = c; n > 0; n = (n - 1) / 26)
                name.prepend(QChar(u'A' + (n - 1) % 26));
            painter.setPen(palette().buttonText().color());
            painter.drawText(rect, Qt::AlignCenter, name);
        }
    }
    if (labelW > 0) {
        painter.fillRect(QRect(0, labelH, labelW, area.height() - labelH), labelBack);
        for (int r = firstRow; r <= std::min(lastRow, sheet.rowCount() - 1); ++r) {
            const QRectF rect(0, origin.y() + sp.rowTop(r), labelW, sp.rowTop(r + 1) - sp.rowTop(r));
            if (rect.bottom() < labelH)
                continue;
            painter.setPen(palette().mid().color());
            painter.drawRect(rect);
            painter.setPen(palette().buttonText().color());
            painter.drawText(rect, Qt::AlignCenter, QString::number(r));
        }
    }
    // Drawn last, to cover the labels of partly scrolled columns and rows that run into the
    // corner.
    if (labelW > 0 && labelH > 0)
        painter.fillRect(QRect(0, 0, labelW, labelH), labelBack);
}

void ReportSheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size leaves the revision unchanged, yet the scroll ranges and the tab position depend
    // on it.
    refresh();
}

void ReportSheetView::mousePressEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell.isNull())
        return;
    // Set before the signal, so that handlers find the pressed cell current. The move needs no new
    // layout, just a repaint of the frame.
    m_workbook.goToCell(cell.x(), cell.y());
    viewport()->update();
    Q_EMIT cellPressed(cell.x(), cell.y(), int(event->button()));
}

void ReportSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press that starts a double click has already made the cell current.
    const QPoint cell = cellAt(event->position().toPoint());
    if (!cell.isNull())
        Q_EMIT cellDoubleClicked(cell.x(), cell.y());
}

void ReportSheetView::scrollContentsBy(int, int)
{
    // The labels stay put while the cells move, so the viewport is redrawn rather than its pixels
    // shifted.
    viewport()->update();
}

} // namespace zcps::report
