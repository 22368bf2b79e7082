/*
 * Lets the user pick a qualification or honour title and subjects, and then build, preview or
 * export the ballot sheet. Toolbar buttons carry a key that Toolbar1_ButtonClick dispatches; the
 * building itself is left to BallotSheetBuilder, which writes into the workbook of the Cell view.
 * The builder reports back through progress hooks that swap the grid for a progress strip, and
 * showSheet swaps them back. Errors from toolbar actions end in one handler that shows them as a
 * message.
 */
#include "meeting/ballots/Frm_PrintTicket.h"

#include "app/Session.h"
#include "meeting/ballots/ProgressStrip.h"
#include "report/ReportError.h"
#include "report/ReportSheetView.h"
#include "report/SheetPrinter.h"
#include "report/XlsxExport.h"
#include "sheets/CandidateSheets.h"
#include "sheets/CandidateSide.h"
#include "startup/CodePickerBox.h"
#include "ui/Ui.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::meeting {

namespace {

// Double clicks above this row fall on headings and are ignored.
constexpr int kFirstCandidateRow = 5;
// The text of this column is looked up as C0145, so the template has to show that field here.
constexpr int kNumberColumn = 4;

bool isMerit(BallotPrinterVariant variant)
{
    return variant == BallotPrinterVariant::Merit;
}

// Shows a caught error as the toolbar does: number and text under "提示".
void reportUnderPrompt(const std::exception_ptr& error)
{
    ui::ErrorParts parts;
    try {
        // Rethrowing recovers the error's type. ReportError is caught first because it brings its
        // own code and text; the rest goes through the general description.
        std::rethrow_exception(error);
    } catch (const report::ReportError& e) {
        parts = {e.code(), e.text()};
    } catch (...) {
        parts = ui::describeError(std::current_exception());
    }
    ui::message(ui::errorNumberAndText(parts.code, parts.text), QStringLiteral("提示"), ui::Icon::Critical);
}

} // namespace

QString Frm_PrintTicket::windowName(BallotPrinterVariant variant)
{
    // These names also serve as the keys under which the windows are registered, so changing one
    // changes how the window is opened.
    switch (variant) {
    case BallotPrinterVariant::Title:
        return QStringLiteral("Frm_ZCPS_PrintTicket");
    case BallotPrinterVariant::SubjectGroup:
        return QStringLiteral("Frm_ZCPS_PrintTickets");
    case BallotPrinterVariant::Merit:
        break;
    }
    return QStringLiteral("Frm_ZCPY_PrintTicket");
}

Frm_PrintTicket::Frm_PrintTicket(Session& session, BallotPrinterVariant variant, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_variant(variant)
{
    const bool merit = isMerit(variant);
    setObjectName(windowName(variant));
    setWindowTitle(variant == BallotPrinterVariant::SubjectGroup ? QStringLiteral("生成学科组表决票")
                                                                 : QStringLiteral("打印"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The key serves twice: it selects the action on a click, and as part of the object name it
    // lets button() find the action again.
    const auto addButton = [this](const QString& key, const QString& caption) {
        QAction* button = Toolbar1->addAction(caption);
        button->setObjectName(QStringLiteral("Toolbar1_") + key);
        button->setData(key);
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    };
    addButton(QStringLiteral("Print"), QStringLiteral("打印预览"));
    addButton(QStringLiteral("TPB"), QStringLiteral("生成投票表"));
    addButton(QStringLiteral("SJB"), QStringLiteral("生成数据表"));
    // The subject group printer offers no re-vote sheet, so button("FJB") gives null there.
    if (variant != BallotPrinterVariant::SubjectGroup)
        addButton(QStringLiteral("FJB"), QStringLiteral("生成否决票"));
    addButton(QStringLiteral("Output"), QStringLiteral("导出Excel"));
    addButton(QStringLiteral("Exit"), QStringLiteral("退  出   "));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QHBoxLayout(Frame1);
    Label1 =
        new QLabel(merit ? QStringLiteral("参评荣誉称号：") : QStringLiteral("拟申报专业技术资格："), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The code set has to fit the side given to the builder below, since the picked code becomes
    // the key of its query.
    txtZG = new startup::CodePickerBox(session, merit ? QStringLiteral("AQ") : QStringLiteral("AM"), Frame1);
    txtZG->setObjectName(merit ? QStringLiteral("Text_ZH") : QStringLiteral("txtZG"));
    txtZG->setAppendsWithPlus(false);
    Label2 = new QLabel(QStringLiteral("学科："), Frame1);
    Label2->setObjectName(merit ? QStringLiteral("Label6") : QStringLiteral("Label2"));
    txtXK = new startup::CodePickerBox(session, QStringLiteral("AC"), Frame1);
    txtXK->setObjectName(merit ? QStringLiteral("Text_ZY") : QStringLiteral("txtXK"));
    // Read-only because a build takes the code from the tag; typed text would no longer agree with
    // it.
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtZG), static_cast<QLineEdit*>(txtXK)}) {
        box->setReadOnly(true);
        box->setMinimumWidth(220);
    }
    strip->addWidget(Label1);
    strip->addWidget(txtZG, 1);
    strip->addSpacing(16);
    strip->addWidget(Label2);
    strip->addWidget(txtXK, 2);

    Pic = new QWidget(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    auto* area = new QVBoxLayout(Pic);
    area->setContentsMargins(0, 0, 0, 0);
    Cell = new report::ReportSheetView(Pic);
    Cell->setObjectName(QStringLiteral("Cell"));
    PicBar = makeProgressStrip(Pic, QStringLiteral("正在生成花名册......"), Label5, PBar);
    area->addWidget(Cell, 1);
    area->addWidget(PicBar, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(Frame1);
    layout->addWidget(Pic, 1);
    resize(960, 640);

    // Created after Cell, whose workbook it keeps a reference to.
    m_builder = std::make_unique<BallotSheetBuilder>(
        session, merit ? BallotSide::merit() : BallotSide::title(), Cell->workbook());
    // The build runs on the window's own thread without returning to the event loop, so the strip
    // is repainted directly; an ordinary update would appear only after the build. The grid stays
    // hidden meanwhile.
    m_builder->setProgress({[this](int maximum) {
                                PBar->setMaximum(maximum);
                                PBar->setValue(0);
                                Cell->hide();
                                PicBar->show();
                                PicBar->repaint();
                            },
                            [this](int value) {
                                PBar->setValue(value);
                                PicBar->repaint();
                            },
                            [this] { showSheet(); }});

    // The lookup behind a double click reads the title side's person table, so the merit printer
    // does not connect it. The guard is needed because this path does not pass through the
    // toolbar's error handler.
    if (variant != BallotPrinterVariant::Merit)
        connect(Cell, &report::ReportSheetView::cellDoubleClicked, this,
                [this](int col, int row) { ui::guarded([&] { Cell_MouseEvent(col, row); }); });

    // The language setting has no effect on our sheet; the template opens as on the other printers.
    m_builder->ResetBallotSheet();
    // Done whether or not the reset succeeded; after a failure the message has been shown and the
    // window still opens.
    Cell->refresh();
}

Frm_PrintTicket::~Frm_PrintTicket() = default;

QAction* Frm_PrintTicket::button(const QString& key) const
{
    // Gives null for a key this variant has no button for.
    return Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_") + key);
}

void Frm_PrintTicket::showSheet()
{
    // Called by the end hook and again by the guard in build, so it has to bear being repeated.
    PicBar->hide();
    Cell->show();
    Cell->refresh();
    Cell->showCurrentCell();
}

void Frm_PrintTicket::Toolbar1_ButtonClick(const QString& key)
{
    // Nothing may escape from here: the call comes from a Qt signal, and Qt does not support
    // exceptions passing through its event handling.
    try {
        if (key == QLatin1String("Print")) {
            report::SheetPrinter::preview(Cell->workbook(), 0, this);
        } else if (key == QLatin1String("TPB") || key == QLatin1String("SJB") ||
                   key == QLatin1String("FJB")) {
            build(key);
        } else if (key == QLatin1String("Output")) {
            exportSheet();
        } else if (key == QLatin1String("Exit")) {
            close();
        }
    } catch (...) {
        reportUnderPrompt(std::current_exception());
    }
}

void Frm_PrintTicket::build(const QString& key)
{
    QAction* clicked = button(key);
    if (!clicked)
        return;
    // Disabled for the length of the build and enabled again by the guard below.
    clicked->setEnabled(false);
    // A failed build still gives the sheet and the button back.
    const auto restore = qScopeGuard([this, clicked] {
        showSheet();
        clicked->setEnabled(true);
    });

    if (txtZG->text().isEmpty()) {
        ui::message(isMerit(m_variant) ? QStringLiteral("请指定【参评荣誉称号】信息！")
                                       : QStringLiteral("请指定【拟申报专业技术资格】信息！"),
                    QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // The tag counts only while the box shows a text, so a code left over in an emptied box does
    // not narrow the selection.
    const QString subjects = txtXK->text().isEmpty() ? QString() : txtXK->tag();
    // The re-vote sheet is built with its counts filled in. Of the other two keys, "SJB" fills the
    // counts and "TPB" leaves them blank for voting.
    if (key == QLatin1String("FJB"))
        m_builder->BuildRevoteSheet(txtZG->tag(), txtZG->text(), subjects, true);
    else
        m_builder->BuildBallotSheet(txtZG->tag(), txtZG->text(), subjects, key == QLatin1String("SJB"));
}

void Frm_PrintTicket::exportSheet()
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("请选择存放位置");
    dialog.proposedName = QStringLiteral("花名册.xlsx");
    dialog.filter = QStringLiteral("Excel文件(*.xlsx)|*.xlsx");
    dialog.defaultSuffix = QStringLiteral("xlsx");
    const ui::FileChoice path = ui::fileDialog(dialog);
    // A cancelled dialog ends quietly, without a message.
    if (!path || path->isEmpty())
        return;
    // A failed write throws to the toolbar handler, so the message below appears only after the
    // file has been written.
    report::XlsxExport::write(Cell->workbook(), *path);
    ui::message(QStringLiteral("导出完毕！"), {}, ui::Icon::Information);
}

void Frm_PrintTicket::Cell_MouseEvent(int /*col*/, int row)
{
    if (row < kFirstCandidateRow)
        return;
    // Read from the sheet rather than from the query, whose recordset no longer exists once a
    // build has finished.
    const QString number = Cell->workbook().text(kNumberColumn, row, 0);
    if (number.isEmpty()) {
        ui::message(QStringLiteral("没有评号信息，请查证！"));
        return;
    }
    const QVariant person = m_session.MainConnection.scalar(
        QStringLiteral("select A0100 from A001A001 where C0145 = ?"), {number});
    // A number that matches no person is passed over without a message, unlike an empty cell.
    if (!person.isValid() || person.isNull())
        return;
    sheets::showCandidateSheet(m_session, sheets::CandidateSide::title(), person.toString(), 0, 2, this);
}

} // namespace zcps::meeting
