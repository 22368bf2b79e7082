/*
 * Collects paragraphs and tables as blocks and renders them into a complete .docx only when
 * toBytes or save is called. toBytes creates the body with its section properties first, then
 * inserts each block in front of them in the order added. Text formats are built as property nodes
 * in a scratch document and passed to wordxml::appendParagraphs. The result is packed with four
 * constant parts whose names and references must agree with the entry names.
 */
#include "docx/DocumentBuilder.h"

#include "docx/Package.h"
#include "docx/WordXml.h"

namespace zcps::docx {

namespace {

constexpr std::time_t kFixedTime = 1704067200; // keeps generated files byte-identical

// The two overrides are needed because the "xml" default says nothing about a part's role. A part
// added to the package needs a matching entry here.
const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

// The type ending in "/officeDocument" and its target are what mainPartName in Document.cpp looks
// up, so renaming the main part means changing this as well.
const char* const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// The target is relative to the folder of document.xml, so it means word/styles.xml.
const char* const kDocumentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// These defaults apply wherever a format sets nothing. Sizes are in half-points, so 21 is 10.5 pt,
// and a line value of 240 with the auto rule is single spacing.
const char* const kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr>)"
    R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体" w:cs="Times New Roman"/>)"
    R"(<w:sz w:val="21"/><w:szCs w:val="21"/><w:lang w:val="en-US" w:eastAsia="zh-CN"/>)"
    R"(</w:rPr></w:rPrDefault>)"
    R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>)"
    R"(</w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>)"
    R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>)"
    R"(<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>)"
    R"(<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/>)"
    R"(</w:tblCellMar></w:tblPr></w:style>)"
    R"(</w:styles>)";

class ByteWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray bytes;
};

QByteArray number(int value)
{
    return QByteArray::number(value);
}

void setValue(pugi::xml_node node, const char* attribute, const QByteArray& value)
{
    // pugixml copies the string into the tree, so callers may pass a temporary QByteArray.
    node.append_attribute(attribute) = value.constData();
}

// Paragraph and run properties of one format, built in a scratch document.
struct Properties
{
    // Owns the nodes behind the two handles below, which are valid only as long as this struct
    // lives. pugi::xml_document cannot be copied, so makeProperties fills a caller's object
    // instead of returning one.
    pugi::xml_document scratch;
    pugi::xml_node paragraph;
    pugi::xml_node run;
};

// Children are appended in the order the WordprocessingML schema lists them (fonts, bold, size;
// then keepNext, jc, rPr), so a new property has to go in at its schema position. An empty font or
// a size of 0 writes nothing and leaves the document defaults in force.
void makeProperties(const DocumentBuilder::Format& format, Properties& properties, bool keepWithNext)
{
    properties.run = properties.scratch.append_child("w:rPr");
    if (!format.font.isEmpty()) {
        pugi::xml_node fonts = properties.run.append_child("w:rFonts");
        const QByteArray name = format.font.toUtf8();
        // Word picks one of these slots by the script of each character; setting all four gives
        // Chinese and Latin text the same font.
        for (const char* slot : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
            setValue(fonts, slot, name);
    }
    if (format.bold) {
        properties.run.append_child("w:b");
        properties.run.append_child("w:bCs");
    }
    if (format.size > 0) {
        // Adding 0.5 rounds to the nearest half-point: 10.5 pt gives int(21.5) = 21, and 10.3 pt
        // gives int(21.1) = 21.
        const QByteArray halfPoints = number(int(format.size * 2 + 0.5));
        setValue(properties.run.append_child("w:sz"), "w:val", halfPoints);
        setValue(properties.run.append_child("w:szCs"), "w:val", halfPoints);
    }

    properties.paragraph = properties.scratch.append_child("w:pPr");
    if (keepWithNext)
        properties.paragraph.append_child("w:keepNext");
    const char* align = "left";
    switch (format.align) {
    case DocumentBuilder::Align::Left:
        break;
    case DocumentBuilder::Align::Center:
        align = "center";
        break;
    case DocumentBuilder::Align::Right:
        align = "right";
        break;
    case DocumentBuilder::Align::Justify:
        // WordprocessingML's name for justified text.
        align = "both";
        break;
    }
    properties.paragraph.append_child("w:jc").append_attribute("w:val") = align;
    // The copy formats the paragraph mark, which sets the line height of an empty paragraph. It
    // must come after the run properties are filled in.
    properties.paragraph.append_copy(properties.run);
}

// Body text passes the section node as before, so that it lands ahead of it; table cells pass an
// empty handle.
void writeParagraphs(pugi::xml_node parent, const QString& text, const DocumentBuilder::Format& format,
                     pugi::xml_node before = {}, bool keepWithNext = false)
{
    Properties properties;
    makeProperties(format, properties, keepWithNext);
    wordxml::appendParagraphs(parent, text, properties.paragraph, properties.run, before);
}

void writeBorders(pugi::xml_node tableProperties)
{
    pugi::xml_node borders = tableProperties.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node border = borders.append_child(side);
        border.append_attribute("w:val") = "single";
        // Border widths are in eighths of a point, so 4 is a half-point line.
        border.append_attribute("w:sz") = "4";
        border.append_attribute("w:space") = "0";
        border.append_attribute("w:color") = "000000";
    }
}

// Widths and heights are in twentieths of a point (dxa). Properties are again appended in schema
// order, both for the table and for each cell.
void writeTable(pugi::xml_node body, pugi::xml_node before, const DocumentBuilder::TableSpec& layout)
{
    pugi::xml_node table = body.insert_child_before("w:tbl", before);
    pugi::xml_node properties = table.append_child("w:tblPr");
    // The table width is the sum of the grid columns: 1000, 2000 and 3000 give 6000.
    int total = 0;
    for (int width : layout.columnWidths)
        total += width;
    pugi::xml_node width = properties.append_child("w:tblW");
    setValue(width, "w:w", number(total));
    width.append_attribute("w:type") = "dxa";
    properties.append_child("w:jc").append_attribute("w:val") = "center";
    if (layout.borders)
        writeBorders(properties);
    // A fixed layout makes Word keep the given column widths instead of fitting them to the
    // content.
    properties.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
    pugi::xml_node margins = properties.append_child("w:tblCellMar");
    for (const char* side : {"w:left", "w:right"}) {
        pugi::xml_node margin = margins.append_child(side);
        // 57 twentieths of a point is about 1 mm; it replaces the 108 of the default table style
        // on the left and right.
        margin.append_attribute("w:w") = "57";
        margin.append_attribute("w:type") = "dxa";
    }

    pugi::xml_node grid = table.append_child("w:tblGrid");
    for (int column : layout.columnWidths)
        setValue(grid.append_child("w:gridCol"), "w:w", number(column));

    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        const DocumentBuilder::RowSpec& rowSpec = layout.rows[r];
        // Word keeps a table on one page when every row but the last keeps with the next.
        const bool keepWithNext = layout.keepTogether && r + 1 < layout.rows.size();
        pugi::xml_node row = table.append_child("w:tr");
        pugi::xml_node rowProperties = row.append_child("w:trPr");
        // Keeps a single row from breaking across two pages.
        rowProperties.append_child("w:cantSplit");
        if (rowSpec.height > 0) {
            pugi::xml_node height = rowProperties.append_child("w:trHeight");
            setValue(height, "w:val", number(rowSpec.height));
            // The height is a minimum, so a row still grows when its text needs more room.
            height.append_attribute("w:hRule") = "atLeast";
        }
        // Index of the grid column where the next cell starts; it advances by spans, not by cells.
        int column = 0;
        for (const DocumentBuilder::CellSpec& cellSpec : rowSpec.cells) {
            // A span of 0 or less counts as one column, so column always moves forward.
            const int span = std::max(1, cellSpec.span);
            int cellWidth = 0;
            // With columns of 1000, 2000 and 3000, a first cell of span 2 is 3000 wide and the
            // next starts at column 2, also 3000 wide. Columns past the end of the grid add no
            // width.
            for (int i = column; i < column + span && i < int(layout.columnWidths.size()); ++i)
                cellWidth += layout.columnWidths[std::size_t(i)];
            column += span;

            pugi::xml_node cell = row.append_child("w:tc");
            pugi::xml_node cellProperties = cell.append_child("w:tcPr");
            pugi::xml_node tcW = cellProperties.append_child("w:tcW");
            setValue(tcW, "w:w", number(cellWidth));
            tcW.append_attribute("w:type") = "dxa";
            if (span > 1)
                setValue(cellProperties.append_child("w:gridSpan"), "w:val", number(span));
            // A vertical merge needs a cell in every row it covers: the top one says "restart",
            // and those below carry a bare vMerge, which means continue. Rows under a merged cell
            // therefore still list a Continue cell, or their later cells would shift left.
            if (cellSpec.merge == DocumentBuilder::CellSpec::Merge::Start)
                cellProperties.append_child("w:vMerge").append_attribute("w:val") = "restart";
            else if (cellSpec.merge == DocumentBuilder::CellSpec::Merge::Continue)
                cellProperties.append_child("w:vMerge");
            if (cellSpec.shaded) {
                pugi::xml_node shade = cellProperties.append_child("w:shd");
                // "clear" means no pattern, so only the fill colour shows.
                shade.append_attribute("w:val") = "clear";
                shade.append_attribute("w:color") = "auto";
                shade.append_attribute("w:fill") = "E7E6E6";
            }
            cellProperties.append_child("w:vAlign").append_attribute("w:val") = "center";
            // A cell's own format replaces the table's as a whole; fields it leaves unset are not
            // taken from the table format.
            writeParagraphs(cell, cellSpec.text, cellSpec.format.value_or(layout.format), {}, keepWithNext);
        }
    }
}

} // namespace

DocumentBuilder& DocumentBuilder::paragraph(const QString& text)
{
    return paragraph(text, Format{});
}

DocumentBuilder& DocumentBuilder::paragraph(const QString& text, const Format& format)
{
    Block block;
    // The block keeps its own copy of the text and format, since rendering happens later.
    block.text = text;
    block.format = format;
    m_blocks.push_back(std::move(block));
    return *this;
}

DocumentBuilder& DocumentBuilder::table(const TableSpec& table)
{
    Block block;
    block.isTable = true;
    // The layout is copied, so the caller may change and reuse its TableSpec for the next table.
    block.table = table;
    m_blocks.push_back(std::move(block));
    return *this;
}

// Builds a new XML tree from the blocks on each call and leaves them untouched, so more blocks can
// be added afterwards and the document rendered again.
QByteArray DocumentBuilder::toBytes() const
{
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = xml.append_child("w:document");
    root.append_attribute("xmlns:w") = wordxml::kMainNamespace;
    root.append_attribute("xmlns:r") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    pugi::xml_node body = root.append_child("w:body");

    // Created before any block because sectPr must be the last child of the body; every block is
    // then inserted in front of it.
    pugi::xml_node section = body.append_child("w:sectPr");
    pugi::xml_node page = section.append_child("w:pgSz");
    // A4 portrait in twentieths of a point: 11906 by 16838 is 210 by 297 mm. By the same unit the
    // margins of 1134 are 2 cm, and the header and footer distances of 567 are 1 cm.
    page.append_attribute("w:w") = "11906";
    page.append_attribute("w:h") = "16838";
    pugi::xml_node margins = section.append_child("w:pgMar");
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
        margins.append_attribute(side) = "1134";
    margins.append_attribute("w:header") = "567";
    margins.append_attribute("w:footer") = "567";
    margins.append_attribute("w:gutter") = "0";

    // Stays false when there are no blocks, so an empty builder adds no paragraph.
    bool lastWasTable = false;
    for (const Block& block : m_blocks) {
        if (block.isTable) {
            writeTable(body, section, block.table);
        } else {
            writeParagraphs(body, block.text, block.format, section);
        }
        lastWasTable = block.isTable;
    }
    // A document may not end with a table: Word wants a paragraph after it.
    if (lastWasTable)
        writeParagraphs(body, {}, Format{}, section);

    ByteWriter writer;
    xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);

    // Gives every part the same fixed time, so the clock does not influence the output.
    const auto entry = [](const char* name, QByteArray data) {
        return Package::Entry{QByteArray(name), std::move(data), kFixedTime};
    };
    // The names here must match the content type overrides and the relationship targets above, or
    // Word cannot find the parts.
    return Package::write({entry("[Content_Types].xml", kContentTypes), entry("_rels/.rels", kPackageRels),
                           entry("word/document.xml", writer.bytes),
                           entry("word/_rels/document.xml.rels", kDocumentRels),
                           entry("word/styles.xml", kStyles)});
}

void DocumentBuilder::save(const QString& path) const
{
    Package::saveAtomically(path, toBytes());
}

} // namespace zcps::docx
