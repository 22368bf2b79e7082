/*
 * Converts a workbook to JSON text and back, and maps old template paths to the JSON files.
 * Reading goes from file to bytes to a JSON document, then sheet by sheet through small checked
 * readers that throw Malformed on a bad value; fromJson() turns that into a result code. The
 * sheets are gathered in a separate workbook, which replaces the caller's once everything has been
 * read. Writing leaves out many default values, so the defaults assumed by the reading functions
 * must agree with those the writing functions skip.
 */
#include "report/SheetTemplateFile.h"

#include "app/InputFiles.h"
#include "app/SafeFiles.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zcps::report {

namespace {

// Marks a file as a template: toJson() writes it and fromJson() refuses a file without it, so
// changing it shuts out the templates already saved.
const QString kFormat = QStringLiteral("zcps-report-sheet");
constexpr qint64 kMaxCells = 1'000'000;

// Gives "#rrggbb", which readColour() takes back. Transparency is not kept.
QString colourName(QRgb colour)
{
    return QColor(colour).name(QColor::HexRgb);
}

// A malformed part of a template; caught once and turned into "not a template".
struct Malformed
{
};

// A value that is not a string, or not a colour Qt knows, counts as malformed. The result is fully
// opaque.
QRgb readColour(const QJsonValue& value)
{
    const QColor colour(value.toString());
    if (!colour.isValid())
        throw Malformed{};
    return colour.rgb();
}

// Both limits are inclusive. JSON numbers are doubles, so the comparison after the cast refuses
// fractions: 3.5 becomes 3 and no longer matches. An absent value is not a number and is refused
// too, which makes a field read without a contains() test compulsory. With high below low nothing
// passes.
int readIndex(const QJsonValue& value, int low, int high)
{
    if (!value.isDouble())
        throw Malformed{};
    const double d = value.toDouble();
    const int i = int(d);
    if (i != d || i < low || i > high)
        throw Malformed{};
    return i;
}

// Used for font sizes, column widths and row heights. 2000 itself is allowed; zero is not.
double readSize(const QJsonValue& value)
{
    if (!value.isDouble() || value.toDouble() <= 0 || value.toDouble() > 2000)
        throw Malformed{};
    return value.toDouble();
}

// Apart from the alignment, a property is written when it differs from what styleFromJson()
// assumes for an absent one. Wrapping is on by default, so it is the false that gets written.
QJsonObject styleToJson(const CellStyle& style)
{
    QJsonObject o;
    o[QStringLiteral("align")] = style.alignment;
    if (!style.fontName.isEmpty())
        o[QStringLiteral("font")] = style.fontName;
    if (style.fontSize > 0)
        o[QStringLiteral("size")] = style.fontSize;
    if (style.bold)
        o[QStringLiteral("bold")] = true;
    if (!style.wrap)
        o[QStringLiteral("wrap")] = false;
    if (style.border)
        o[QStringLiteral("border")] = true;
    if (style.background)
        o[QStringLiteral("background")] = colourName(*style.background);
    return o;
}

CellStyle styleFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        throw Malformed{};
    const QJsonObject o = value.toObject();
    CellStyle style;
    // Without this field the alignment stays as CellStyle sets it, and likewise the size and
    // background below.
    if (o.contains(QStringLiteral("align")))
        style.alignment = readIndex(o[QStringLiteral("align")], 0, 63);
    // An absent font name stays empty, which SheetPainter takes as the sheet's own font.
    style.fontName = o[QStringLiteral("font")].toString();
    if (o.contains(QStringLiteral("size")))
        style.fontSize = readSize(o[QStringLiteral("size")]);
    style.bold = o[QStringLiteral("bold")].toBool(false);
    style.wrap = o[QStringLiteral("wrap")].toBool(true);
    style.border = o[QStringLiteral("border")].toBool(false);
    if (o.contains(QStringLiteral("background")))
        style.background = readColour(o[QStringLiteral("background")]);
    return style;
}

QJsonObject sheetToJson(const ReportSheet& sheet)
{
    QJsonObject o;
    o[QStringLiteral("name")] = sheet.name;
    // The counts are one past the last column and row, while the file holds the last ones: a form
    // of 5 columns has columnCount() 6 and is written as 5.
    o[QStringLiteral("columns")] = sheet.columnCount() - 1;
    o[QStringLiteral("rows")] = sheet.rowCount() - 1;
    o[QStringLiteral("font")] =
        QJsonObject{{QStringLiteral("name"), sheet.fontName}, {QStringLiteral("size"), sheet.fontSize}};
    QJsonArray widths;
    // Entry 0 belongs to column 1, and sheetFromJson() adds the 1 back. The row heights work the
    // same way.
    for (int c = 1; c < sheet.columnCount(); ++c)
        widths.append(sheet.columnWidth(c));
    o[QStringLiteral("columnWidths")] = widths;
    QJsonArray heights;
    for (int r = 1; r < sheet.rowCount(); ++r)
        heights.append(sheet.rowHeight(r));
    o[QStringLiteral("rowHeights")] = heights;
    const PageSetup& page = sheet.page;
    o[QStringLiteral("page")] =
        QJsonObject{{QStringLiteral("landscape"), page.landscape},
                    {QStringLiteral("margins"),
                     QJsonArray{page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}},
                    {QStringLiteral("fitToWidth"), page.fitToWidth},
                    {QStringLiteral("centreHorizontally"), page.centreHorizontally}};
    o[QStringLiteral("view")] = QJsonObject{{QStringLiteral("rowLabels"), sheet.showRowLabels},
                                            {QStringLiteral("columnLabels"), sheet.showColumnLabels},
                                            {QStringLiteral("horizontalScroll"), sheet.showHorizontalScroll},
                                            {QStringLiteral("verticalScroll"), sheet.showVerticalScroll}};

    // Cells share styles through this table and store an index into it. Indexes follow first use:
    // cells styled A, B, A get 0, 1, 0 and the table holds two entries.
    std::vector<CellStyle> styles;
    QJsonArray cells;
    // The measure of what is default: colour and style are written when they differ from this
    // cell's.
    const ReportCell blank;
    for (int r = 1; r < sheet.rowCount(); ++r) {
        for (int c = 1; c < sheet.columnCount(); ++c) {
            const ReportCell& cell = *sheet.cell(c, r);
            QJsonObject j;
            if (!cell.text.isEmpty())
                j[QStringLiteral("text")] = cell.text;
            if (!cell.annotation.isEmpty())
                j[QStringLiteral("note")] = cell.annotation;
            if (cell.number)
                j[QStringLiteral("number")] = *cell.number;
            if (cell.zeroBlank)
                j[QStringLiteral("zeroBlank")] = true;
            if (cell.fixed)
                j[QStringLiteral("fixed")] = true;
            if (cell.textColour != blank.textColour)
                j[QStringLiteral("colour")] = colourName(cell.textColour);
            if (!(cell.style == blank.style)) {
                auto found = std::find(styles.begin(), styles.end(), cell.style);
                // insert() may move the vector's storage, so found is taken from its result; the
                // index below is computed from that.
                if (found == styles.end())
                    found = styles.insert(styles.end(), cell.style);
                j[QStringLiteral("style")] = int(found - styles.begin());
            }
            // A cell with nothing of its own is left out and comes back blank from the new sheet.
            // The position is added after this test, since with it the object would never be
            // empty.
            if (j.isEmpty())
                continue;
            j[QStringLiteral("col")] = c;
            j[QStringLiteral("row")] = r;
            cells.append(j);
        }
    }
    QJsonArray styleArray;
    for (const CellStyle& s : styles)
        styleArray.append(styleToJson(s));
    o[QStringLiteral("styles")] = styleArray;
    o[QStringLiteral("cells")] = cells;
    QJsonArray merges;
    // Both corners belong to the block: [2, 1, 4, 1] joins columns 2 to 4 of row 1.
    for (const Merge& m : sheet.merges())
        merges.append(QJsonArray{m.column, m.row, m.lastColumn, m.lastRow});
    o[QStringLiteral("merges")] = merges;
    return o;
}

ReportSheet sheetFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        throw Malformed{};
    const QJsonObject o = value.toObject();
    // Each limit is reasonable alone, but together they would allow 16384 * 1048576 =
    // 17,179,869,184 cells. That is more than an int holds, hence the 64-bit product below. The
    // test comes before the sheet is built, so an oversized claim costs no memory.
    const int lastColumn = readIndex(o[QStringLiteral("columns")], 0, 16384);
    const int lastRow = readIndex(o[QStringLiteral("rows")], 0, 1048576);
    // A template is a form of a few hundred cells; a file claiming millions is no template of ours.
    if (qint64(lastColumn) * lastRow > kMaxCells)
        throw Malformed{};
    ReportSheet sheet(o[QStringLiteral("name")].toString(), lastColumn, lastRow);

    const QJsonObject font = o[QStringLiteral("font")].toObject();
    if (font.contains(QStringLiteral("name")))
        sheet.fontName = font[QStringLiteral("name")].toString();
    if (font.contains(QStringLiteral("size")))
        sheet.fontSize = readSize(font[QStringLiteral("size")]);

    const QJsonArray widths = o[QStringLiteral("columnWidths")].toArray();
    // Fewer widths than columns are fine, and the remaining columns keep the width the sheet gave
    // them; more are refused, as they would name columns that do not exist. Heights follow the
    // same rule.
    if (widths.size() > lastColumn)
        throw Malformed{};
    for (int i = 0; i < widths.size(); ++i)
        sheet.setColumnWidth(i + 1, readSize(widths[i]));
    const QJsonArray heights = o[QStringLiteral("rowHeights")].toArray();
    if (heights.size() > lastRow)
        throw Malformed{};
    for (int i = 0; i < heights.size(); ++i)
        sheet.setRowHeight(i + 1, readSize(heights[i]));

    // Without a page object the sheet keeps the setup it was built with. With one, each absent
    // flag gets the default named here.
    if (o.contains(QStringLiteral("page"))) {
        const QJsonObject p = o[QStringLiteral("page")].toObject();
        PageSetup& page = sheet.page;
        page.landscape = p[QStringLiteral("landscape")].toBool(false);
        const QJsonArray margins = p[QStringLiteral("margins")].toArray();
        // An absent or empty list keeps the margins. Otherwise it must hold four, in the order
        // left, top, right, bottom used by sheetToJson().
        if (!margins.isEmpty()) {
            if (margins.size() != 4)
                throw Malformed{};
            page.marginLeft = margins[0].toDouble();
            page.marginTop = margins[1].toDouble();
            page.marginRight = margins[2].toDouble();
            page.marginBottom = margins[3].toDouble();
        }
        page.fitToWidth = p[QStringLiteral("fitToWidth")].toBool(true);
        page.centreHorizontally = p[QStringLiteral("centreHorizontally")].toBool(true);
    }
    // An absent view object reads as an empty one, so the labels and scroll bars are then shown.
    const QJsonObject view = o[QStringLiteral("view")].toObject();
    sheet.showRowLabels = view[QStringLiteral("rowLabels")].toBool(true);
    sheet.showColumnLabels = view[QStringLiteral("columnLabels")].toBool(true);
    sheet.showHorizontalScroll = view[QStringLiteral("horizontalScroll")].toBool(true);
    sheet.showVerticalScroll = view[QStringLiteral("verticalScroll")].toBool(true);

    // Styles must be read before the cells, which refer to them by position.
    std::vector<CellStyle> styles;
    for (const QJsonValue& s : o[QStringLiteral("styles")].toArray())
        styles.push_back(styleFromJson(s));
    for (const QJsonValue& v : o[QStringLiteral("cells")].toArray()) {
        if (!v.isObject())
            throw Malformed{};
        const QJsonObject j = v.toObject();
        // Column and row are compulsory and must lie inside the sheet. In a sheet with no columns
        // or no rows the upper limit is 0, so any cell entry is refused.
        ReportCell* cell = sheet.cell(readIndex(j[QStringLiteral("col")], 1, lastColumn),
                                      readIndex(j[QStringLiteral("row")], 1, lastRow));
        if (!cell)
            throw Malformed{};
        cell->text = j[QStringLiteral("text")].toString();
        cell->annotation = j[QStringLiteral("note")].toString();
        if (j.contains(QStringLiteral("number"))) {
            if (!j[QStringLiteral("number")].isDouble())
                throw Malformed{};
            cell->number = j[QStringLiteral("number")].toDouble();
        }
        cell->zeroBlank = j[QStringLiteral("zeroBlank")].toBool(false);
        cell->fixed = j[QStringLiteral("fixed")].toBool(false);
        if (j.contains(QStringLiteral("colour")))
            cell->textColour = readColour(j[QStringLiteral("colour")]);
        if (j.contains(QStringLiteral("style")))
            cell->style =
                styles.at(std::size_t(readIndex(j[QStringLiteral("style")], 0, int(styles.size()) - 1)));
    }
    for (const QJsonValue& v : o[QStringLiteral("merges")].toArray()) {
        const QJsonArray m = v.toArray();
        if (m.size() != 4)
            throw Malformed{};
        const Merge block{readIndex(m[0], 1, lastColumn), readIndex(m[1], 1, lastRow),
                          readIndex(m[2], 1, lastColumn), readIndex(m[3], 1, lastRow)};
        // Equal corners pass, so a block may be one column wide or one row high; reversed corners
        // are refused.
        if (block.lastColumn < block.column || block.lastRow < block.row)
            throw Malformed{};
        sheet.merge(block);
    }
    return sheet;
}

} // namespace

QString SheetTemplateFile::templatePath(const QString& cllPath)
{
    QString path = cllPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The ending is matched in any case: "forms\a.CLL" becomes "forms/a.sheet.json". A path with
    // another ending changes in its slashes alone.
    if (path.endsWith(QLatin1String(".cll"), Qt::CaseInsensitive))
        path = path.left(path.size() - 4) + QStringLiteral(".sheet.json");
    return path;
}

int SheetTemplateFile::read(const QString& path, ReportWorkbook& into)
{
    const QFileInfo info(path);
    // Tested apart from the reading, so that a missing file and one that cannot be read give
    // different results.
    if (!info.exists())
        return ReportWorkbook::kMissing;
    const InputFile file = readInputFile(path, inputLimit::kTemplate);
    if (!file.ok())
        return ReportWorkbook::kUnreadable;
    return fromJson(file.bytes, into);
}

int SheetTemplateFile::fromJson(const QByteArray& json, ReportWorkbook& into)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ReportWorkbook::kNotATemplate;
    const QJsonObject root = document.object();
    // The version must equal kVersion exactly; older and newer files are both refused.
    const QJsonValue version = root[QStringLiteral("version")];
    if (root[QStringLiteral("format")].toString() != kFormat || !version.isDouble() ||
        version.toDouble() != kVersion)
        return ReportWorkbook::kNotATemplate;
    try {
        std::vector<ReportSheet> sheets;
        const QJsonArray array = root[QStringLiteral("sheets")].toArray();
        // An absent list reads as empty, so a file without sheets is refused before the workbook
        // is touched.
        if (array.isEmpty())
            return ReportWorkbook::kNotATemplate;
        for (const QJsonValue& s : array)
            sheets.push_back(sheetFromJson(s));
        // An absent index means the first sheet, while one beyond the last sheet makes the file
        // malformed rather than being corrected.
        const int current = root.contains(QStringLiteral("currentSheet"))
                                ? readIndex(root[QStringLiteral("currentSheet")], 0, int(sheets.size()) - 1)
                                : 0;
        // Filled apart from the caller's workbook: a Malformed thrown while reading leaves that
        // one as it was. The move then replaces the whole object, its held copy block and palette
        // included.
        ReportWorkbook loaded;
        loaded.setSheets(std::move(sheets), current);
        loaded.showSheetTabs(root[QStringLiteral("showTabs")].toBool(true) ? 1 : 0);
        into = std::move(loaded);
    } catch (const Malformed&) {
        return ReportWorkbook::kNotATemplate;
    } catch (const std::out_of_range&) {
        return ReportWorkbook::kNotATemplate;
    }
    return 1;
}

QByteArray SheetTemplateFile::toJson(const ReportWorkbook& workbook)
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = kVersion;
    // Which sheet is current and whether tabs show belong to the workbook, so they stand beside
    // the sheets and not inside them.
    root[QStringLiteral("currentSheet")] = workbook.currentSheet();
    root[QStringLiteral("showTabs")] = workbook.sheetTabsShown();
    QJsonArray sheets;
    for (const ReportSheet& sheet : workbook.sheets())
        sheets.append(sheetToJson(sheet));
    root[QStringLiteral("sheets")] = sheets;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void SheetTemplateFile::write(const ReportWorkbook& workbook, const QString& path)
{
    // The text is complete before writeWholeFile() is called. A failure reported by it becomes a
    // ReportError with the same code, and the message names the path and the reason.
    if (const auto error = writeWholeFile(path, toJson(workbook)))
        throw ReportError(error->code, QStringLiteral("无法写入文件：%1（%2）").arg(path, error->text));
}

} // namespace zcps::report
