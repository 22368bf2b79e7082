/*
 * Holds the sheets of a report and gives callers access to cells by column, row and sheet index.
 * Cell calls go through cellAt(), and an address outside the cells reads as a default and ignores
 * writes. Changes to sheets, rows, names and view flags raise m_revision, by which a view knows
 * its layout is stale; changes to cell contents and the current cell do not. The workbook keeps at
 * least one sheet and a current index in range, so the current sheet can be used without a null
 * check.
 */
#include "report/ReportWorkbook.h"

#include "report/SheetTemplateFile.h"

#include <algorithm>

namespace zcps::report {

ReportWorkbook::ReportWorkbook()
{
    clear();
}

QString ReportWorkbook::openErrorText(int result, const QString& path)
{
    switch (result) {
    case kMissing:
        return QStringLiteral("缺少模板文件：%1").arg(path);
    case kUnreadable:
        return QStringLiteral("模板文件读取错误：%1").arg(path);
    // Any other result, not just one particular code, is reported as a format error.
    default:
        return QStringLiteral("模板文件格式错误：%1").arg(path);
    }
}

int ReportWorkbook::open(const QString& path, const QString& /*password*/)
{
    // Read into a separate workbook, so a failed read leaves this one as it was. On success
    // everything is replaced, the palette and the copied range included, so colour indices handed
    // out earlier no longer hold.
    ReportWorkbook loaded;
    const int result = SheetTemplateFile::read(path, loaded);
    if (result < 0)
        return result;
    const quint64 revision = m_revision;
    *this = std::move(loaded);
    // Counts on from the old revision, because the loaded workbook brings its own, which might
    // equal the one a view has already laid out. From 5 it goes to 6, whatever the loaded one
    // says.
    m_revision = revision + 1;
    return result;
}

void ReportWorkbook::save(const QString& path, int /*flags*/) const
{
    SheetTemplateFile::write(*this, path);
}

void ReportWorkbook::clear()
{
    // One sheet without cells rather than no sheet, so that index 0 stays valid.
    m_sheets.assign(1, ReportSheet(QString(), 0, 0));
    m_current = 0;
    m_currentColumn = 1;
    m_currentRow = 1;
    m_showTabs = true;
    m_palette.clear();
    m_clip = {};
    ++m_revision;
}

const ReportSheet* ReportWorkbook::sheet(int index) const
{
    return index >= 0 && index < sheetCount() ? &m_sheets[std::size_t(index)] : nullptr;
}

ReportSheet* ReportWorkbook::sheet(int index)
{
    return index >= 0 && index < sheetCount() ? &m_sheets[std::size_t(index)] : nullptr;
}

void ReportWorkbook::setSheets(std::vector<ReportSheet> sheets, int current)
{
    m_sheets = std::move(sheets);
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (m_sheets.empty())
        m_sheets.emplace_back(QString(), 0, 0);
    m_current = std::clamp(current, 0, sheetCount() - 1);
    ++m_revision;
}

int ReportWorkbook::addSheet(const ReportSheet& sheet)
{
    // The vector may move its sheets as it grows, so pointers from sheet() or cellAt() must not be
    // kept across this call. The current sheet stays the same.
    m_sheets.push_back(sheet);
    ++m_revision;
    return sheetCount() - 1;
}

void ReportWorkbook::setCurrentSheet(int index)
{
    if (index >= 0 && index < sheetCount()) {
        m_current = index;
        ++m_revision;
    }
}

int ReportWorkbook::rowCount(int sheetIndex) const
{
    const ReportSheet* s = sheet(sheetIndex);
    // A missing sheet gives 0, while a sheet without cells gives 1 for its label row.
    return s ? s->rowCount() : 0;
}

int ReportWorkbook::columnCount(int sheetIndex) const
{
    const ReportSheet* s = sheet(sheetIndex);
    return s ? s->columnCount() : 0;
}

const ReportCell* ReportWorkbook::cellAt(int col, int row, int sheetIndex) const
{
    const ReportSheet* s = sheet(sheetIndex);
    return s ? s->cell(col, row) : nullptr;
}

ReportCell* ReportWorkbook::cellAt(int col, int row, int sheetIndex)
{
    ReportSheet* s = sheet(sheetIndex);
    return s ? s->cell(col, row) : nullptr;
}

QString ReportWorkbook::text(int col, int row, int sheetIndex) const
{
    const ReportCell* c = cellAt(col, row, sheetIndex);
    return c ? c->shownText() : QString();
}

void ReportWorkbook::setText(int col, int row, int sheetIndex, const QString& text)
{
    if (ReportCell* c = cellAt(col, row, sheetIndex)) {
        c->text = text;
        // A number would win over the text in shownText(), so it has to go.
        c->number.reset();
    }
}

void ReportWorkbook::setNumber(int col, int row, int sheetIndex, double number)
{
    if (ReportCell* c = cellAt(col, row, sheetIndex)) {
        c->number = number;
        c->text.clear();
    }
}

void ReportWorkbook::setZeroDisplay(int col, int row, int sheetIndex, int blank)
{
    if (ReportCell* c = cellAt(col, row, sheetIndex))
        c->zeroBlank = blank != 0;
}

QString ReportWorkbook::annotation(int col, int row, int sheetIndex) const
{
    const ReportCell* c = cellAt(col, row, sheetIndex);
    return c ? c->annotation : QString();
}

void ReportWorkbook::setAnnotation(int col, int row, int sheetIndex, const QString& text)
{
    if (ReportCell* c = cellAt(col, row, sheetIndex))
        c->annotation = text;
}

void ReportWorkbook::setAlignment(int col, int row, int sheetIndex, int alignment)
{
    if (ReportCell* c = cellAt(col, row, sheetIndex))
        c->style.alignment = alignment;
}

void ReportWorkbook::setCellSetting(int col, int row, int sheetIndex, int setting)
{
    ReportCell* c = cellAt(col, row, sheetIndex);
    // Setting 1 freezes a number into the text it shows: 12.5 becomes "12.5", and a 0 with
    // zeroBlank becomes empty. The text must be taken before the number is reset. Other settings
    // change nothing.
    if (c && setting == 1 && c->number) {
        c->text = c->shownText();
        c->number.reset();
    }
}

int ReportWorkbook::colourIndex(QRgb colour, int /*mode*/)
{
    // A known colour gets its old index back and a new one joins at the end, so indices already
    // handed out stay valid until clear() or open() replaces the palette.
    const auto found = std::find(m_palette.begin(), m_palette.end(), colour);
    if (found != m_palette.end())
        return int(found - m_palette.begin());
    m_palette.push_back(colour);
    return int(m_palette.size()) - 1;
}

void ReportWorkbook::setTextColour(int col, int row, int sheetIndex, int index)
{
    ReportCell* c = cellAt(col, row, sheetIndex);
    // The cell stores the colour itself, not the index, so it keeps its colour when the palette is
    // cleared.
    if (c && index >= 0 && index < int(m_palette.size()))
        c->textColour = m_palette[std::size_t(index)];
}

QRgb ReportWorkbook::textColour(int col, int row, int sheetIndex) const
{
    const ReportCell* c = cellAt(col, row, sheetIndex);
    return c ? c->textColour : qRgb(0, 0, 0);
}

int ReportWorkbook::cellTest(int col, int row, int sheetIndex) const
{
    const ReportCell* c = cellAt(col, row, sheetIndex);
    return c && c->fixed ? 1 : 0;
}

void ReportWorkbook::cellOperation(int col, int row, int sheetIndex, int operation)
{
    // Operation 7 moves the current cell, and just on the current sheet; other operations have no
    // effect.
    if (operation == 7 && sheetIndex == m_current)
        goToCell(col, row);
}

void ReportWorkbook::goToCell(int col, int row)
{
    // The position is stored unchecked and is shared by all sheets, so it may lie outside the
    // current one; users of it must test isCell() first.
    m_currentColumn = col;
    m_currentRow = row;
}

void ReportWorkbook::copyRange(int firstCol, int firstRow, int lastCol, int lastRow)
{
    // Emptied first, so a reversed range leaves nothing to paste instead of the previous copy.
    m_clip = {};
    const ReportSheet* s = sheet(m_current);
    if (!s || lastCol < firstCol || lastRow < firstRow)
        return;
    m_clip.columns = lastCol - firstCol + 1;
    m_clip.rows = lastRow - firstRow + 1;
    m_clip.cells.reserve(std::size_t(m_clip.columns) * std::size_t(m_clip.rows));
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const ReportCell* from = s->cell(c, r);
            // Positions outside the sheet are filled with blank cells, because paste() finds a
            // cell by r * columns + c and needs a full rectangle.
            m_clip.cells.push_back(from ? *from : ReportCell());
        }
    }
    for (const Merge& m : s->merges()) {
        // Blocks that lie partly outside the range are left out. The others are stored as offsets
        // from its corner: copying from column 3, row 5 turns a block on columns 3 to 4 of row 5
        // into columns 0 to 1 of row 0.
        if (m.column >= firstCol && m.lastColumn <= lastCol && m.row >= firstRow && m.lastRow <= lastRow)
            m_clip.merges.push_back(
                {m.column - firstCol, m.row - firstRow, m.lastColumn - firstCol, m.lastRow - firstRow});
    }
}

void ReportWorkbook::paste(int col, int row, int sheetIndex, int /*flag1*/, int /*flag2*/)
{
    ReportSheet* s = sheet(sheetIndex);
    if (!s || m_clip.cells.empty())
        return;
    for (int r = 0; r < m_clip.rows; ++r) {
        for (int c = 0; c < m_clip.columns; ++c) {
            // The whole cell is replaced, with its style, annotation and fixed flag. Cells that
            // fall beyond the sheet are skipped; the sheet does not grow.
            if (ReportCell* to = s->cell(col + c, row + r))
                *to = m_clip.cells[std::size_t(r) * std::size_t(m_clip.columns) + std::size_t(c)];
        }
    }
    // Offsets become sheet positions again: columns 0 to 1 pasted at column 6 give 6 to 7. merge()
    // ignores a block that leaves the sheet and drops existing ones that it overlaps.
    for (const Merge& m : m_clip.merges)
        s->merge({m.column + col, m.row + row, m.lastColumn + col, m.lastRow + row});
}

void ReportWorkbook::insertRows(int row, int count, int sheetIndex)
{
    if (ReportSheet* s = sheet(sheetIndex)) {
        s->insertRows(row, count);
        // Raised even when the sheet refuses the row or count, which costs a view one needless
        // layout.
        ++m_revision;
    }
}

void ReportWorkbook::deleteRows(int row, int count, int sheetIndex)
{
    if (ReportSheet* s = sheet(sheetIndex)) {
        s->deleteRows(row, count);
        ++m_revision;
    }
}

void ReportWorkbook::setSheetName(int sheetIndex, const QString& name)
{
    if (ReportSheet* s = sheet(sheetIndex)) {
        s->name = name;
        ++m_revision;
    }
}

QString ReportWorkbook::sheetName(int sheetIndex) const
{
    const ReportSheet* s = sheet(sheetIndex);
    return s ? s->name : QString();
}

void ReportWorkbook::setViewFlag(bool ReportSheet::*flag, int on, int sheetIndex)
{
    if (ReportSheet* s = sheet(sheetIndex)) {
        // The member pointer selects which of the sheet's flags to set, so the four show calls
        // below share the range check and the revision step.
        s->*flag = on != 0;
        ++m_revision;
    }
}

void ReportWorkbook::showHorizontalScroll(int on, int sheetIndex)
{
    setViewFlag(&ReportSheet::showHorizontalScroll, on, sheetIndex);
}

void ReportWorkbook::showVerticalScroll(int on, int sheetIndex)
{
    setViewFlag(&ReportSheet::showVerticalScroll, on, sheetIndex);
}

void ReportWorkbook::showRowLabels(int on, int sheetIndex)
{
    setViewFlag(&ReportSheet::showRowLabels, on, sheetIndex);
}

void ReportWorkbook::showColumnLabels(int on, int sheetIndex)
{
    setViewFlag(&ReportSheet::showColumnLabels, on, sheetIndex);
}

void ReportWorkbook::showSheetTabs(int on)
{
    // Holds for the whole workbook, unlike the scroll and label flags, which belong to a sheet.
    m_showTabs = on != 0;
    ++m_revision;
}

} // namespace zcps::report
