/*
 * Writes small report workbooks to xlsx and PDF files in temporary folders and reads the results
 * back to check them. An xlsx file is opened as a package and its XML parts are queried, while a
 * PDF is searched as raw bytes. The failure tests put an older file or an obstacle in place first,
 * expect a ReportError with a fitting message, and then compare bytes to show that the older file
 * is unchanged. Preview and print are run against scripted dialogs, so no user is needed.
 */
#include "docx/Package.h"
#include "FileFaults.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPrinter.h"
#include "report/XlsxExport.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>

using namespace zcps::report;

namespace {

// A file that cannot be opened gives an empty array, so a comparison with known content fails
// without a separate error path.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each feature that the export test looks up a place in one small workbook. Positions are
// column first, so the merge from 1,1 to 3,1 is A1:C1 in the file.
ReportWorkbook exportBook()
{
    ReportSheet sheet(QStringLiteral("花名册"), 3, 5);
    sheet.merge({1, 1, 3, 1});
    sheet.cell(1, 1)->text = QStringLiteral("参评人员一览表");
    sheet.cell(1, 1)->style.alignment = 36;
    sheet.cell(1, 1)->style.bold = true;
    // The line break is CR LF here and is expected as a single LF in the file's shared strings.
    sheet.cell(1, 2)->text = QStringLiteral("姓名\r\n性别");
    sheet.cell(2, 2)->number = 12.5;
    sheet.cell(3, 2)->number = 0;
    // Affects only how the cell looks: the export still writes the value 0 and hides it through a
    // number format.
    sheet.cell(3, 2)->zeroBlank = true;
    sheet.setColumnWidth(2, 150);
    sheet.setRowHeight(4, 40);
    sheet.page.landscape = true;
    ReportWorkbook book;
    // The second sheet's name holds characters that Excel does not allow in sheet names; the
    // export replaces each with an underscore, giving "a_b_c".
    book.setSheets({sheet, ReportSheet(QStringLiteral("a/b:c"), 1, 1)});
    return book;
}

// Maps each part's path inside the package to its bytes. Looking up an absent part with [] yields
// an empty array, which then fails to parse as XML, so the test stops there.
std::map<std::string, QByteArray> members(const QString& path)
{
    std::map<std::string, QByteArray> result;
    for (const auto& entry : zcps::docx::Package::read(readAll(path)))
        result[entry.name.toStdString()] = entry.data;
    return result;
}

} // namespace

TEST(XlsxExport, writes_every_sheet_with_texts_numbers_merges_sizes_and_page_setup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("花名册.xlsx"));
    XlsxExport::write(exportBook(), path);
    auto parts = members(path);

    pugi::xml_document workbook;
    ASSERT_TRUE(workbook.load_buffer(parts["xl/workbook.xml"].constData(),
                                     std::size_t(parts["xl/workbook.xml"].size())));
    const auto sheets = workbook.select_nodes("//sheet");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_STREQ(sheets[0].node().attribute("name").value(), "花名册");
    EXPECT_STREQ(sheets[1].node().attribute("name").value(), "a_b_c");

    const QByteArray strings = parts["xl/sharedStrings.xml"];
    EXPECT_TRUE(strings.contains("参评人员一览表"));
    EXPECT_TRUE(strings.contains("姓名\n性别"));

    pugi::xml_document sheet;
    const QByteArray& xml = parts["xl/worksheets/sheet1.xml"];
    ASSERT_TRUE(sheet.load_buffer(xml.constData(), std::size_t(xml.size())));
    EXPECT_STREQ(sheet.select_node("//mergeCell").node().attribute("ref").value(), "A1:C1");
    EXPECT_STREQ(sheet.select_node("//c[@r='B2']/v").node().text().get(), "12.5");
    EXPECT_STREQ(sheet.select_node("//c[@r='C2']/v").node().text().get(), "0");
    EXPECT_STREQ(sheet.select_node("//row[@r='4']").node().attribute("ht").value(), "40");
    // The file counts column widths in characters, not in the unit of the workbook's 150, so only
    // a lower bound is checked.
    EXPECT_GT(sheet.select_node("//col[@min='2']").node().attribute("width").as_double(), 20);
    const pugi::xml_node page = sheet.select_node("//pageSetup").node();
    EXPECT_STREQ(page.attribute("paperSize").value(), "9");
    EXPECT_STREQ(page.attribute("orientation").value(), "landscape");
    EXPECT_TRUE(parts["xl/styles.xml"].contains("General;-General;;@")); // zero shown blank
}

TEST(XlsxExport, a_failed_export_throws_and_keeps_the_old_file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    XlsxExport::write(exportBook(), path);
    const QByteArray before = readAll(path);
    // A folder in the way of the rename: the new file is complete but cannot take its place.
    const QString blocked = dir.filePath(QStringLiteral("blocked.xlsx"));
    // The inner folder makes blocked.xlsx a folder that is not empty, which a file cannot replace.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("blocked.xlsx/inner")));
    EXPECT_THROW(XlsxExport::write(exportBook(), blocked), ReportError);
    try {
        // The target's folder does not exist. The message has to end with that reason, in
        // brackets, and not just say that writing failed.
        XlsxExport::write(exportBook(), dir.filePath(QStringLiteral("no/such/t.xlsx")));
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("（文件夹不存在）"))) << e.what();
    }
    EXPECT_EQ(readAll(path), before);
    // Lists files only, so the blocking folder does not count, but a temporary file left by either
    // failed export would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("old.xlsx")}); // no leftovers
}

TEST(XlsxExport, a_read_only_file_is_refused_and_kept_as_it_was)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
    XlsxExport::write(exportBook(), path);
    const QByteArray before = readAll(path);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));

    try {
        // An empty workbook differs from the one already written, so an overwrite would show in
        // the byte comparison below.
        XlsxExport::write(ReportWorkbook(), path);
        ADD_FAILURE() << "written";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("所选文件是只读文件，不能覆盖，请另选文件名！"));
    }
    EXPECT_EQ(readAll(path), before);
    // The export must not get its way by changing the permissions: the file still has no write
    // permission for anyone afterwards.
    EXPECT_FALSE(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.xlsx")});
}

// A full disk is told as such, not as a bare "未知错误", and the old file stays.
TEST(ReportExports, a_full_disk_is_named_as_the_cause)
{
    QTemporaryDir dir;
    // One table drives both exporters through the same checks, so they have to report the failure
    // in the same terms.
    const struct
    {
        const char* file;
        std::function<void(const QString&)> write;
    } exports[] = {
        {"old.xlsx", [](const QString& path) { XlsxExport::write(exportBook(), path); }},
        {"old.pdf", [](const QString& path) { SheetPrinter::writePdf(exportBook(), 0, path); }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.file);
        const QString path = dir.filePath(QString::fromLatin1(e.file));
        {
            // The inner block closes the old file before the export starts, so its content is on
            // disk and no handle is left open.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("last year's");
        }
        try {
            // Declared inside the try block so that it is destroyed before the catch block runs;
            // the checks and the reading of the old file then work under normal conditions.
            const zcps::test::DiskFullAfter full(1024);
            e.write(path);
            ADD_FAILURE() << "the export claimed success";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("磁盘空间"))) << error.what();
            EXPECT_FALSE(error.text().contains(QStringLiteral("未知错误"))) << error.what();
        }
        EXPECT_EQ(readAll(path), QByteArray("last year's"));
    }
}

TEST(SheetPrinter, a_long_sheet_breaks_into_pages_and_writes_them_all_to_pdf)
{
    ReportSheet sheet(QStringLiteral("长表"), 4, 100);
    for (int r = 1; r <= 100; ++r)
        sheet.cell(1, r)->text = QString::number(r);
    sheet.merge({2, 40, 2, 46}); // near a page end: kept whole on the next page
    ReportWorkbook book;
    book.setSheets({sheet});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("长表.pdf"));
    // A4 is about 842 points high; less two margins of about 42.5 points, 757 remain, which is 42
    // rows of 18 points. The merged rows 40 to 46 would cross that end, so the pages hold rows 1
    // to 39, 40 to 81 and 82 to 100.
    const int pages = SheetPrinter::writePdf(book, 0, path);
    EXPECT_EQ(pages, 3); // 100 rows of 18 points on A4 with 15 mm margins
    const QByteArray pdf = readAll(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    qsizetype count = 0;
    // The search text also matches the page tree's "/Type /Pages" entries. Comparing 12
    // characters, one more than the search text, leaves those out, and each real page adds 1.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        count += pdf.mid(at, 12) != "/Type /Pages";
    EXPECT_EQ(count, pages);
}

TEST(SheetPrinter, preview_and_print_open_through_the_dialog_runner)
{
    zcps::test::ScriptedUi ui;
    ReportWorkbook book = exportBook();
    // The answer has to be registered before preview() is called, as the dialog is handed to this
    // function instead of waiting for a user. Its return value is the dialog's result.
    ui.expectDialog([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印预览"));
        return int(QDialog::Rejected);
    });
    SheetPrinter::preview(book, 0, nullptr);
    ui.expectDialog([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
        return int(QDialog::Rejected); // cancelled: nothing printed
    });
    SheetPrinter::print(book, 0, nullptr);
    // Two recorded calls mean that preview and print each opened exactly one dialog through the
    // runner.
    EXPECT_EQ(ui.calls().size(), 2u);
}
