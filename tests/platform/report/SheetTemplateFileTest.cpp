/*
 * Checks that a workbook survives being saved as a JSON sheet template and opened again, and that
 * bad input is refused with a distinct code. open() returns 1 on success and one of the
 * ReportWorkbook error codes otherwise, leaving the loaded workbook as it was; save() throws a
 * ReportError instead. One richly filled workbook serves as the source for the round trip and,
 * with small edits to its JSON, for several of the broken files.
 */
#include "report/SheetTemplateFile.h"

#include "FileFaults.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zcps::report;

namespace {

// A failed ASSERT leaves just this helper, not the test that called it. The file is flushed and
// closed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets values of many kinds, so that one lost in saving or opening shows up in a comparison. The
// cells are changed through references into the local sheet, which has to happen before
// setSheets() takes a copy of it. The second sheet is made the current one, so that index is
// tested with something other than 0.
ReportWorkbook richBook()
{
    ReportWorkbook book;
    ReportSheet sheet(QStringLiteral("一览表"), 3, 5);
    sheet.setColumnWidth(2, 120);
    sheet.setRowHeight(4, 40);
    sheet.page.landscape = true;
    sheet.page.marginLeft = 8;
    sheet.showRowLabels = false;
    sheet.merge({1, 1, 3, 1});
    ReportCell& title = *sheet.cell(1, 1);
    title.text = QStringLiteral("申报情况一览表");
    title.style.bold = true;
    title.style.fontSize = 16;
    title.style.alignment = 36;
    ReportCell& data = *sheet.cell(2, 3);
    data.annotation = QStringLiteral("A001A001.A0101:0:0:1:");
    data.style.border = true;
    data.style.background = qRgb(0xee, 0xee, 0xee);
    data.textColour = qRgb(0, 0, 255);
    ReportCell& count = *sheet.cell(3, 5);
    // A zero that shows as blank: its text alone could not tell it from an empty cell, so the
    // number and the flag must be stored themselves.
    count.number = 0;
    count.zeroBlank = true;
    count.fixed = true;
    book.setSheets({sheet, ReportSheet(QStringLiteral("第二页"), 1, 1)}, 1);
    book.showSheetTabs(0);
    return book;
}

} // namespace

TEST(SheetTemplateFile, saves_and_opens_every_part_of_a_workbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("表.sheet.json"));
    const ReportWorkbook book = richBook();
    book.save(path, 0);

    ReportWorkbook back;
    ASSERT_EQ(back.open(path, {}), 1);
    EXPECT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.currentSheet(), 1);
    EXPECT_FALSE(back.sheetTabsShown());
    const ReportSheet& a = *book.sheet(0);
    const ReportSheet& b = *back.sheet(0);
    EXPECT_EQ(b.name, QStringLiteral("一览表"));
    EXPECT_EQ(b.rowCount(), a.rowCount());
    EXPECT_EQ(b.columnCount(), a.columnCount());
    EXPECT_EQ(b.columnWidth(2), 120);
    EXPECT_EQ(b.rowHeight(4), 40);
    EXPECT_EQ(b.page, a.page);
    EXPECT_FALSE(b.showRowLabels);
    EXPECT_EQ(b.merges(), a.merges());
    // Starts at 1 to pass over the label row and column.
    for (int r = 1; r < a.rowCount(); ++r) {
        for (int c = 1; c < a.columnCount(); ++c) {
            const ReportCell& x = *a.cell(c, r);
            const ReportCell& y = *b.cell(c, r);
            EXPECT_EQ(y.text, x.text);
            EXPECT_EQ(y.annotation, x.annotation);
            EXPECT_EQ(y.number, x.number);
            EXPECT_EQ(y.zeroBlank, x.zeroBlank);
            EXPECT_EQ(y.fixed, x.fixed);
            EXPECT_EQ(y.textColour, x.textColour);
            EXPECT_TRUE(y.style == x.style) << c << ',' << r;
        }
    }
    // Comparing the whole JSON also covers the second sheet, which the checks above do not look
    // into.
    EXPECT_EQ(SheetTemplateFile::toJson(back), SheetTemplateFile::toJson(book));
}

TEST(SheetTemplateFile, a_failed_open_reports_why_and_keeps_the_workbook)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.sheet.json"));
    richBook().save(good);
    QByteArray later = SheetTemplateFile::toJson(richBook());
    later.replace("\"version\": 1", "\"version\": 2");
    // Guards the test itself: had the JSON been spaced differently, replace() would have changed
    // nothing and the case would hold a valid file.
    ASSERT_TRUE(later.contains("\"version\": 2"));
    QByteArray outside = SheetTemplateFile::toJson(richBook());
    // The first sheet has data columns 1 to 3, so a cell in column 9 has no place in it.
    outside.replace("\"col\": 2", "\"col\": 9");

    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: no file at all
        int expected;
    };
    const Case cases[] = {
        {"missing", {}, ReportWorkbook::kMissing},
        {"not json", "{ \"format\": ", ReportWorkbook::kNotATemplate},
        {"another json", "{\"format\": \"other\", \"version\": 1, \"sheets\": []}",
         ReportWorkbook::kNotATemplate},
        {"no sheets", "{\"format\": \"zcps-report-sheet\", \"version\": 1, \"sheets\": []}",
         ReportWorkbook::kNotATemplate},
        {"later version", later, ReportWorkbook::kNotATemplate},
        {"cell outside", outside, ReportWorkbook::kNotATemplate},
        {"huge",
         "{\"format\": \"zcps-report-sheet\", \"version\": 1, \"sheets\": [{\"columns\": 16384, "
         "\"rows\": 1048576}]}",
         ReportWorkbook::kNotATemplate},
    };
    for (const Case& c : cases) {
        ReportWorkbook book;
        // A good workbook is loaded first, so there is content that the failed open could damage;
        // the name and annotation below show it is still there.
        ASSERT_EQ(book.open(good), 1);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sheet.json"));
        if (!c.bytes.isEmpty())
            writeFile(path, c.bytes);
        EXPECT_EQ(book.open(path), c.expected) << c.name;
        EXPECT_EQ(book.sheetName(0), QStringLiteral("一览表")) << c.name;
        EXPECT_EQ(book.annotation(2, 3, 0), QStringLiteral("A001A001.A0101:0:0:1:")) << c.name;
    }
    ReportWorkbook book;
    EXPECT_EQ(book.open(dir.path()), ReportWorkbook::kUnreadable); // a folder is no file
    // Input that is too large or has no end must be given up with an error code rather than read
    // to the finish. Both kinds use the same path, one after the other.
    for (const auto kind : {zcps::test::EndlessInput::Device, zcps::test::EndlessInput::Huge}) {
        const QString endless = dir.filePath(QStringLiteral("endless.sheet.json"));
        zcps::test::makeEndlessInput(endless, kind, qint64(1) << 30);
        EXPECT_EQ(book.open(endless), ReportWorkbook::kUnreadable);
    }
}

TEST(SheetTemplateFile, a_failed_save_throws_and_leaves_the_old_file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.sheet.json"));
    writeFile(path, "old");
    try {
        richBook().save(dir.filePath(QStringLiteral("no/such/folder/t.sheet.json")));
        // ADD_FAILURE, unlike FAIL, lets the rest of the test run.
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const ReportError& e) {
        // The cause in the user's words, not the system's English.
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("（文件夹不存在）"))) << e.what();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST(SheetTemplateFile, cll_names_map_to_sheet_templates)
{
    // The backslash also becomes a slash, and the ending .cll is exchanged for .sheet.json.
    EXPECT_EQ(SheetTemplateFile::templatePath(QStringLiteral("/p\\Cell\\职称网上评审申报情况一览表.cll")),
              QStringLiteral("/p/Cell/职称网上评审申报情况一览表.sheet.json"));
}
