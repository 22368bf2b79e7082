/*
 * Drives SpreadGrid with simulated mouse clicks and key presses and checks the texts it stores,
 * the signals it raises and the order they come in. Tests that need input put the grid in a shown,
 * active window and stop at once if the window did not become active, because key events go to
 * whatever widget has the focus. Signal handlers record into local lists and counters, which the
 * test compares after each user action and clears between steps. Grid coordinates are column first
 * and start at 1, with 0 for the headings, while Qt's models and views count row first from 0, so
 * code that crosses over has to swap and shift. Tests of plain measurements and column widths work
 * on a grid that is not shown.
 */
#include "grid/SpreadGrid.h"

#include "grid/GridUpdate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using zcps::grid::CellType;
using zcps::grid::SpreadGrid;

namespace {

// A window with a line edit before the grid, shown and active.
class GridWindow
{
public:
    // The order matters: the window is shown and activated before the grid asks for the focus,
    // since QApplication::focusWidget() is null while no window of the application is active and
    // the key helpers would have no target.
    GridWindow(int cols, int rows)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        grid = new SpreadGrid;
        layout->addWidget(before);
        layout->addWidget(grid);
        grid->setMaxCols(cols);
        grid->setMaxRows(rows);
        window.resize(500, 400);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        grid->setFocus(Qt::OtherFocusReason);
    }

    QWidget window;
    // Both pointers belong to window: adding the widgets to its layout makes them its children, so
    // they are destroyed with it and must not be deleted here.
    QLineEdit* before;
    SpreadGrid* grid;
    // Kept as a flag because gtest's ASSERT macros return from the function and cannot be used in
    // a constructor. Each test that builds a GridWindow asserts it before sending input.
    bool active = false;
};

// Turns a grid position into a model index: column 2, row 3 becomes index(2, 1). Headings, at row
// or column 0, would give an invalid index.
QModelIndex cell(const SpreadGrid& grid, int col, int row)
{
    return grid.view()->model()->index(row - 1, col - 1);
}

// visualRect() is in viewport coordinates, so the click has to go to the viewport and not to the
// view. The cell must be scrolled into sight, or the point lies outside the widget.
void click(SpreadGrid& grid, int col, int row)
{
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(cell(grid, col, row)).center());
}

// The target is looked up at the moment of the call, so the same helper reaches the grid or an
// open editor, depending on what happened before.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Keys go wherever the focus is, as a user's would: first the grid, then the editor it opens.
void type(const char* text)
{
    // The focus is fetched again for every character because the first one can open an editor; a
    // pointer taken before the loop would go on sending to the grid. Characters are single bytes,
    // so the text has to be plain ASCII.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
}

QString cellText(const SpreadGrid& grid, int col, int row)
{
    return grid.text(col, row);
}

} // namespace

TEST(SpreadGrid, raises_cell_changed_before_leave_cell_and_a_cancelled_move_keeps_the_cell)
{
    GridWindow w(3, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    QStringList events;
    // Carries the verdict from the cellChanged handler to the leaveCell handler. This works only
    // if cellChanged comes first, which is the order under test.
    bool refuseNext = false;
    QObject::connect(&grid, &SpreadGrid::cellChanged, &grid, [&](int col, int row) {
        events << QStringLiteral("changed %1,%2").arg(col).arg(row);
        // The record editors' failed check: empty the cell and hold the cursor there once.
        if (grid.text(col, row) == QStringLiteral("bad")) {
            // A text set by the program raises no cellChanged: the list expected after "bad" holds
            // a single "changed 2,1" although this line changes the cell once more.
            grid.setText(col, row, QString());
            refuseNext = true;
        }
    });
    QObject::connect(
        &grid, &SpreadGrid::leaveCell, &grid, [&](int col, int row, int newCol, int newRow, bool& cancel) {
            events << QStringLiteral("leave %1,%2>%3,%4").arg(col).arg(row).arg(newCol).arg(newRow);
            cancel = refuseNext;
            // Cleared as soon as it has been used, so one failed check refuses one move and the
            // cursor is not trapped in the cell.
            refuseNext = false;
        });
    int keyDowns = 0;
    QObject::connect(&grid, &SpreadGrid::keyDown, &grid, [&](int key, Qt::KeyboardModifiers, bool&) {
        // Counts one letter only. The "a" of "abc" reaches the grid first and also ends up in the
        // editor's text, and the grid must not report it a second time on that way.
        if (key == Qt::Key_A)
            ++keyDowns;
    });

    type("abc");
    EXPECT_TRUE(grid.isEditing());
    EXPECT_EQ(keyDowns, 1) << "the key that opens the editor is raised once";
    press(Qt::Key_Tab);
    // Tab closes the editor first, which stores the text and reports the change, and only then
    // asks to leave for the cell on the right.
    EXPECT_EQ(events, QStringList({QStringLiteral("changed 1,1"), QStringLiteral("leave 1,1>2,1")}));
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("abc"));
    EXPECT_EQ(grid.activeCol(), 2);

    events.clear();
    type("bad");
    press(Qt::Key_Down);
    EXPECT_EQ(events, QStringList({QStringLiteral("changed 2,1"), QStringLiteral("leave 2,1>2,2")}));
    EXPECT_EQ(cellText(grid, 2, 1), QString());
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), 1) << "the refused move keeps the emptied cell active";

    // The next move goes through; an edit that changes nothing raises no cellChanged.
    events.clear();
    // F2 opens the editor on the cell that was just emptied. The click elsewhere closes it with
    // the text still empty, so only the leave is reported, and refuseNext is false again by now.
    press(Qt::Key_F2);
    EXPECT_TRUE(grid.isEditing());
    click(grid, 3, 3);
    EXPECT_EQ(events, QStringList({QStringLiteral("leave 2,1>3,3")}));
    EXPECT_EQ(grid.activeCol(), 3);
    EXPECT_EQ(grid.activeRow(), 3);

    // Enter ends the edit and moves on like Tab; Escape drops the edit.
    type("x");
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(cellText(grid, 3, 3), QString());
    grid.setActiveCell(1, 2);
    type("en");
    // Return goes to the next column and not to the next row: from 1,2 the cursor arrives at 2,2.
    press(Qt::Key_Return);
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("en"));
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), 2);

    // The focus leaving for another control ends the edit without a move.
    events.clear();
    type("zz");
    QTest::mouseClick(w.before, Qt::LeftButton);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(cellText(grid, 2, 2), QStringLiteral("zz"));
    // No "leave" entry may appear here: the edit is stored, but the active cell stays 2,2 while
    // the focus is elsewhere.
    EXPECT_EQ(events, QStringList({QStringLiteral("changed 2,2")}));
}

TEST(SpreadGrid, enter_and_tab_in_the_last_cell_move_on_to_the_next_control)
{
    // Built by hand because this test needs a control after the grid to receive the focus, whereas
    // GridWindow puts one before it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new SpreadGrid;
    auto* after = new QLineEdit;
    layout->addWidget(grid);
    layout->addWidget(after);
    // With two columns and one row, 2,1 is the last cell, so there is nowhere inside the grid to
    // move on to.
    grid->setMaxCols(2);
    grid->setMaxRows(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool refuse = false;
    QStringList leaves;
    QObject::connect(grid, &SpreadGrid::leaveCell, grid,
                     [&](int col, int row, int newCol, int newRow, bool& cancel) {
                         leaves << QStringLiteral("%1,%2>%3,%4").arg(col).arg(row).arg(newCol).arg(newRow);
                         cancel = refuse;
                     });
    // Each key is tried from the bare cell and from an open editor, since the key press arrives at
    // a different widget in the two situations.
    struct Case
    {
        Qt::Key key;
        bool editing;
    };
    for (const Case& c : {Case{Qt::Key_Return, false}, Case{Qt::Key_Return, true}, Case{Qt::Key_Tab, false},
                          Case{Qt::Key_Tab, true}}) {
        SCOPED_TRACE(testing::Message() << c.key << (c.editing ? " editing" : ""));
        grid->setFocus(Qt::OtherFocusReason);
        grid->setActiveCell(2, 1);
        leaves.clear();
        if (c.editing)
            type("v");
        // A handler refusing the leave keeps the focus in the cell; the next one lets it go.
        refuse = true;
        press(c.key);
        // isAncestorOf() is false for the widget itself, so the focus must be on a child of the
        // grid, such as its view or an editor.
        EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
        refuse = false;
        press(c.key);
        EXPECT_EQ(QApplication::focusWidget(), after);
        // A target of 0,0 stands for leaving the grid, as no cell has that position. It appears
        // twice because the refused attempt and the accepted one both ask.
        EXPECT_EQ(leaves, QStringList({QStringLiteral("2,1>0,0"), QStringLiteral("2,1>0,0")}));
        EXPECT_EQ(grid->activeCol(), 2);
        if (c.editing) {
            EXPECT_EQ(cellText(*grid, 2, 1), QStringLiteral("v"));
        }
        // Empties the cell between cases. Otherwise the "v" stored by the Return case would still
        // be there for the Tab case, whose check would then pass without anything being stored.
        grid->setText(2, 1, QString());
    }
}

TEST(SpreadGrid, header_clicks_report_row_or_column_zero_and_leave_the_active_cell)
{
    GridWindow w(3, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    grid.setActiveCell(2, 2);
    // QPoint serves as a plain column and row pair here, not as a position on the screen.
    QList<QPoint> clicks;
    int leaves = 0;
    QObject::connect(&grid, &SpreadGrid::cellClicked, &grid,
                     [&](int col, int row) { clicks << QPoint(col, row); });
    QObject::connect(&grid, &SpreadGrid::leaveCell, &grid, [&](int, int, int, int, bool&) { ++leaves; });

    // Header sections count from 0, so section 2 is grid column 3, and a click on it is expected
    // as 3,0. Section 0 of the side header is row 1, expected as 0,1.
    QHeaderView* top = grid.view()->horizontalHeader();
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                      QPoint(top->sectionViewportPosition(2) + 3, top->height() / 2));
    QHeaderView* side = grid.view()->verticalHeader();
    QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                      QPoint(side->width() / 2, side->sectionViewportPosition(0) + 3));

    EXPECT_EQ(clicks, QList<QPoint>({QPoint(3, 0), QPoint(0, 1)}));
    // A header click reports itself but moves nothing, so no leaveCell may be raised and the
    // cursor stays on 2,2.
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), 2);
}

TEST(SpreadGrid, leave_cell_is_not_raised_again_while_its_handler_runs)
{
    GridWindow w(3, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    int leaves = 0;
    // Both calls in this handler go back into the grid while leaveCell is still being raised for
    // the Down key. If either raised the signal again, the handler would run inside itself, and
    // the count would go past 1.
    QObject::connect(&grid, &SpreadGrid::leaveCell, &grid, [&](int, int, int, int, bool&) {
        ++leaves;
        // As if the user pressed a key behind a message box, then the handler moved the cursor.
        QTest::keyClick(grid.view(), Qt::Key_Right);
        EXPECT_TRUE(grid.setActiveCell(3, 3, true));
    });

    press(Qt::Key_Down);

    EXPECT_EQ(leaves, 1);
    // Down alone would have led from 1,1 to 1,2. After the handler returns, the grid has to notice
    // that the cursor was moved meanwhile and drop its own target.
    EXPECT_EQ(grid.activeCol(), 3) << "the handler's own move wins over the move it was asked about";
    EXPECT_EQ(grid.activeRow(), 3);
}

TEST(SpreadGrid, raises_got_focus_only_when_the_focus_comes_from_outside)
{
    GridWindow w(3, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    // The window helper has already given the grid the focus, so it is moved out before the
    // handler is connected. The first click below then counts as an arrival from outside.
    w.before->setFocus(Qt::TabFocusReason);
    int got = 0;
    QObject::connect(&grid, &SpreadGrid::gotFocus, &grid, [&] { ++got; });

    click(grid, 2, 2);
    EXPECT_EQ(got, 1);

    // Moving between cells, into an editor and back out stays inside.
    click(grid, 2, 3);
    type("ab");
    ASSERT_TRUE(grid.isEditing());
    press(Qt::Key_Tab);
    click(grid, 1, 1);
    EXPECT_EQ(got, 1);

    // Another window (a message box, say) and back again: not from outside.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Gives the second window a focus widget of its own, so the focus really leaves the grid. When
    // the first window is activated again, Qt hands the focus back to the widget that had it
    // there.
    otherEdit->setFocus();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(grid.view()->hasFocus());
    EXPECT_EQ(got, 1);

    w.before->setFocus(Qt::TabFocusReason);
    grid.setFocus(Qt::TabFocusReason);
    // The counter moves again only now, because the focus went to another control of the same
    // window in between.
    EXPECT_EQ(got, 2);
}

TEST(SpreadGrid, locked_and_static_cells_take_no_typing)
{
    GridWindow w(4, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    // Sets up different ways a cell can be closed to typing: by its column's lock, by its own lock
    // and by a static type. Column 4 mixes two levels, so 4,2 follows the column while 4,1 is
    // opened by its own setting.
    grid.setColumnLocked(1, true);
    grid.setCellLocked(2, 2, true);
    grid.setColumnType(3, CellType::staticText());
    grid.setColumnLocked(4, true);
    grid.setCellLocked(4, 1, false); // a cell's own lock wins over its column's
    struct Case
    {
        int col, row;
        bool editable;
    };
    for (const Case& c : {Case{1, 1, false}, Case{2, 2, false}, Case{3, 1, false}, Case{4, 2, false},
                          Case{2, 1, true}, Case{4, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        // The program may write into a locked cell. Every case starts from "old", so a refused
        // edit is recognised by that text being unchanged.
        grid.setText(c.col, c.row, QStringLiteral("old"));
        grid.setActiveCell(c.col, c.row);
        // In an editable cell "n" replaces "old" in the editor, Delete finds nothing after the
        // cursor, and ending edit mode stores "n". In a closed cell the same keys reach the grid
        // itself, where Delete must not clear the text either.
        type("n");
        press(Qt::Key_Delete);
        grid.setEditMode(true);
        EXPECT_EQ(grid.isEditing(), c.editable);
        grid.setEditMode(false);
        EXPECT_EQ(cellText(grid, c.col, c.row), c.editable ? QStringLiteral("n") : QStringLiteral("old"));
        // A static cell refuses typing without counting as locked: for 3,1 the expected value is
        // false although the cell is not editable.
        EXPECT_EQ(grid.isLocked(c.col, c.row), !c.editable && c.col != 3);
    }
}

TEST(SpreadGrid, a_grid_that_only_shows_opens_no_editor)
{
    GridWindow w(2, 2);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    grid.setText(1, 1, QStringLiteral("old"));
    grid.setEditable(false);
    grid.setActiveCell(1, 1);
    // Tries the ways into an editor one after another: a typed character, F2, a request by the
    // program and a double click. None may get past setEditable(false).
    type("n");
    press(Qt::Key_F2);
    grid.setEditMode(true);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {},
                       grid.view()->visualRect(cell(grid, 1, 1)).center());
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("old"));
    EXPECT_FALSE(grid.isLocked(1, 1)); // the column settings stay as made
}

TEST(SpreadGrid, a_long_columns_widest_text_is_the_one_measuring_every_text_finds)
{
    SpreadGrid grid;
    grid.setMaxCols(1);
    grid.setMaxRows(3000);
    QStringList texts;
    for (int r = 1; r <= 3000; ++r) {
        // Names of like length, a few wide letters among narrow ones, and lines.
        QString text = QStringLiteral("教师%1").arg(r);
        // These rows have more characters but narrow ones: "iiiiiiii7" has nine against three in
        // "教师8". Picking the text with the most characters would therefore not reliably find the
        // widest.
        if (r % 7 == 0)
            text = QStringLiteral("iiiiiiii%1").arg(r);
        if (r == 1234)
            text = QStringLiteral("WWWW王\n短");
        if (r == 2500)
            text = QStringLiteral("MMMMMW");
        grid.setText(1, r, text);
        texts << text;
    }
    grid.setColumnHeading(1, QStringLiteral("姓名"));
    const QFontMetricsF metrics(grid.view()->font());
    // The heading takes part in the maximum as well, so a column with short texts is at least as
    // wide as its heading.
    qreal widest = metrics.horizontalAdvance(QStringLiteral("姓名"));
    // A text with line breaks counts by its widest line and not by the sum of its lines, hence the
    // split before measuring.
    for (const QString& text : texts)
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    // Column widths are expressed in widths of the digit 0: a widest text of 63 pixels with a
    // digit of 7 pixels gives 9. The tiny tolerance below leaves room for floating-point noise but
    // not for an estimated width.
    const double unit = metrics.horizontalAdvance(QLatin1Char('0'));
    EXPECT_NEAR(grid.maxTextColumnWidth(1), widest / unit, 1e-9);
}

TEST(SpreadGrid, editors_keep_to_the_cell_kind_and_its_limits)
{
    GridWindow w(1, 1);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    // Holds a cell type, the keys typed into it and the text expected in the cell once the edit
    // has ended.
    struct Case
    {
        CellType type;
        const char* typed;
        QString stored;
    };
    // Some worked cases: with a limit of 9999 the 5 after "1234" would make 12345 and is dropped.
    // "1000" against 999.99 stops at "100" and is stored with two decimals as "100.00". "-150" in
    // a range from 0 and "5" in a range from 10 are stored as typed.
    const Case cases[] = {
        {CellType::text(5), "abcdefg", QStringLiteral("abcde")},
        {CellType::text(4, true), "abcdef", QStringLiteral("abcd")},
        // Digits past the range and decimals past the cell's are held back like characters past a
        // length; any other text is handed over as typed, for the owner to refuse in words.
        {CellType::integer(-9999, 9999), "123456", QStringLiteral("1234")},
        {CellType::number(2, 0, 999.99), "12.345", QStringLiteral("12.34")},
        {CellType::number(2, 0, 999.99), "1000", QStringLiteral("100.00")},
        {CellType::number(2, 0, 999.99), "7", QStringLiteral("7.00")},
        {CellType::number(1, -10, 10), "-2.5", QStringLiteral("-2.5")},
        {CellType::integer(-9999, 9999), "12a34", QStringLiteral("12a34")},
        {CellType::integer(-9999, 9999), "12.5", QStringLiteral("12.5")},
        {CellType::integer(0, 99), "-150", QStringLiteral("-150")},
        {CellType::integer(10, 99), "5", QStringLiteral("5")},
        {CellType::number(2, 0, 999.99), "1.2.3", QStringLiteral("1.2.3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.setColumnType(1, c.type);
        // The old text shows that typing replaces the content and does not add to it; otherwise
        // the stored text would begin with "old".
        grid.setText(1, 1, QStringLiteral("old"));
        type(c.typed);
        grid.setEditMode(false);
        EXPECT_EQ(cellText(grid, 1, 1), c.stored);
    }

    // A multi-line cell takes Ctrl+Enter as a line break, stored as CR LF and counted as two.
    grid.setColumnType(1, CellType::text(6, true));
    grid.setText(1, 1, QString());
    type("ab");
    press(Qt::Key_Return, Qt::ControlModifier);
    type("cdef");
    grid.setEditMode(false);
    // The limit of 6 is used up by two letters, two characters for the line break and two more
    // letters, so "ef" is held back.
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("ab\r\ncd"));
}

TEST(SpreadGrid, combo_cell_holds_the_chosen_item_by_text_and_position)
{
    GridWindow w(2, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    const QStringList votes{QStringLiteral("同意"), QStringLiteral("不同意"), QStringLiteral("弃权")};
    // Sets the type for one cell and not for the column, which is why 1,1 reports no combo index
    // further down.
    grid.setCellType(1, 2, CellType::combo(votes));
    QList<int> chosen;
    QStringList order;
    QObject::connect(&grid, &SpreadGrid::comboSelChanged, &grid, [&](int col, int row, int index) {
        chosen << index;
        order << QStringLiteral("combo %1,%2").arg(col).arg(row);
    });
    QObject::connect(&grid, &SpreadGrid::cellChanged, &grid,
                     [&](int col, int row) { order << QStringLiteral("changed %1,%2").arg(col).arg(row); });

    // Item positions count from 0, unlike columns and rows, so 1 is the second item.
    grid.setComboIndex(1, 2, 1);
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("不同意"));
    EXPECT_EQ(grid.comboIndex(1, 2), 1);
    EXPECT_EQ(grid.comboIndex(1, 1), -1) << "only the one cell is a combo";
    EXPECT_TRUE(chosen.isEmpty()) << "a choice by the program raises nothing";

    grid.setActiveCell(1, 2);
    grid.setEditMode(true);
    // The editor that takes the focus is the combo box itself, and the cast gives null if any
    // other kind of editor was opened.
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Choosing an item ends the edit at once, without Enter: the choice is reported first, then
    // the cell change, and the editor is closed. The combo pointer is not used after this step.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(chosen, QList<int>({2}));
    EXPECT_EQ(order, QStringList({QStringLiteral("combo 1,2"), QStringLiteral("changed 1,2")}));
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("弃权"));
    EXPECT_FALSE(grid.isEditing());

    // A text outside the list is kept in the cell but has no position. Setting position -1 goes
    // the other way and empties the cell.
    grid.setText(1, 2, QStringLiteral("其他"));
    EXPECT_EQ(grid.comboIndex(1, 2), -1);
    grid.setComboIndex(1, 2, -1);
    EXPECT_EQ(cellText(grid, 1, 2), QString());
}

TEST(SpreadGrid, deleting_a_row_moves_the_rows_below_up_with_their_keys_colours_and_heights)
{
    GridWindow w(2, 4);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    for (int r = 1; r <= 4; ++r) {
        // Every row gets texts and a key built from its number, so a value found in the wrong row
        // tells where it came from.
        grid.setRowTexts(r, {QStringLiteral("r%1").arg(r), QStringLiteral("s%1").arg(r)});
        grid.setRowKey(r, r * 100);
    }
    // Only row 3 gets a height and a colour. Both have to turn up in row 2 after the deletion and
    // be gone from row 3.
    grid.setRowHeight(3, 30);
    grid.setCellBackColor(2, 3, QColor(255, 0, 0));
    grid.setActiveCell(1, 2);

    grid.deleteRows(2);

    // The number of rows stays as set: the rows below move up, and an empty row without a key
    // fills the place at the end.
    EXPECT_EQ(grid.maxRows(), 4);
    EXPECT_EQ(grid.dataRowCount(), 3);
    const QStringList firstColumn{cellText(grid, 1, 1), cellText(grid, 1, 2), cellText(grid, 1, 3),
                                  cellText(grid, 1, 4)};
    EXPECT_EQ(firstColumn,
              QStringList({QStringLiteral("r1"), QStringLiteral("r3"), QStringLiteral("r4"), QString()}));
    EXPECT_EQ(cellText(grid, 2, 2), QStringLiteral("s3"));
    EXPECT_EQ(grid.rowKey(2), QVariant(300));
    EXPECT_EQ(grid.rowKey(3), QVariant(400));
    EXPECT_FALSE(grid.rowKey(4).isValid());
    // The search by key must follow the move too: key 400 was set on row 4 and is now found in row
    // 3.
    EXPECT_EQ(grid.findRowKey(400), 3);
    EXPECT_EQ(grid.backColor(2, 2), QColor(255, 0, 0));
    EXPECT_FALSE(grid.backColor(2, 3).isValid());
    EXPECT_NEAR(grid.rowHeight(2), 30, 1);
    // Row 3 now holds the former row 4, which was never given a height, so it shows the default.
    // The tolerance leaves room for rounding, as Qt's header sections have whole-pixel sizes.
    EXPECT_NEAR(grid.rowHeight(3), 15, 1);
    // The cursor keeps its position and not its record: it stays on row 2, which now shows "r3".
    EXPECT_EQ(grid.activeRow(), 2);
}

TEST(SpreadGrid, clear_all_empties_texts_and_keys_and_keeps_rows_and_settings)
{
    GridWindow w(2, 3);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    {
        // Lives for the filling only: the closing brace destroys it before the column settings are
        // made and clearAll() runs.
        zcps::grid::GridUpdate update(grid);
        // Row 0 is the heading row, so this text belongs to the column and has to survive
        // clearAll().
        grid.setText(1, 0, QStringLiteral("姓名"));
        grid.setRowTexts(1, {QStringLiteral("a"), QStringLiteral("b")});
        grid.setText(2, 3, QStringLiteral("c"));
        grid.setRowKey(3, QStringLiteral("K3"));
    }
    grid.setColumnType(2, CellType::integer(0, 9));
    grid.setColumnBackColor(1, QColor(255, 255, 223));

    grid.clearAll();

    EXPECT_EQ(grid.maxRows(), 3);
    EXPECT_EQ(grid.dataRowCount(), 0);
    EXPECT_EQ(cellText(grid, 2, 3), QString());
    EXPECT_FALSE(grid.rowKey(3).isValid());
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("姓名"));
    EXPECT_EQ(grid.columnType(2), CellType::integer(0, 9));
    // The colour was set on the column, and a cell without one of its own reports it.
    EXPECT_EQ(grid.backColor(1, 2), QColor(255, 255, 223));
}

TEST(SpreadGrid, frozen_columns_stay_in_place_when_the_grid_scrolls_sideways)
{
    GridWindow w(20, 60);
    ASSERT_TRUE(w.active);
    SpreadGrid& grid = *w.grid;
    grid.setColumnWidth(-1, 10);
    grid.setFrozenCols(2);
    // Lets Qt carry out pending layout and resize events, so the widths and scroll ranges read
    // next are settled. The same is needed after scrolling.
    QApplication::processEvents();
    QTableView* main = grid.view();
    QTableView* frozen = grid.frozenView();
    const int frozenWidth = main->columnWidth(0) + main->columnWidth(1);

    main->horizontalScrollBar()->setValue(main->horizontalScrollBar()->maximum());
    main->verticalScrollBar()->setValue(main->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();

    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), main->viewport()->geometry().left());
    EXPECT_EQ(frozen->width(), frozenWidth);
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    // Model column 2 is grid column 3, the first that is not frozen. The frozen view has to hide
    // it, or it would be shown in both views.
    EXPECT_TRUE(frozen->isColumnHidden(2));
    EXPECT_GT(main->columnAt(frozenWidth + 1), 10) << "the main view has scrolled under the frozen columns";
    EXPECT_EQ(frozen->verticalScrollBar()->value(), main->verticalScrollBar()->value());
    const int row = frozen->rowAt(frozen->viewport()->height() / 2);
    EXPECT_EQ(row, main->rowAt(main->viewport()->height() / 2)) << "both views show the same rows";

    // A frozen cell is clicked and edited in the frozen view; the main view keeps its scroll.
    const int scrolled = main->horizontalScrollBar()->value();
    // The click goes to the frozen view because it lies on top of the main view there. Model
    // column 1 and row become grid column 2 and row + 1.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                      frozen->visualRect(frozen->model()->index(row, 1)).center());
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), row + 1);
    type("f");
    ASSERT_TRUE(grid.isEditing());
    // The editor has to be a child of the view in which the cell is seen; in the main view it
    // would open at the scrolled-away position.
    EXPECT_TRUE(frozen->viewport()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Tab);
    EXPECT_EQ(cellText(grid, 2, row + 1), QStringLiteral("f"));
    EXPECT_EQ(grid.activeCol(), 3);
    // Column 3 was scrolled out to the left. The main view has to scroll back far enough that the
    // cell starts at or after the right edge of the frozen part, so the scroll value must differ
    // from the one saved before.
    const QRect third = main->visualRect(main->model()->index(row, 2));
    EXPECT_GE(third.left(), frozenWidth) << "the next cell is moved out from under the frozen columns";
    EXPECT_NE(main->horizontalScrollBar()->value(), scrolled);

    grid.setFrozenCols(0);
    EXPECT_FALSE(frozen->isVisible());
}

TEST(SpreadGrid, frozen_columns_keep_their_own_widths)
{
    SpreadGrid grid;
    grid.setMaxCols(5);
    // The widths are set before freezing, so the frozen view has to take over widths that already
    // exist. Two clearly different values show that it does so column by column.
    grid.setColumnWidth(1, 7.5);
    grid.setColumnWidth(2, 20);
    grid.setFrozenCols(4);
    EXPECT_NEAR(grid.columnWidth(1), 7.5, 0.5);
    EXPECT_NEAR(grid.columnWidth(2), 20, 0.5);
    EXPECT_EQ(grid.frozenView()->columnWidth(1), grid.view()->columnWidth(1));
}
