/*
 * Reads and rewrites the text and fonts of table cells directly in a pugixml tree of a Word
 * document. For reading, tableCells picks the cells and cellText walks one, passing each paragraph
 * on to collectRunText. For writing, setCellText copies the leading formats, empties the cell and
 * has appendParagraphs rebuild it, while setCellFont changes the properties in place through
 * ensureChild, which keeps them in schema order. Nothing is remembered between calls: the nodes
 * are handles into the caller's tree, so a change shows there at once and a handle to a removed
 * node must not be used again.
 */
#include "docx/WordXml.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <QStringList>

namespace zcps::docx::wordxml {

namespace {

// The type is tested too, because processing instructions also have names. A null node gives
// false, so callers need not check first.
bool named(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The schema's element sequences of the property blocks we write into.
const std::vector<const char*>& sequenceOf(const char* properties)
{
    // An element's index is its rank: ensureChild compares ranks to find where a new element goes,
    // so the order of these lists matters and not just their contents. A new w:sz, for example,
    // goes after w:rFonts and before w:lang.
    static const std::vector<const char*> runProperties{"w:ins",
                                                        "w:del",
                                                        "w:moveFrom",
                                                        "w:moveTo",
                                                        "w:rStyle",
                                                        "w:rFonts",
                                                        "w:b",
                                                        "w:bCs",
                                                        "w:i",
                                                        "w:iCs",
                                                        "w:caps",
                                                        "w:smallCaps",
                                                        "w:strike",
                                                        "w:dstrike",
                                                        "w:outline",
                                                        "w:shadow",
                                                        "w:emboss",
                                                        "w:imprint",
                                                        "w:noProof",
                                                        "w:snapToGrid",
                                                        "w:vanish",
                                                        "w:webHidden",
                                                        "w:color",
                                                        "w:spacing",
                                                        "w:w",
                                                        "w:kern",
                                                        "w:position",
                                                        "w:sz",
                                                        "w:szCs",
                                                        "w:highlight",
                                                        "w:u",
                                                        "w:effect",
                                                        "w:bdr",
                                                        "w:shd",
                                                        "w:fitText",
                                                        "w:vertAlign",
                                                        "w:rtl",
                                                        "w:cs",
                                                        "w:em",
                                                        "w:lang",
                                                        "w:eastAsianLayout",
                                                        "w:specVanish",
                                                        "w:oMath",
                                                        "w:rPrChange"};
    static const std::vector<const char*> paragraphProperties{"w:pStyle",
                                                              "w:keepNext",
                                                              "w:keepLines",
                                                              "w:pageBreakBefore",
                                                              "w:framePr",
                                                              "w:widowControl",
                                                              "w:numPr",
                                                              "w:suppressLineNumbers",
                                                              "w:pBdr",
                                                              "w:shd",
                                                              "w:tabs",
                                                              "w:suppressAutoHyphens",
                                                              "w:kinsoku",
                                                              "w:wordWrap",
                                                              "w:overflowPunct",
                                                              "w:topLinePunct",
                                                              "w:autoSpaceDE",
                                                              "w:autoSpaceDN",
                                                              "w:bidi",
                                                              "w:adjustRightInd",
                                                              "w:snapToGrid",
                                                              "w:spacing",
                                                              "w:ind",
                                                              "w:contextualSpacing",
                                                              "w:mirrorIndents",
                                                              "w:suppressOverlap",
                                                              "w:jc",
                                                              "w:textDirection",
                                                              "w:textAlignment",
                                                              "w:textboxTightWrap",
                                                              "w:outlineLvl",
                                                              "w:divId",
                                                              "w:cnfStyle",
                                                              "w:rPr",
                                                              "w:sectPr",
                                                              "w:pPrChange"};
    static const std::vector<const char*> cellProperties{
        "w:cnfStyle", "w:tcW",   "w:gridSpan",      "w:hMerge",    "w:vMerge", "w:tcBorders", "w:shd",
        "w:noWrap",   "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"};
    static const std::vector<const char*> tableProperties{"w:tblStyle",
                                                          "w:tblpPr",
                                                          "w:tblOverlap",
                                                          "w:bidiVisual",
                                                          "w:tblStyleRowBandSize",
                                                          "w:tblStyleColBandSize",
                                                          "w:tblW",
                                                          "w:jc",
                                                          "w:tblCellSpacing",
                                                          "w:tblInd",
                                                          "w:tblBorders",
                                                          "w:shd",
                                                          "w:tblLayout",
                                                          "w:tblCellMar",
                                                          "w:tblLook"};
    static const std::vector<const char*> rowProperties{
        "w:cnfStyle",  "w:divId",    "w:gridBefore", "w:gridAfter",      "w:wBefore", "w:wAfter",
        "w:cantSplit", "w:trHeight", "w:tblHeader",  "w:tblCellSpacing", "w:jc",      "w:hidden"};
    // Any other block gets the empty list, with which ensureChild simply appends.
    static const std::vector<const char*> none;
    if (std::strcmp(properties, "w:rPr") == 0)
        return runProperties;
    if (std::strcmp(properties, "w:pPr") == 0)
        return paragraphProperties;
    if (std::strcmp(properties, "w:tcPr") == 0)
        return cellProperties;
    if (std::strcmp(properties, "w:tblPr") == 0)
        return tableProperties;
    if (std::strcmp(properties, "w:trPr") == 0)
        return rowProperties;
    return none;
}

// Gives -1 for a name not in the list. That is below every real rank, so ensureChild never takes
// an unknown sibling for a later one.
int positionIn(const std::vector<const char*>& sequence, const char* name)
{
    for (std::size_t i = 0; i < sequence.size(); ++i)
        if (std::strcmp(sequence[i], name) == 0)
            return int(i);
    return -1;
}

// Overwrites an existing attribute instead of appending a second one of the same name, which would
// not be well-formed XML.
void setAttribute(pugi::xml_node node, const char* name, const char* value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value);
}

// Word's on/off rule: no element means off, an element without w:val means on, and with w:val only
// 0, false and off switch it off. So a w:vanish with the value 0 leaves the run visible.
bool isOn(pugi::xml_node toggle)
{
    if (!toggle)
        return false;
    const pugi::xml_attribute value = toggle.attribute("w:val");
    if (!value)
        return true;
    const char* v = value.value();
    return std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0 && std::strcmp(v, "off") != 0;
}

// A template may nest elements tens of thousands deep: every walk below keeps its own stack
// instead of recursing, so no template can overflow the program's stack.

// Inside a paragraph: what Word's range text shows (no deleted, hidden or drawing content).
void collectRunText(pugi::xml_node paragraph, QString& out)
{
    // Elements left out with all they contain. Tracked insertions (w:ins, w:moveTo) are not
    // listed, so the walk goes into them and their text counts, while deleted text does not.
    static const std::initializer_list<const char*> skipped{
        "w:pPr",       "w:rPr",     "w:del",    "w:moveFrom", "w:sdtPr",
        "w:sdtEndPr",  "w:drawing", "w:pict",   "w:object",   "mc:AlternateContent",
        "w:instrText", "w:delText", "w:fldData"};
    std::vector<pugi::xml_node> resume; // where each open level goes on
    pugi::xml_node child = paragraph.first_child();
    for (;;) {
        // The end of a level. The saved sibling may itself be null, when the element entered was
        // the last of its level, so the test is made again before it is used.
        if (!child) {
            if (resume.empty())
                return;
            child = resume.back();
            resume.pop_back();
            continue;
        }
        const pugi::xml_node next = child.next_sibling();
        const char* name = child.name();
        bool skip = child.type() != pugi::node_element;
        for (const char* s : skipped)
            skip = skip || std::strcmp(name, s) == 0;
        // A run without w:rPr gives a null node here, which isOn takes as off.
        if (!skip && std::strcmp(name, "w:r") == 0 && isOn(child.child("w:rPr").child("w:vanish")))
            skip = true;
        if (skip) {
            child = next;
            continue;
        }
        if (std::strcmp(name, "w:t") == 0) {
            out += QString::fromUtf8(child.text().get());
        } else if (std::strcmp(name, "w:tab") == 0) {
            out += QLatin1Char('\t');
        } else if (std::strcmp(name, "w:br") == 0) {
            // A missing w:type reads as an empty string and so falls to the plain line break. The
            // codes are those of Word's range text: 11 for a line break, 12 for a page break, 14
            // for a column break.
            const char* type = child.attribute("w:type").value();
            if (std::strcmp(type, "page") == 0)
                out += QChar(12);
            else if (std::strcmp(type, "column") == 0)
                out += QChar(14);
            else
                out += QChar(11);
        } else if (std::strcmp(name, "w:cr") == 0) {
            out += QChar(11);
        } else if (std::strcmp(name, "w:noBreakHyphen") == 0) {
            out += QChar(30);
        } else if (std::strcmp(name, "w:softHyphen") == 0) {
            out += QChar(31);
        } else if (std::strcmp(name, "w:sym") == 0) {
            bool ok = false;
            // w:char holds a hexadecimal code: F0B7 becomes the single character U+F0B7. A
            // missing, unreadable or zero code adds nothing, and a larger one would not fit into
            // one QChar.
            const uint code = QString::fromLatin1(child.attribute("w:char").value()).toUInt(&ok, 16);
            if (ok && code > 0 && code <= 0xFFFF)
                out += QChar(char16_t(code));
        } else {
            // Whatever is left, such as a run or a hyperlink, is entered, and its next sibling is
            // saved for when its contents are done. An element without children comes straight
            // back through the null test above.
            resume.push_back(next);
            child = child.first_child();
            continue;
        }
        child = next;
    }
}

// The text of the paragraphs and tables of a cell or body, as Word's range gives it.
void collectBlockText(pugi::xml_node container, QString& out)
{
    // One piece of pending work. The steps form a stack, so what is pushed last is done first;
    // from has a meaning only for CellEnd.
    struct Step
    {
        enum class Kind
        {
            Block,     // the paragraphs and tables inside node
            Paragraph, // one paragraph and its end
            Cell,      // a cell: its blocks, then its end mark
            CellEnd,   // closes the cell whose text began at `from`
            RowEnd,    // a table row's end mark
        } kind;
        pugi::xml_node node;
        qsizetype from = 0;
    };
    std::vector<Step> steps{{Step::Kind::Block, container}};
    while (!steps.empty()) {
        // Taken as a copy, because pop_back destroys the entry and the pushes below may move the
        // whole stack.
        const Step step = steps.back();
        steps.pop_back();
        switch (step.kind) {
        case Step::Kind::RowEnd:
            out += QStringLiteral("\r\a");
            break;
        case Step::Kind::CellEnd:
            // The return of the cell's last paragraph is also the first half of its end mark, so
            // only the bell is added. A cell that ends with a nested table, or has no text, gets
            // both characters. Comparing with from keeps an empty cell from using a return written
            // before it began. A row with the cells A and B gives A\r\aB\r\a and then \r\a for the
            // row.
            if (out.size() > step.from && out.endsWith(QLatin1Char('\r')))
                out += QLatin1Char('\a');
            else
                out += QStringLiteral("\r\a");
            break;
        case Step::Kind::Cell:
            // The end goes onto the stack first so that it runs after the contents; out.size() is
            // taken now, before the cell adds any text.
            steps.push_back({Step::Kind::CellEnd, {}, out.size()});
            steps.push_back({Step::Kind::Block, step.node});
            break;
        case Step::Kind::Paragraph:
            collectRunText(step.node, out);
            out += QLatin1Char('\r');
            break;
        case Step::Kind::Block: {
            // Gathered in document order, pushed in reverse so that they are taken in that order.
            std::vector<Step> inner;
            for (pugi::xml_node child : step.node.children()) {
                if (named(child, "w:p")) {
                    inner.push_back({Step::Kind::Paragraph, child});
                } else if (named(child, "w:tbl")) {
                    // Rows and cells are fetched through children, so those inside content
                    // controls are found too.
                    for (pugi::xml_node row : children(child, "w:tr")) {
                        for (pugi::xml_node cell : children(row, "w:tc"))
                            inner.push_back({Step::Kind::Cell, cell});
                        inner.push_back({Step::Kind::RowEnd, {}});
                    }
                } else if (named(child, "w:sdt")) {
                    // Without w:sdtContent this is a null node, whose block step finds no children
                    // and adds nothing.
                    inner.push_back({Step::Kind::Block, child.child("w:sdtContent")});
                } else if (named(child, "w:customXml")) {
                    inner.push_back({Step::Kind::Block, child});
                }
            }
            steps.insert(steps.end(), inner.rbegin(), inner.rend());
            break;
        }
        }
    }
}

// Searches in document order at any depth, nested tables included, but does not test node itself.
// Gives a null node when nothing matches; find_node does not recurse.
pugi::xml_node firstDescendant(pugi::xml_node node, const char* name)
{
    return node.find_node([name](pugi::xml_node n) { return named(n, name); });
}

// The run properties that speak for the cell's format: the first run's, else the first paragraph mark's.
pugi::xml_node leadingRunProperties(pugi::xml_node cell)
{
    const pugi::xml_node run = firstDescendant(cell, "w:r");
    // Once there is a run it decides alone: if it has no w:rPr the result is null, and the
    // paragraph mark is not asked.
    if (run)
        return run.child("w:rPr");
    return firstDescendant(cell, "w:p").child("w:pPr").child("w:rPr");
}

// Sets one font for all four script slots, and the size for normal and complex scripts. Sizes are
// stored in half points, so 10.5 points arrives here as 21.
void setFontProperties(pugi::xml_node runProperties, const QByteArray& name, int halfPoints)
{
    pugi::xml_node fonts = ensureChild(runProperties, "w:rFonts");
    // A theme font takes precedence over a font given by name, so a theme attribute left in place
    // would hide the new name.
    for (const char* theme : {"w:asciiTheme", "w:hAnsiTheme", "w:eastAsiaTheme", "w:cstheme"})
        fonts.remove_attribute(theme);
    for (const char* slot : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
        setAttribute(fonts, slot, name.constData());
    const QByteArray size = QByteArray::number(halfPoints);
    setAttribute(ensureChild(runProperties, "w:sz"), "w:val", size.constData());
    setAttribute(ensureChild(runProperties, "w:szCs"), "w:val", size.constData());
}

// Splits at \r, \n or \r\n, the pair counting as one break. A break at the very end adds no empty
// line, while one in the middle does: "a\r\nb\n" gives a and b, "a\n\nb" gives a, an empty line
// and b. Even empty text gives one line, so that appendParagraphs writes at least one paragraph,
// which a table cell must have.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

// Turns tabs and the codes 11 and 12 back into the elements collectRunText reads them from.
// Ordinary characters gather in pending and are flushed before each such element, which keeps the
// order: "a", tab, "b" becomes w:t, w:tab, w:t. The halves of a surrogate pair both pass the test
// below and stay next to each other, so they are converted to UTF-8 together.
void appendRunContent(pugi::xml_node run, const QString& line)
{
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        pugi::xml_node t = run.append_child("w:t");
        // Without this, Word drops spaces at the start and end of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(pending.toUtf8().constData());
        pending.clear();
    };
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            flush();
            run.append_child("w:tab");
        } else if (c == QChar(11)) {
            flush();
            run.append_child("w:br");
        } else if (c == QChar(12)) {
            flush();
            run.append_child("w:br").append_attribute("w:type") = "page";
        } else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            pending += c;
        }
        // Other control characters (the end-of-cell mark among them) cannot stand in XML text.
    }
    flush();
}

} // namespace

// Lists the children of that name in document order, looking through content controls and
// w:customXml as if their contents stood directly in parent. A row inside a content control thus
// comes between the plain rows around it. The walk does not go into a match or into any other
// element, so a table nested in a cell is not reported with the outer ones. The result is a
// separate list, so the caller may change the tree while going through it.
std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name)
{
    std::vector<pugi::xml_node> found;
    std::vector<pugi::xml_node> resume; // where each open wrapper's parent goes on
    pugi::xml_node child = parent.first_child();
    for (;;) {
        if (!child) {
            if (resume.empty())
                return found;
            child = resume.back();
            resume.pop_back();
            continue;
        }
        const pugi::xml_node next = child.next_sibling();
        if (named(child, name)) {
            found.push_back(child);
        } else if (named(child, "w:sdt") || named(child, "w:customXml")) {
            // Saves the place after the wrapper, then goes on inside it. An empty wrapper gives a
            // null child, which leads straight back to the saved place.
            resume.push_back(next);
            child = named(child, "w:sdt") ? child.child("w:sdtContent").first_child() : child.first_child();
            continue;
        }
        child = next;
    }
}

// Tables inside the cells of other tables are left out, because children stops at each match.
std::vector<pugi::xml_node> topLevelTables(pugi::xml_node body)
{
    return children(body, "w:tbl");
}

std::vector<pugi::xml_node> tableCells(pugi::xml_node table)
{
    std::vector<pugi::xml_node> cells;
    for (pugi::xml_node row : children(table, "w:tr")) {
        for (pugi::xml_node cell : children(row, "w:tc")) {
            const pugi::xml_node merge = cell.child("w:tcPr").child("w:vMerge");
            // Only "restart" begins a vertical merge; a w:vMerge with another value or none
            // continues the cell above. Of three cells merged downwards just the top one is
            // listed, so the later cells move up in the numbering. A cell without w:vMerge is
            // kept.
            if (merge && std::strcmp(merge.attribute("w:val").value(), "restart") != 0)
                continue;
            cells.push_back(cell);
        }
    }
    return cells;
}

// The cell is walked as a plain block, which adds no end mark for the cell itself, so it is added
// here by the rule of CellEnd. The paragraphs A and B give A\rB\r\a. As text starts out empty, no
// starting position has to be compared.
QString cellText(pugi::xml_node cell)
{
    QString text;
    collectBlockText(cell, text);
    if (text.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\a');
    else
        text += QStringLiteral("\r\a");
    return text;
}

// Replaces all contents with one paragraph per line of text. Each new paragraph takes the format
// of the cell's first paragraph and each new run that of its leading run; other formats in the
// cell, pictures and nested tables are lost.
void setCellText(pugi::xml_node cell, const QString& text)
{
    // Keep copies of the formats: the nodes themselves go with the old contents.
    pugi::xml_document formats;
    // If the cell has no such properties, append_copy gets a null node and returns one, and
    // appendParagraphs then leaves the properties out.
    const pugi::xml_node paragraphProperties =
        formats.append_copy(firstDescendant(cell, "w:p").child("w:pPr"));
    pugi::xml_node runProperties = formats.append_copy(leadingRunProperties(cell));
    if (runProperties) {
        // These mark a paragraph mark as a tracked change. They can come along when the format is
        // taken from a paragraph mark, and they have no place in the properties of a run.
        for (const char* mark : {"w:ins", "w:del", "w:moveFrom", "w:moveTo"})
            runProperties.remove_child(mark);
    }

    for (pugi::xml_node child = cell.first_child(); child;) {
        // Fetched before the removal, which destroys child and its links.
        const pugi::xml_node next = child.next_sibling();
        // w:tcPr stays because it holds the cell's width, merge and borders. The new paragraphs
        // are appended after it, as the schema wants.
        if (!named(child, "w:tcPr"))
            cell.remove_child(child);
        child = next;
    }
    appendParagraphs(cell, text, paragraphProperties, runProperties);
}

void setCellFont(pugi::xml_node cell, const QString& name, double points)
{
    const QByteArray fontName = name.toUtf8();
    const int halfPoints = int(std::lround(points * 2));
    std::vector<pugi::xml_node> runs;
    std::vector<pugi::xml_node> paragraphs;
    // find_node serves as a plain walk here: returning false keeps it going to the end. The nodes
    // are collected first so that the tree does not change under the walk.
    cell.find_node([&](pugi::xml_node n) {
        if (named(n, "w:r"))
            runs.push_back(n);
        else if (named(n, "w:p"))
            paragraphs.push_back(n);
        return false;
    });
    for (pugi::xml_node run : runs) {
        pugi::xml_node properties = run.child("w:rPr");
        // The schema wants w:rPr first in a run and w:pPr first in a paragraph, so a missing one
        // is put in front of the existing contents.
        if (!properties)
            properties = run.prepend_child("w:rPr");
        setFontProperties(properties, fontName, halfPoints);
    }
    // The paragraph marks get the font as well. In a cell without runs they are the only place
    // that holds it, and setCellText and cellFontName look there.
    for (pugi::xml_node paragraph : paragraphs) {
        pugi::xml_node properties = paragraph.child("w:pPr");
        if (!properties)
            properties = paragraph.prepend_child("w:pPr");
        setFontProperties(ensureChild(properties, "w:rPr"), fontName, halfPoints);
    }
}

// Prefers the East Asian font and falls back to the Latin one. Only the leading run properties
// themselves are read: a font that comes from a style or a theme gives an empty string.
QString cellFontName(pugi::xml_node cell)
{
    const pugi::xml_node fonts = leadingRunProperties(cell).child("w:rFonts");
    const char* name = fonts.attribute("w:eastAsia").value();
    if (!*name)
        name = fonts.attribute("w:ascii").value();
    return QString::fromUtf8(name);
}

// Converts half points to points: 21 gives 10.5. Without a size of its own the cell gives 0.
double cellFontSize(pugi::xml_node cell)
{
    return leadingRunProperties(cell).child("w:sz").attribute("w:val").as_int() / 2.0;
}

// Writes one paragraph per line, with its own copies of the properties, which may therefore belong
// to another document. With before set, each paragraph goes directly in front of that same node,
// so the lines keep their order: a and b before X give a, b, X.
void appendParagraphs(pugi::xml_node parent, const QString& text, pugi::xml_node paragraphProperties,
                      pugi::xml_node runProperties, pugi::xml_node before)
{
    for (const QString& line : splitLines(text)) {
        pugi::xml_node paragraph =
            before ? parent.insert_child_before("w:p", before) : parent.append_child("w:p");
        // Comes before the run is added, since w:pPr must be the first child; the same holds for
        // w:rPr in the run.
        if (paragraphProperties)
            paragraph.append_copy(paragraphProperties);
        // An empty line is a paragraph without a run, so it takes only the paragraph properties.
        if (line.isEmpty())
            continue;
        pugi::xml_node run = paragraph.append_child("w:r");
        if (runProperties)
            run.append_copy(runProperties);
        appendRunContent(run, line);
    }
}

// Returns the child of that name, creating it at its place in the schema's sequence if it is
// missing; Word may refuse a file whose property elements are out of order. The new element goes
// before the first sibling of a higher rank: w:spacing added to a w:pPr that holds w:pStyle and
// w:jc lands between the two.
pugi::xml_node ensureChild(pugi::xml_node properties, const char* name)
{
    if (pugi::xml_node existing = properties.child(name))
        return existing;
    const auto& sequence = sequenceOf(properties.name());
    const int position = positionIn(sequence, name);
    if (position >= 0) {
        for (pugi::xml_node child : properties.children()) {
            if (child.type() == pugi::node_element && positionIn(sequence, child.name()) > position)
                return properties.insert_child_before(name, child);
        }
    }
    // Reached when no sibling ranks later, or when the name or the block is not in the lists.
    return properties.append_child(name);
}

} // namespace zcps::docx::wordxml
