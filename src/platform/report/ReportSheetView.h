#pragma once

#include "report/ReportWorkbook.h"

#include <memory>
#include <QAbstractScrollArea>

class QTabBar;

namespace zcps::report {

class SheetPainter;

// Shows the current sheet of its workbook, read-only, with merges and styles, the label row and
// column, scroll bars and sheet tabs as the sheet's view flags say. Changing the workbook does not
// repaint: the owner calls refresh() once its changes are done, so a fill of many rows paints once.
class ReportSheetView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ReportSheetView(QWidget* parent = nullptr);
    ~ReportSheetView() override;

    [[nodiscard]] ReportWorkbook& workbook() { return m_workbook; }
    [[nodiscard]] const ReportWorkbook& workbook() const { return m_workbook; }

    // Lays the sheet out again and repaints.
    void refresh();
    // Scrolls the current cell into view.
    void showCurrentCell();

    // The cell at a point of the viewport; (0, 0) outside the cells. A merged block answers with
    // its top left cell.
    [[nodiscard]] QPoint cellAt(QPoint viewportPoint) const;

Q_SIGNALS:
    void cellPressed(int col, int row, int button);
    void cellDoubleClicked(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layOut();
    [[nodiscard]] int rowLabelWidth() const;
    [[nodiscard]] int columnLabelHeight() const;
    void syncTabs();

    ReportWorkbook m_workbook;
    std::unique_ptr<SheetPainter> m_painter;
    quint64 m_laidOut = ~quint64(0);
    QTabBar* m_tabs = nullptr;
};

} // namespace zcps::report
