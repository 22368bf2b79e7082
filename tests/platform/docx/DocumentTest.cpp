/*
 * Checks reading and changing the tables of Word documents. Most tests build a small file in
 * memory with DocumentBuilder, open it as a Document, reach its cells through tables() and
 * cells(), change text or font, and look again after saving and reopening. Others compare the
 * package part by part, nest the markup very deeply, or give input that has to be refused with a
 * DocxError.
 */
#include "docx/Document.h"

#include "docx/DocumentBuilder.h"
#include "docx/DocxError.h"
#include "docx/Package.h"
#include "FileFaults.h"
#include "TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace zcps::docx;
using Merge = DocumentBuilder::CellSpec::Merge;

namespace {

// Makes a cell that starts or continues a vertical merge.
DocumentBuilder::CellSpec merged(const QString& text, Merge merge)
{
    DocumentBuilder::CellSpec cell(text);
    cell.merge = merge;
    return cell;
}

// Keeps the order of cells() and the end marks, so a test compares both.
QStringList texts(const Table& table)
{
    QStringList out;
    for (const Cell& cell : table.cells())
        out << cell.text();
    return out;
}

QString path(const QString& name)
{
    return QDir(zcps::test::programFolder()).filePath(name);
}

} // namespace

TEST(DocxTable, lists_cells_in_words_order_skipping_merge_continuations)
{
    // | a    | b (2 columns) |
    // | c ↓  | d    | e      |
    // | (c)  | f    | g      |
    DocumentBuilder builder;
    // Text outside a table, which must not show up in tables().
    builder.paragraph(QStringLiteral("标题"));
    builder.table({{1000, 1000, 1000},
                   {{{QStringLiteral("a"), DocumentBuilder::CellSpec(QStringLiteral("b"), 2)}},
                    {{merged(QStringLiteral("c"), Merge::Start), QStringLiteral("d"), QStringLiteral("e")}},
                    {{merged({}, Merge::Continue), QStringLiteral("f"), QStringLiteral("g")}}}});
    builder.table({{500}, {{{QStringLiteral("x")}}, {{QStringLiteral("y")}}}});
    const Document document = Document::fromBytes(builder.toBytes());

    const auto tables = document.tables();
    ASSERT_EQ(tables.size(), 2u);
    // Each cell's text ends in \r\a, as Word gives it. The rows add 2, 3 and 2 cells: b counts
    // once although it spans two columns, and the cell that continues c is left out.
    EXPECT_EQ(texts(tables[0]), (QStringList{"a\r\a", "b\r\a", "c\r\a", "d\r\a", "e\r\a", "f\r\a", "g\r\a"}));
    EXPECT_EQ(tables[0].cellCount(), 7);
    EXPECT_EQ(texts(tables[1]), (QStringList{"x\r\a", "y\r\a"}));
}

TEST(DocxCell, text_reads_and_writes_as_word_gives_it)
{
    // A paragraph break reads as \r whether it was written as \r\n, \n or \r, and \v stays inside
    // its paragraph. One break at the end is dropped, so "one\ntwo\n\n" gives one, two and a
    // single empty paragraph.
    struct Case
    {
        QString written;
        QString read;
    } cases[] = {
        {"", "\r\a"},
        {"  <@> ", "  <@> \r\a"},
        {"a\tb", "a\tb\r\a"},
        {"one\r\ntwo\r\n", "one\rtwo\r\a"}, // a final line break opens no empty paragraph
        {"one\ntwo\n\n", "one\rtwo\r\r\a"},
        {"one\rtwo", "one\rtwo\r\a"},
        {"x\vy", "x\vy\r\a"},
        {"2001.09，北京\r\n", "2001.09，北京\r\a"},
    };
    for (const Case& c : cases) {
        DocumentBuilder builder;
        // The cell starts with two paragraphs, so writing a shorter text also has to remove what
        // is left of the old one.
        builder.table({{2000}, {{{QStringLiteral("old\nlines")}}}});
        Document document = Document::fromBytes(builder.toBytes());
        // This is a copy taken out of the cell list, yet setText() on it changes the document, as
        // the reopened file shows.
        Cell cell = document.tables().front().cells().front();
        EXPECT_EQ(cell.text(), "old\rlines\r\a");
        cell.setText(c.written);
        EXPECT_EQ(cell.text(), c.read) << c.written.toStdString();
        // and the same after a save
        const Document reopened = Document::fromBytes(document.toBytes());
        EXPECT_EQ(reopened.tables().front().cells().front().text(), c.read);
    }
}

TEST(DocxCell, writing_keeps_the_first_runs_format_and_font_covers_the_cell)
{
    DocumentBuilder::CellSpec styled(QStringLiteral("<#A001.A0101#>"));
    styled.format = DocumentBuilder::Format{12, true, QStringLiteral("黑体"), DocumentBuilder::Align::Center};
    DocumentBuilder builder;
    builder.table({{2000, 2000}, {{{styled, QStringLiteral("plain")}}}});
    Document document = Document::fromBytes(builder.toBytes());
    auto cells = document.tables().front().cells();

    // One formatted paragraph becomes two; the font and size of the old text must carry over.
    cells[0].setText(QStringLiteral("张三\n李四"));
    EXPECT_EQ(cells[0].fontName(), "黑体");
    EXPECT_EQ(cells[0].fontSize(), 12);
    EXPECT_EQ(cells[1].fontSize(), 0); // left to the styles

    // This cell had no font of its own, so it has to be added. Word stores sizes in half points,
    // which makes 7.5 a valid size.
    cells[1].setFont(QStringLiteral("宋体"), 7.5);
    cells[0].setFont(QStringLiteral("宋体"), 10);
    const Document reopened = Document::fromBytes(document.toBytes());
    const auto after = reopened.tables().front().cells();
    // Changing the font leaves the text and its two paragraphs as they were.
    EXPECT_EQ(after[0].text(), "张三\r李四\r\a");
    EXPECT_EQ(after[0].fontName(), "宋体");
    EXPECT_EQ(after[0].fontSize(), 10);
    EXPECT_EQ(after[1].fontName(), "宋体");
    EXPECT_EQ(after[1].fontSize(), 7.5);
}

TEST(DocxDocument, save_rewrites_the_text_and_copies_every_other_part_unchanged)
{
    DocumentBuilder builder;
    builder.table({{2000}, {{{QStringLiteral("<@>")}}}});
    const QString file = path(QStringLiteral("一览表.docx"));
    builder.save(file);

    Document document = Document::open(file);
    document.tables().front().cells().front().setText(QStringLiteral("2004.03.09"));
    document.save();

    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The file on disk has been overwritten by save(), so the starting state is taken from the
    // builder again.
    const auto before = Package::read(builder.toBytes());
    const auto after = Package::read(original.readAll());
    // Must stop the test when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].name, after[i].name);
        // Only the main document part may differ; the names and order of the parts must match as
        // well.
        if (before[i].name != "word/document.xml") {
            EXPECT_EQ(before[i].data, after[i].data) << before[i].name.toStdString();
        }
    }
    EXPECT_EQ(Document::open(file).tables().front().cells().front().text(), "2004.03.09\r\a");
}

TEST(DocxDocument, failures_throw_and_leave_files_alone)
{
    EXPECT_THROW((void)Document::open(path(QStringLiteral("missing.docx"))), DocxError);
    EXPECT_THROW((void)Document::fromBytes("not a zip at all"), DocxError);

    DocumentBuilder builder;
    builder.table({{2000}, {{{QStringLiteral("x")}}}});
    Document document = Document::fromBytes(builder.toBytes());
    // The folder does not exist, and saving must fail rather than create it.
    EXPECT_THROW(document.saveAs(path(QStringLiteral("no/such/folder/a.docx"))), DocxError);
}

namespace {

// Wraps the element of `tag` that holds `inside` in `depth` levels of `open`/`close`.
void wrapElement(QByteArray& xml, const QByteArray& tag, const QByteArray& inside, const QByteArray& open,
                 const QByteArray& close, int depth)
{
    const qsizetype at = xml.indexOf(inside);
    // ASSERT macros return from the function they stand in, which is why this helper has to be
    // void.
    ASSERT_GE(at, 0);
    // The tag is searched for with ">" or a blank after it, so "w:r" does not match "<w:rPr>". Of
    // the two hits the later one is the closest before the text.
    qsizetype begin = xml.lastIndexOf(QByteArray("<" + tag + ">"), at);
    if (const qsizetype withAttributes = xml.lastIndexOf(QByteArray("<" + tag + " "), at);
        withAttributes > begin)
        begin = withAttributes;
    // The 3 stands for the characters "</" and ">" around the tag name, so end lies just past the
    // closing tag.
    const qsizetype end = xml.indexOf(QByteArray("</" + tag + ">"), at) + tag.size() + 3;
    ASSERT_GE(begin, 0);
    // The closing tags go in first; inserting at begin would shift end.
    xml.insert(end, close.repeated(depth));
    xml.insert(begin, open.repeated(depth));
}

} // namespace

TEST(DocxDocument, reads_and_writes_a_template_nested_fifty_thousand_deep)
{
    const QByteArray bytes =
        DocumentBuilder()
            .table({{1000, 1000}, {{{QStringLiteral("RUNS"), QStringLiteral("BLOCKS")}}}})
            .toBytes();
    std::vector<Package::Entry> entries = Package::read(bytes);
    auto main = std::find_if(entries.begin(), entries.end(),
                             [](const Package::Entry& e) { return e.name == "word/document.xml"; });
    ASSERT_NE(main, entries.end());
    // Deep enough that code calling itself once per level could run out of stack.
    constexpr int kDepth = 50000;
    // A reference into entries, so the edits are part of what Package::write() packs below.
    QByteArray& xml = main->data;
    // Inside a paragraph, around the rows, and around a cell's paragraph.
    wrapElement(xml, "w:r", "RUNS", "<w:smartTag>", "</w:smartTag>", kDepth);
    // Each level here adds two elements, so the row lies under 100000 wrappers. With 50000 more
    // around the paragraph, BLOCKS ends up 150000 deep.
    wrapElement(xml, "w:tr", "RUNS", "<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", kDepth);
    wrapElement(xml, "w:p", "BLOCKS", "<w:customXml>", "</w:customXml>", kDepth);

    Document document = Document::fromBytes(Package::write(entries));
    ASSERT_EQ(document.tables().size(), 1u);
    std::vector<Cell> cells = document.tables()[0].cells();
    // The wrappers must be looked through: still one row with its two cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].text(), "RUNS\r\a");
    EXPECT_EQ(cells[1].text(), "BLOCKS\r\a");
    cells[1].setText(QStringLiteral("写入"));
    const Document again = Document::fromBytes(document.toBytes());
    EXPECT_EQ(again.tables()[0].cells()[1].text(), "写入\r\a");
}

TEST(Document, a_device_or_a_huge_file_is_refused_unread)
{
    // This variable hides the helper path() from its own declaration on, so the path is put
    // together by hand.
    const QString path = QDir(zcps::test::programFolder()).filePath(QStringLiteral("form.docx"));
    for (const auto kind : {zcps::test::EndlessInput::Device, zcps::test::EndlessInput::Huge}) {
        // The size passed is 1 GiB. The 1 is widened to qint64 before the shift.
        zcps::test::makeEndlessInput(path, kind, qint64(1) << 30);
        EXPECT_THROW((void)Document::open(path), DocxError);
    }
}
