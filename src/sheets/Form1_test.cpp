/*
 * A small tool window with two buttons that work on template files through one shared sheet view.
 * Each button first calls openTemplate(), which replaces the workbook in that view, and stops if
 * the file cannot be opened. The first then collects the cell notes into the text box; the second
 * changes a table name inside the notes and saves the workbook under another file name.
 */
#include "sheets/Form1_test.h"

#include "app/Session.h"
#include "report/ReportError.h"
#include "report/ReportSheetView.h"
#include "ui/Ui.h"

#include <QPushButton>
#include <QTextEdit>

namespace zcps::sheets {

namespace {

const QString kBallotTemplate = QStringLiteral("Cell/评优参评人员表决票.sheet.json");
const QString kMeritSheet = QStringLiteral("Cell/职称网上评优申报情况一览表.sheet.json");
const QString kRewritten = QStringLiteral("Cell/职称网上评优申报情况一览表3.sheet.json");

} // namespace

Form1_test::Form1_test(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1_test"));
    setWindowTitle(QStringLiteral("Form1"));
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAcceptRichText(false);
    m_text->setGeometry(8, 8, 260, 300);
    m_command1 = new QPushButton(QStringLiteral("Command1"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(8, 316, 120, 30);
    m_command2 = new QPushButton(QStringLiteral("Command2"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(8, 354, 120, 30);
    m_cell = new report::ReportSheetView(this);
    m_cell->setObjectName(QStringLiteral("Cell1"));
    m_cell->setGeometry(276, 8, 620, 520);
    setFixedSize(904, 536);
    setTabOrder(m_command1, m_cell);
    setTabOrder(m_cell, m_text);
    setTabOrder(m_text, m_command2);

    connect(m_command1, &QPushButton::clicked, this, [this] { ui::guarded([this] { listAnnotations(); }); });
    connect(m_command2, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { rewriteAnnotations(); }); });
}

// Zero or more means the file was opened; a negative result is reported here, so callers just
// return on false. The view is redrawn before the check, hence after a failure too.
bool Form1_test::openTemplate(const QString& relativePath)
{
    const QString path = programPath(relativePath);
    const int opened = m_cell->workbook().open(path);
    m_cell->refresh();
    if (opened >= 0)
        return true;
    ui::message(ui::errorWithLabels(QStringLiteral("模板文件未能打开"), QString::number(opened),
                                    report::ReportWorkbook::openErrorText(opened, path)),
                QStringLiteral("Form1"), ui::Icon::Critical);
    return false;
}

void Form1_test::listAnnotations()
{
    if (!openTemplate(kBallotTemplate))
        return;
    const report::ReportWorkbook& book = m_cell->workbook();
    const int sheet = book.currentSheet();
    // Starts from what the box already holds, so a second click appends the list again below the
    // first.
    QString text = m_text->toPlainText();
    // Both loops run from 0 up to and including the count, and annotation() takes the column
    // before the row.
    for (int r = 0; r <= book.rowCount(sheet); ++r) {
        const int columns = book.columnCount(sheet);
        for (int c = 0; c <= columns; ++c) {
            const QString note = book.annotation(c, r, sheet);
            if (!note.isEmpty())
                text += note + QLatin1Char('\n');
        }
    }
    m_text->setPlainText(text);
}

void Form1_test::rewriteAnnotations()
{
    if (!openTemplate(kMeritSheet))
        return;
    report::ReportWorkbook& book = m_cell->workbook();
    const int sheet = book.currentSheet();
    bool any = false;
    for (int r = 0; r <= book.rowCount(sheet); ++r) {
        const int columns = book.columnCount(sheet);
        for (int c = 0; c <= columns; ++c) {
            QString note = book.annotation(c, r, sheet);
            if (note.isEmpty())
                continue;
            // Replaces each occurrence in the note, so a source of two fields joined by "+" has
            // both table names changed together.
            note.replace(QStringLiteral("A025A001"), QStringLiteral("A025A002"), Qt::CaseSensitive);
            // A note without the old name is written back unchanged and still sets the flag. The
            // save below therefore depends on the template having notes, not on a replacement
            // having happened.
            book.setAnnotation(c, r, sheet, note);
            any = true;
        }
    }
    m_cell->refresh();
    // One save after the walk, through a temporary file: no partial template when it fails.
    if (!any)
        return;
    try {
        // The target name differs from the template that was opened, so the source file keeps its
        // notes and the tool can be run again from it.
        book.save(programPath(kRewritten), 0);
    } catch (const report::ReportError& error) {
        ui::message(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("Form1"),
                    ui::Icon::Critical);
    }
}

} // namespace zcps::sheets
