/*
 * Builds the Excel file with libxlsxwriter in a reserved temporary file beside the target and
 * renames it into place as the last step. XlsxExport::write checks the target, reserves the name,
 * then passes each sheet to writeSheet, which writes cells first, merges second and page setup
 * last. One Formats object and one set of used sheet names serve the whole workbook, since formats
 * and names belong to the book and not to a sheet. Once the temporary name exists, each error exit
 * in write has to delete it before throwing.
 */
#include "report/XlsxExport.h"

#include "app/SafeFiles.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"

#include <filesystem>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <system_error>
#include <xlsxwriter.h>

namespace zcps::report {

namespace {

// Excel's sheet names: at most 31 characters, none of []:*?/\, unique and not empty.
QString sheetNameFor(const QString& name, int index, QSet<QString>& used)
{
    // The steps depend on their order: replace forbidden characters, cut to 31, trim, and only
    // then test for empty, because a name of blanks becomes empty only by trimming. The number in
    // the substitute name counts from 1, so an unnamed sheet at index 0 becomes "Sheet1".
    QString n = name;
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        n.replace(bad, QLatin1Char('_'));
    n = n.left(31).trimmed();
    if (n.isEmpty())
        n = QStringLiteral("Sheet%1").arg(index + 1);
    QString unique = n;
    // Excel compares sheet names without regard to case, so the set holds them in lower case. The
    // base is shortened to make room for the suffix: for i = 2 it keeps 31 - 1 - 1 = 29
    // characters, and "_2" brings the name back to 31 at most. From i = 10 on it keeps 28.
    for (int i = 2; used.contains(unique.toLower()); ++i)
        unique = n.left(31 - 1 - int(QString::number(i).size())) + QLatin1Char('_') + QString::number(i);
    used.insert(unique.toLower());
    return unique;
}

// The library's own texts are English; the error box names the cause in the user's words.
QString causeOf(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("无法创建文件，可能没有写入权限");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("写入文件内容时出错，磁盘空间可能已满");
    default:
        return QStringLiteral("生成 Excel 文件时出错");
    }
}

// The counterpart for the final rename. The comparisons use std::errc conditions, which match the
// system's own error numbers, and whatever is not listed gets the general text at the end.
QString causeOf(const std::error_code& error)
{
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system)
        return QStringLiteral("没有写入权限");
    if (error == std::errc::is_a_directory)
        return QStringLiteral("同名的文件夹已存在");
    if (error == std::errc::no_space_on_device)
        return QStringLiteral("磁盘空间已满");
    return QStringLiteral("不能替换原有文件");
}

// Hands out one library format per distinct look, so that cells which look alike share it. The
// formats belong to the workbook and are freed with it, so none may be used after workbook_close.
class Formats
{
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* of(const ReportSheet& sheet, const ReportCell& cell)
    {
        const CellStyle& s = cell.style;
        // Few styles per workbook: a short list compared field by field beats building keys per cell.
        for (const Known& k : m_known) {
            // The sheet is part of the key because a style without a font name or size takes them
            // from its sheet: equal styles on two sheets may need different fonts.
            if (k.sheet == &sheet && k.colour == cell.textColour && k.zeroBlank == cell.zeroBlank &&
                k.style == s)
                return k.format;
        }
        lxw_format* f = workbook_add_format(m_book);
        const QByteArray font = (s.fontName.isEmpty() ? sheet.fontName : s.fontName).toUtf8();
        format_set_font_name(f, font.constData());
        format_set_font_size(f, s.fontSize > 0 ? s.fontSize : sheet.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.border)
            format_set_border(f, LXW_BORDER_THIN);
        if (s.background) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(*s.background & 0xffffff));
        }
        if ((cell.textColour & 0xffffff) != 0)
            format_set_font_color(f, lxw_color_t(cell.textColour & 0xffffff));
        // One horizontal and one vertical choice are made from the bits. Centre wins over Right
        // and Top over Bottom; with no bit set the cell is left-aligned and vertically centred.
        const int a = s.alignment;
        format_set_align(f, a & align::Centre  ? LXW_ALIGN_CENTER
                            : a & align::Right ? LXW_ALIGN_RIGHT
                                               : LXW_ALIGN_LEFT);
        format_set_align(f, a & align::Top      ? LXW_ALIGN_VERTICAL_TOP
                            : a & align::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                : LXW_ALIGN_VERTICAL_CENTER);
        // The four sections stand for positive, negative, zero and text. The empty third one makes
        // 0 show as nothing while the cell still holds the number; -5 still shows as -5.
        if (cell.zeroBlank)
            format_set_num_format(f, "General;-General;;@");
        m_known.push_back({&sheet, s, cell.textColour, cell.zeroBlank, f});
        return f;
    }

private:
    struct Known
    {
        const ReportSheet* sheet; // whose font the style falls back to
        CellStyle style;
        QRgb colour;
        bool zeroBlank;
        lxw_format* format;
    };
    lxw_workbook* m_book;
    std::vector<Known> m_known;
};

void writeSheet(lxw_worksheet* ws, const ReportSheet& sheet, Formats& formats)
{
    // Row and column 0 hold the labels, so the loops start at 1 and each index drops by one for
    // the library, which counts from 0.
    for (int c = 1; c < sheet.columnCount(); ++c) {
        // Points become pixels at 96 per inch, then Excel's character units of 7 pixels after 5
        // pixels of padding. A width of 54 gives 72 pixels and (72 - 5) / 7 = 9.57 characters.
        // Below 5 pixels the result would be negative, hence the floor of 0.
        const double pixels = sheet.columnWidth(c) * 4.0 / 3.0;
        worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), std::max(0.0, (pixels - 5) / 7.0),
                             nullptr);
    }
    const ReportCell blank;
    for (int r = 1; r < sheet.rowCount(); ++r) {
        worksheet_set_row(ws, lxw_row_t(r - 1), sheet.rowHeight(r), nullptr);
        for (int c = 1; c < sheet.columnCount(); ++c) {
            const ReportCell& cell = *sheet.cell(c, r);
            const bool styled =
                !(cell.style == blank.style) || cell.textColour != blank.textColour || cell.zeroBlank;
            // A cell that looks like a default one gets no format; if it also has no number and no
            // text, nothing is written for it.
            lxw_format* format = styled ? formats.of(sheet, cell) : nullptr;
            if (cell.number) {
                worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), *cell.number, format);
            } else if (!cell.text.isEmpty()) {
                QString text = cell.text;
                // A line break inside an Excel cell is a single line feed.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text.toUtf8().constData(),
                                       format);
            } else if (format) {
                worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), format);
            }
        }
    }
    // Merges come after the cells because worksheet_merge_range writes the top left cell again and
    // blanks the others in the range, replacing what the loop put there.
    for (const Merge& m : sheet.merges()) {
        const ReportCell& top = *sheet.cell(m.column, m.row);
        lxw_format* format = formats.of(sheet, top);
        QString text = top.number ? QString() : top.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        worksheet_merge_range(ws, lxw_row_t(m.row - 1), lxw_col_t(m.column - 1), lxw_row_t(m.lastRow - 1),
                              lxw_col_t(m.lastColumn - 1), text.toUtf8().constData(), format);
        // worksheet_merge_range takes only a string, so a number is merged as empty text and then
        // written over the top left cell with the same format.
        if (top.number)
            worksheet_write_number(ws, lxw_row_t(m.row - 1), lxw_col_t(m.column - 1), *top.number, format);
    }
    const PageSetup& page = sheet.page;
    worksheet_set_paper(ws, 9); // A4
    if (page.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    constexpr double mmPerInch = 25.4;
    worksheet_set_margins(ws, page.marginLeft / mmPerInch, page.marginRight / mmPerInch,
                          page.marginTop / mmPerInch, page.marginBottom / mmPerInch);
    // One page wide; the 0 leaves the number of pages downwards open.
    if (page.fitToWidth)
        worksheet_fit_to_pages(ws, 1, 0);
    if (page.centreHorizontally)
        worksheet_center_horizontally(ws);
}

} // namespace

void XlsxExport::write(const ReportWorkbook& workbook, const QString& path)
{
    if (const TargetProblem problem = exportTargetProblem(path); problem != TargetProblem::None)
        throw ReportError(QStringLiteral("-2"), refusedTargetMessage(problem));
    const QFileInfo target(path);
    // A file made read-only is one its owner wants kept: the new file would take its place by a
    // rename all the same, writable. Its owner's write bit counts too, for whom no bit stops.
    if (target.exists() && (!target.isWritable() || !(target.permissions() & QFileDevice::WriteOwner)))
        throw ReportError(QStringLiteral("-2"),
                          QStringLiteral("所选文件是只读文件，不能覆盖，请另选文件名！"));
    QString tempName;
    {
        // Opening the file claims a unique name in the target's own folder, which keeps the later
        // rename within one file system. With automatic removal off, the file outlives this block,
        // while its handle is closed before the library writes to the name.
        QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw ReportError(
                QStringLiteral("-2"),
                QStringLiteral("无法写入文件：%1（%2）").arg(path, createError(path, reserve).text));
        tempName = reserve.fileName();
    }
    const QByteArray tempPath = QFile::encodeName(tempName);
    lxw_workbook* book = workbook_new(tempPath.constData());
    if (!book) {
        QFile::remove(tempName);
        throw ReportError(QStringLiteral("-2"), QStringLiteral("无法写入文件：%1").arg(path));
    }
    Formats formats(book);
    QSet<QString> used;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const ReportSheet& sheet = *workbook.sheet(i);
        lxw_worksheet* ws =
            workbook_add_worksheet(book, sheetNameFor(sheet.name, i, used).toUtf8().constData());
        if (ws)
            writeSheet(ws, sheet, formats);
    }
    // The library does its writing here, so a full disk shows up at this call and not while the
    // cells are added. The call also frees the book, on failure too, so neither book nor formats
    // may be used below.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(tempName);
        throw ReportError(QString::number(int(closed)),
                          QStringLiteral("无法写入文件：%1（%2）").arg(path, causeOf(closed)));
    }
    if (const auto incomplete = checkWrittenFile(tempName, 22)) { // no zip is shorter
        QFile::remove(tempName);
        throw ReportError(incomplete->code,
                          QStringLiteral("无法写入文件：%1（%2）").arg(path, incomplete->text));
    }
    // The reserved name was private to us; the export is an ordinary file.
    QFile::setPermissions(tempName,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The overload with an error code does not throw, which leaves room to delete the temporary
    // file first. The system's error number becomes the code of the ReportError.
    std::error_code error;
    std::filesystem::rename(tempPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData(),
                            error);
    if (error) {
        QFile::remove(tempName);
        throw ReportError(QString::number(error.value()),
                          QStringLiteral("无法写入文件：%1（%2）").arg(path, causeOf(error)));
    }
}

} // namespace zcps::report
