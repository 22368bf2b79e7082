#pragma once

#include "report/ReportSheet.h"

#include <QRgb>
#include <QString>
#include <vector>

namespace zcps::report {

// The workbook a report sheet shows: sheets numbered from 0, each with its cells, merges, sizes,
// page setup and view flags. Cells are addressed column first, then row, then sheet; a read
// outside the cells gives the empty text and a write there is ignored, so the windows' walks from
// 0 to the counts need no bounds of their own.
class ReportWorkbook
{
public:
    // Results of open() besides success (1).
    static constexpr int kMissing = -1;
    static constexpr int kUnreadable = -2;
    static constexpr int kNotATemplate = -3;

    ReportWorkbook();

    // What a failed open() means, for an error box: "缺少模板文件：<path>" and the like.
    [[nodiscard]] static QString openErrorText(int result, const QString& path);

    // Loads a template in place of what the workbook held; on failure the workbook stays as it was.
    // The password is not used: our templates carry none.
    int open(const QString& path, const QString& password = {});
    // Writes the whole workbook, annotations included, as a template. Throws ReportError; the file
    // is replaced only once the new one is complete.
    void save(const QString& path, int flags = 0) const;
    // Back to one empty sheet.
    void clear();

    [[nodiscard]] int sheetCount() const { return int(m_sheets.size()); }
    [[nodiscard]] const ReportSheet* sheet(int index) const;
    [[nodiscard]] ReportSheet* sheet(int index);
    [[nodiscard]] const std::vector<ReportSheet>& sheets() const { return m_sheets; }
    // Replaces every sheet (a template just read); at least one sheet stays.
    void setSheets(std::vector<ReportSheet> sheets, int current = 0);
    int addSheet(const ReportSheet& sheet);

    [[nodiscard]] int currentSheet() const { return m_current; }
    void setCurrentSheet(int index);
    [[nodiscard]] int rowCount(int sheet) const;
    [[nodiscard]] int columnCount(int sheet) const;

    [[nodiscard]] QString text(int col, int row, int sheet) const;
    // CR LF inside gives two lines. The annotation, style and colour stay.
    void setText(int col, int row, int sheet, const QString& text);
    void setNumber(int col, int row, int sheet, double number);
    // 1: a zero shows as an empty cell; 0: it shows.
    void setZeroDisplay(int col, int row, int sheet, int blank);
    [[nodiscard]] QString annotation(int col, int row, int sheet) const;
    void setAnnotation(int col, int row, int sheet, const QString& text);
    void setAlignment(int col, int row, int sheet, int alignment);
    // The ballot builders' cell format: the value is the alignment (36 centres both ways).
    void setCellFormat(int col, int row, int sheet, int format) { setAlignment(col, row, sheet, format); }
    // Setting 1 makes the cell plain text: a number it held is dropped.
    void setCellSetting(int col, int row, int sheet, int setting);
    // The palette index of a colour, added when new; the second argument is not used.
    int colourIndex(QRgb colour, int mode = 1);
    void setTextColour(int col, int row, int sheet, int colourIndex);
    [[nodiscard]] QRgb textColour(int col, int row, int sheet) const;
    // 1 for a fixed cell (template text that loaded values leave alone), 0 otherwise.
    [[nodiscard]] int cellTest(int col, int row, int sheet) const;

    // Operation 7 makes the cell current; others do nothing.
    void cellOperation(int col, int row, int sheet, int operation);
    void goToCell(int col, int row);
    [[nodiscard]] int currentColumn() const { return m_currentColumn; }
    [[nodiscard]] int currentRow() const { return m_currentRow; }

    // Holds a block of the current sheet for paste: texts, annotations, styles and the merges
    // lying wholly inside it.
    void copyRange(int firstCol, int firstRow, int lastCol, int lastRow);
    // Writes the held block with its top left at (col, row); cells beyond the sheet are dropped.
    void paste(int col, int row, int sheet, int flag1 = -1, int flag2 = 0);
    // row = row count appends after the last row.
    void insertRows(int row, int count, int sheet);
    void deleteRows(int row, int count, int sheet);

    void setSheetName(int sheet, const QString& name);
    [[nodiscard]] QString sheetName(int sheet) const;
    // View flags: 1 shows, 0 hides.
    void showHorizontalScroll(int on, int sheet);
    void showVerticalScroll(int on, int sheet);
    void showRowLabels(int on, int sheet);
    void showColumnLabels(int on, int sheet);
    void showSheetTabs(int on);
    [[nodiscard]] bool sheetTabsShown() const { return m_showTabs; }
    // The control's own texts are ours already.
    void setLanguage(int) {}

    // Grows whenever the sheets change shape (rows, sizes, sheets), so a view knows to lay out again.
    [[nodiscard]] quint64 revision() const { return m_revision; }

private:
    [[nodiscard]] const ReportCell* cellAt(int col, int row, int sheet) const;
    [[nodiscard]] ReportCell* cellAt(int col, int row, int sheet);
    void setViewFlag(bool ReportSheet::*flag, int on, int sheet);

    struct Clip
    {
        int columns = 0;
        int rows = 0;
        std::vector<ReportCell> cells; // row by row
        std::vector<Merge> merges;     // relative to the block's top left (0, 0)
    };

    std::vector<ReportSheet> m_sheets;
    int m_current = 0;
    int m_currentColumn = 1;
    int m_currentRow = 1;
    bool m_showTabs = true;
    std::vector<QRgb> m_palette;
    Clip m_clip;
    quint64 m_revision = 0;
};

} // namespace zcps::report
