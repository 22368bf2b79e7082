/*
 * Checks the in-memory workbook without any window: reads and writes by column, row and sheet, row
 * insertion and deletion, copy and paste, and the view settings. Most tests start from the same
 * small book, whose cell texts name their own position, so a moved cell can be recognised by what
 * it says. Row and column 0 hold labels, so data starts at 1 and a count is one more than the last
 * index.
 */
#include "report/ReportWorkbook.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps::report;

namespace {

// Three data columns and four data rows, each cell holding "c,r".
ReportWorkbook smallBook()
{
    ReportWorkbook book;
    book.setSheets({ReportSheet(QStringLiteral("表一"), 3, 4)});
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 3; ++c)
            book.setText(c, r, 0, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    return book;
}

} // namespace

TEST(ReportWorkbook, counts_include_the_label_row_and_column_and_reads_outside_are_empty)
{
    ReportWorkbook book = smallBook();
    EXPECT_EQ(book.rowCount(0), 5);
    EXPECT_EQ(book.columnCount(0), 4);
    // The triples are column, row, sheet. With 3 data columns and 4 data rows the last valid
    // indices are 3 and 4, so column 4, row 5, sheet 1 and column -1 all lie outside.
    for (auto [c, r, s] : {std::tuple{0, 1, 0}, {1, 0, 0}, {4, 1, 0}, {1, 5, 0}, {1, 1, 1}, {-1, 1, 0}})
        EXPECT_EQ(book.text(c, r, s), QString()) << c << ',' << r << ',' << s;
    // A write outside the sheet is dropped and does not enlarge it.
    book.setText(4, 1, 0, QStringLiteral("x"));
    book.setText(1, 5, 0, QStringLiteral("x"));
    book.setAnnotation(0, 0, 0, QStringLiteral("x"));
    EXPECT_EQ(book.rowCount(0), 5);
    EXPECT_EQ(book.columnCount(0), 4);
    EXPECT_EQ(book.text(3, 4, 0), QStringLiteral("3,4"));
}

TEST(ReportWorkbook, writing_text_keeps_annotation_style_and_colour)
{
    ReportWorkbook book = smallBook();
    book.setAnnotation(2, 2, 0, QStringLiteral("A001A001.A0101:0:0:1:"));
    book.setAlignment(2, 2, 0, 36);
    // Colours are set by index and read back as RGB; colourIndex() gives the same index when asked
    // for the same colour again.
    book.setTextColour(2, 2, 0, book.colourIndex(qRgb(255, 0, 0)));
    book.setText(2, 2, 0, QStringLiteral("张三\r\n李四"));
    EXPECT_EQ(book.annotation(2, 2, 0), QStringLiteral("A001A001.A0101:0:0:1:"));
    EXPECT_EQ(book.sheet(0)->cell(2, 2)->style.alignment, 36);
    EXPECT_EQ(book.textColour(2, 2, 0), qRgb(255, 0, 0));
    EXPECT_EQ(book.text(2, 2, 0), QStringLiteral("张三\r\n李四"));
    EXPECT_EQ(book.colourIndex(qRgb(255, 0, 0)), book.colourIndex(qRgb(255, 0, 0)));
}

TEST(ReportWorkbook, numbers_show_with_zero_display_and_a_fixed_cell_answers_the_test)
{
    ReportWorkbook book = smallBook();
    book.setNumber(1, 1, 0, 0);
    book.setNumber(2, 1, 0, 12);
    EXPECT_EQ(book.text(1, 1, 0), QStringLiteral("0"));
    // With the setting on, a numeric 0 reads as empty text, while 12 still shows.
    book.setZeroDisplay(1, 1, 0, 1);
    book.setZeroDisplay(2, 1, 0, 1);
    EXPECT_EQ(book.text(1, 1, 0), QString());
    EXPECT_EQ(book.text(2, 1, 0), QStringLiteral("12"));
    // The stored number goes, but the text it showed stays behind as "12".
    book.setCellSetting(2, 1, 0, 1); // plain text from here on
    EXPECT_FALSE(book.sheet(0)->cell(2, 1)->number.has_value());
    EXPECT_EQ(book.text(2, 1, 0), QStringLiteral("12"));

    book.sheet(0)->cell(3, 3)->fixed = true;
    EXPECT_EQ(book.cellTest(3, 3, 0), 1);
    EXPECT_EQ(book.cellTest(2, 3, 0), 0);
    // A cell outside the sheet answers 0, like one that is not fixed.
    EXPECT_EQ(book.cellTest(9, 9, 0), 0);
}

TEST(ReportWorkbook, insert_at_the_row_count_appends_and_rows_carry_their_merges)
{
    ReportWorkbook book = smallBook();
    book.sheet(0)->merge({1, 2, 2, 3});
    // The row count, 5, is one past the last row, so inserting there appends: 5 + 2 = 7 rows, with
    // old row 4 untouched.
    book.insertRows(book.rowCount(0), 2, 0);
    EXPECT_EQ(book.rowCount(0), 7);
    EXPECT_EQ(book.text(1, 4, 0), QStringLiteral("1,4"));
    EXPECT_EQ(book.text(1, 5, 0), QString());

    book.insertRows(3, 1, 0); // inside the merge: it grows
    EXPECT_EQ(book.sheet(0)->merges().front(), (Merge{1, 2, 2, 4}));
    book.insertRows(1, 1, 0); // above: it moves
    EXPECT_EQ(book.sheet(0)->merges().front(), (Merge{1, 3, 2, 5}));
    EXPECT_EQ(book.text(1, 2, 0), QStringLiteral("1,1"));

    // The arguments are first row and number of rows, so rows 3 to 5 go, exactly those the merge
    // covers. The count falls from 9 to 6.
    book.deleteRows(3, 3, 0); // the whole merge goes
    EXPECT_TRUE(book.sheet(0)->merges().empty());
    book.insertRows(0, 1, 0); // row 0 is the label row
    // These calls change nothing either: with 6 rows, inserting at 7 is beyond the append position
    // and deleting at 6 is beyond the last row.
    book.insertRows(book.rowCount(0) + 1, 1, 0);
    book.deleteRows(book.rowCount(0), 1, 0);
    EXPECT_EQ(book.rowCount(0), 6);
}

TEST(ReportWorkbook, paste_brings_texts_annotations_styles_and_inner_merges)
{
    ReportWorkbook book = smallBook();
    ReportSheet& sheet = *book.sheet(0);
    sheet.merge({1, 4, 2, 4}); // inside the copied row
    sheet.merge({3, 3, 3, 4}); // reaches out of it: not carried
    book.setAnnotation(3, 4, 0, QStringLiteral("C0145"));
    book.setAlignment(1, 4, 0, 33);
    book.copyRange(1, 4, 3, 4);
    // The source row is deleted before the first paste, so the copied block must not depend on the
    // cells it came from, and must survive several pastes.
    book.deleteRows(4, 1, 0);
    for (int i = 0; i < 3; ++i) {
        book.insertRows(book.rowCount(0), 1, 0);
        book.paste(1, book.rowCount(0) - 1, 0, -1, 0);
    }
    EXPECT_EQ(book.rowCount(0), 7);
    for (int r = 4; r <= 6; ++r) {
        EXPECT_EQ(book.text(1, r, 0), QStringLiteral("1,4"));
        EXPECT_EQ(book.annotation(3, r, 0), QStringLiteral("C0145"));
        EXPECT_EQ(book.sheet(0)->cell(1, r)->style.alignment, 33);
        // The merge is found from its second column too, and its rows have moved from the source
        // row to row r.
        ASSERT_NE(book.sheet(0)->mergeAt(2, r), nullptr);
        EXPECT_EQ(*book.sheet(0)->mergeAt(2, r), (Merge{1, r, 2, r}));
        EXPECT_EQ(book.sheet(0)->mergeAt(3, r), nullptr);
    }
    book.paste(3, 6, 0); // the block's right part falls off the sheet
    EXPECT_EQ(book.text(3, 6, 0), QStringLiteral("1,4"));
    EXPECT_EQ(book.columnCount(0), 4);
}

TEST(ReportWorkbook, sheet_name_view_flags_and_current_cell)
{
    ReportWorkbook book = smallBook();
    book.setSheetName(0, QStringLiteral("花名册"));
    // The flag comes first, then the sheet index.
    book.showHorizontalScroll(0, 0);
    book.showVerticalScroll(1, 0);
    book.showSheetTabs(0);
    book.setLanguage(2052);
    book.cellOperation(2, 3, 0, 7);
    EXPECT_EQ(book.sheetName(0), QStringLiteral("花名册"));
    EXPECT_FALSE(book.sheet(0)->showHorizontalScroll);
    EXPECT_TRUE(book.sheet(0)->showVerticalScroll);
    EXPECT_FALSE(book.sheetTabsShown());
    EXPECT_EQ(book.currentColumn(), 2);
    EXPECT_EQ(book.currentRow(), 3);
}
