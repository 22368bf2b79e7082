/*
 * Drives a shown ReportSheetView through Qt's test events and checks what it signals and when it
 * paints. Both tests fill the workbook the view owns, then show the view and wait for exposure,
 * since clicks and paint events need a window on screen. Cells are given as column, then row, in
 * the signals as in cellAt().
 */
#include "report/ReportSheetView.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace zcps::report;

namespace {

// Installed as an event filter, it sees the events before the viewport does. Returning false lets
// them through, so counting does not stop the painting.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(ReportSheetView, reports_pressed_and_double_clicked_cells_merged_blocks_by_their_top_left)
{
    ReportSheetView view;
    ReportWorkbook& book = view.workbook();
    book.setSheets({ReportSheet(QStringLiteral("表"), 4, 6)});
    book.sheet(0)->merge({2, 2, 3, 3});
    view.resize(600, 400);
    view.refresh();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QSignalSpy pressed(&view, &ReportSheetView::cellPressed);
    QSignalSpy doubled(&view, &ReportSheetView::cellDoubleClicked);
    // The far corner of the merged block lies in cell (3, 3) and still answers (2, 2).
    QPoint inMerge;
    QPoint inPlain;
    // Every second pixel is tried. inMerge ends on the hit with the largest x + y, the far corner
    // of the block, while inPlain keeps its first hit, moved 2 pixels inwards off the cell's edge.
    for (int y = 0; y < 300; y += 2) {
        for (int x = 0; x < 500; x += 2) {
            const QPoint cell = view.cellAt({x, y});
            if (cell == QPoint(2, 2) && x + y > inMerge.x() + inMerge.y())
                inMerge = {x, y};
            if (inPlain.isNull() && cell == QPoint(4, 5))
                inPlain = {x + 2, y + 2};
        }
    }
    ASSERT_FALSE(inMerge.isNull());
    ASSERT_FALSE(inPlain.isNull());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, inMerge);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, inPlain);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inPlain);
    // At least two, because the double click can add presses of its own.
    ASSERT_GE(pressed.size(), 2);
    EXPECT_EQ(pressed.at(0), (QVariantList{2, 2, int(Qt::LeftButton)}));
    EXPECT_EQ(pressed.at(1), (QVariantList{4, 5, int(Qt::RightButton)}));
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled.at(0), (QVariantList{4, 5}));
    EXPECT_EQ(book.currentColumn(), 4);
    EXPECT_EQ(book.currentRow(), 5);
}

TEST(ReportSheetView, appending_rows_paints_nothing_until_refresh)
{
    ReportSheetView view;
    view.workbook().setSheets({ReportSheet(QStringLiteral("表"), 5, 1)});
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Paints still due from showing the window are used up here, before counting starts.
    QApplication::processEvents();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    ReportWorkbook& book = view.workbook();
    for (int i = 0; i < 300; ++i) {
        book.insertRows(book.rowCount(0), 1, 0);
        book.setText(1, book.rowCount(0) - 1, 0, QString::number(i));
        // Running the event loop in each pass gives a scheduled repaint its chance to be counted.
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    view.refresh();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}
