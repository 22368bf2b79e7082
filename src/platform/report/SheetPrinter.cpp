/*
 * Spreads a sheet over pages and paints them on whatever paged device it is given. layOut() takes
 * the printable area from the device and settles scale, left offset and page starts; render() then
 * paints page by page through SheetPainter. PDF, print and preview differ just in the device they
 * prepare, and each applies the page setup before rendering.
 */
#include "report/SheetPrinter.h"

#include "app/SafeFiles.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPainter.h"
#include "ui/Ui.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>

namespace zcps::report {

namespace {

struct PageLayout
{
    double unitsPerPoint = 1;
    QRectF area;             // printable area in device units
    std::vector<int> starts; // first row of each page
    double left = 0;         // x of column 1
};

PageLayout layOut(const ReportSheet& sheet, QPagedPaintDevice& device)
{
    PageLayout layout;
    const int dpi = device.logicalDpiY();
    layout.area = device.pageLayout().paintRectPixels(dpi);
    // Painting starts from the corner of the printable area, not of the paper, so the area is
    // moved to (0, 0).
    layout.area.moveTo(0, 0);
    layout.unitsPerPoint = dpi / 72.0;
    const SheetPainter natural(sheet, layout.unitsPerPoint);
    // Shrinks but never enlarges: a sheet 3000 units wide on an area of 2400 gets 0.8 of its
    // scale. The offsets depend on the scale, so a second painter computes them anew.
    if (sheet.page.fitToWidth && natural.width() > layout.area.width() && natural.width() > 0)
        layout.unitsPerPoint *= layout.area.width() / natural.width();
    const SheetPainter painter(sheet, layout.unitsPerPoint);
    if (sheet.page.centreHorizontally && painter.width() < layout.area.width())
        layout.left = (layout.area.width() - painter.width()) / 2;

    const int last = sheet.rowCount() - 1;
    int start = 1;
    // Even a sheet without rows has one page.
    layout.starts.push_back(1);
    for (int r = 1; r <= last; ++r) {
        double bottom = painter.rowTop(r + 1);
        // bottom is how far down row r reaches, counting the merged blocks that start in it.
        if (const Merge* m = sheet.mergeAt(1, r); m && m->row == r)
            bottom = painter.rowTop(m->lastRow + 1);
        for (int c = 2; c < sheet.columnCount(); ++c) {
            if (const Merge* m = sheet.mergeAt(c, r); m && m->row == r)
                bottom = std::max(bottom, painter.rowTop(m->lastRow + 1));
        }
        const bool fitsWhole = bottom - painter.rowTop(r) <= layout.area.height();
        // With rows of 30 on an area of 100, row 4 would end at 120 and opens page 2; if rows 3
        // and 4 are merged, row 3 opens it instead. A block taller than a page forces no break at
        // its top unless its first row does not fit either. r > start keeps a row taller than the
        // page from starting the same page twice.
        if (r > start && (bottom - painter.rowTop(start) > layout.area.height()) &&
            (fitsWhole || painter.rowTop(r + 1) - painter.rowTop(start) > layout.area.height())) {
            start = r;
            layout.starts.push_back(r);
        }
    }
    return layout;
}

} // namespace

void SheetPrinter::applyPageSetup(const ReportWorkbook& workbook, int sheet, QPagedPaintDevice& device)
{
    const ReportSheet* s = workbook.sheet(sheet);
    if (!s)
        return;
    const PageSetup& page = s->page;
    // layOut() reads this layout back from the device, so it must be set before pageBreaks() or
    // render().
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom),
                    QPageLayout::Millimeter));
}

std::vector<int> SheetPrinter::pageBreaks(const ReportWorkbook& workbook, int sheet,
                                          QPagedPaintDevice& device)
{
    const ReportSheet* s = workbook.sheet(sheet);
    return s ? layOut(*s, device).starts : std::vector<int>{};
}

int SheetPrinter::render(const ReportWorkbook& workbook, int sheet, QPagedPaintDevice& device)
{
    const ReportSheet* s = workbook.sheet(sheet);
    if (!s)
        return 0;
    const PageLayout layout = layOut(*s, device);
    const SheetPainter sp(*s, layout.unitsPerPoint);
    QPainter painter(&device);
    const int last = s->rowCount() - 1;
    for (std::size_t page = 0; page < layout.starts.size(); ++page) {
        if (page > 0)
            device.newPage();
        const int first = layout.starts[page];
        const int end = page + 1 < layout.starts.size() ? layout.starts[page + 1] - 1 : last;
        painter.save();
        painter.setClipRect(layout.area);
        sp.paint(painter, QPointF(layout.left, -sp.rowTop(first)), 1, s->columnCount() - 1, first, end,
                 false);
        painter.restore();
    }
    return int(layout.starts.size());
}

int SheetPrinter::writePdf(const ReportWorkbook& workbook, int sheet, const QString& path)
{
    if (const TargetProblem problem = exportTargetProblem(path); problem != TargetProblem::None)
        throw ReportError(QStringLiteral("-2"), refusedTargetMessage(problem));
    // The PDF is built in memory and its writer is gone before the bytes are read, so the target
    // file is not touched while pages are being painted.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("zcps"));
        applyPageSetup(workbook, sheet, pdf);
        pages = render(workbook, sheet, pdf);
    }
    if (const auto error = writeWholeFile(path, buffer.data()))
        throw ReportError(error->code, QStringLiteral("无法写入文件：%1（%2）").arg(path, error->text));
    return pages;
}

void SheetPrinter::print(const ReportWorkbook& workbook, int sheet, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(workbook, sheet, printer);
    QPrintDialog dialog(&printer, parent);
    // render() lays out from the printer as the dialog left it, so a paper or orientation chosen
    // there counts.
    if (ui::runDialog(dialog) == QDialog::Accepted)
        render(workbook, sheet, printer);
}

void SheetPrinter::preview(const ReportWorkbook& workbook, int sheet, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(workbook, sheet, printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The preview asks for its pages again when its settings change, and each request lays out
    // afresh for the printer passed in. The lambda holds references, good for as long as this call
    // and its dialog last.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { render(workbook, sheet, *target); });
    ui::runDialog(dialog);
}

} // namespace zcps::report
