/*
 * Shows one person's data on a spreadsheet template above a vote box and hands the vote back
 * through UResult. The constructor builds and sizes the widgets but loads nothing, because the
 * opener sets UPersNo, UResult and model afterwards. The first show event runs load(), which reads
 * those members, opens the side's template and lets the filler write the cells. In this code
 * vote() alone changes UResult, so closing the window another way leaves the opener's value in
 * place. Each resize goes through layOut(), which splits the height between sheet and vote box.
 */
#include "sheets/CandidateSheetWindow.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "report/ReportSheetView.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace zcps::sheets {

namespace {

// The vote frame of 3525 x 885 twips; a little more when the fonts need it.
constexpr int kFrame2Width = 235;
constexpr int kFrame2Height = 59;
constexpr int kInset = 1; // 20 twips

} // namespace

CandidateSheetWindow::CandidateSheetWindow(Session& session, const CandidateSide& side, QWidget* parent)
    : QDialog(parent), m_session(session), m_side(side), m_filler(session.MainConnection, side)
{
    setObjectName(side.windowName);
    setWindowTitle(QStringLiteral("参评人员信息"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_cell = new report::ReportSheetView(m_frame1);
    m_cell->setObjectName(QStringLiteral("Cell1"));

    m_frame2 = new QGroupBox(QStringLiteral("投票信息"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_option1 = new QRadioButton(QStringLiteral("同意"), m_frame2);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(QStringLiteral("不同意"), m_frame2);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option3 = new QRadioButton(QStringLiteral("弃权"), m_frame2);
    m_option3->setObjectName(QStringLiteral("Option3"));
    m_exit = new QPushButton(QStringLiteral("返  回"), m_frame2);
    m_exit->setObjectName(QStringLiteral("SupBtnExit"));
    m_exit->setAutoDefault(false);
    auto* grid = new QGridLayout(m_frame2);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_option1, 0, 0);
    grid->addWidget(m_option2, 0, 1);
    grid->addWidget(m_option3, 0, 2);
    grid->addWidget(m_exit, 1, 0, 1, 3, Qt::AlignHCenter);
    // No layout holds this frame, so it is sized by hand; its height later serves layOut() as the
    // band below the sheet.
    m_frame2->resize(std::max(kFrame2Width, m_frame2->sizeHint().width()),
                     std::max(kFrame2Height, m_frame2->sizeHint().height()));

    connect(m_exit, &QPushButton::clicked, this, [this] { ui::guarded([this] { vote(); }); });

    // The margins leave the sheet at least 120 pixels of height above the vote frame, so the sizes
    // computed in layOut() stay positive.
    setMinimumSize(m_frame2->width() + 40, m_frame2->height() + 120);
    resize(side.clientSize.expandedTo(minimumSize()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CandidateSheetWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once. The flag is set before load() runs, so a show event
    // that arrives during the load does not start a second one.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void CandidateSheetWindow::load()
{
    if (model == 2)
        m_frame2->hide();
    // The vote the caller showed is selected before any file or database work, so an error
    // below never turns it into another one.
    (UResult == 1 ? m_option1 : UResult == 2 ? m_option2 : m_option3)->setChecked(true);

    auto report = [](const QString& number, const QString& text) {
        ui::message(ui::errorWithLabels(QStringLiteral("系统发生错误"), number, text),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
    };
    report::ReportWorkbook& book = m_cell->workbook();
    try {
        const QString path = programPath(m_side.templateFile);
        const int opened = book.open(path, QString());
        // A negative result is an open error. The lookups and the fill are then skipped, but the
        // window stays usable for voting.
        if (opened < 0) {
            report(QString::number(opened), report::ReportWorkbook::openErrorText(opened, path));
        } else {
            m_filler.loadLookups();
            if (!m_filled) {
                m_filled = true;
                m_filler.FillTemplateCells(book, UPersNo);
            }
        }
    } catch (const SheetFillError& error) {
        // An error ends the fill, not the dialog: it is reported, and the steps below still bring
        // the sheet to its first cell and redraw it.
        report(QString::number(error.number()), error.text());
    } catch (const db::DbError& error) {
        report(error.code(), error.text());
    }
    book.goToCell(1, 1);
    m_cell->refresh();
    // This replaces the cursor on top of Qt's override stack without popping it, so whoever pushed
    // it still has to restore it.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

void CandidateSheetWindow::vote()
{
    // Reads the buttons back into 1, 2 or 3. An incoming UResult of 0 had preselected the third
    // option, so pressing the button without choosing returns 3.
    UResult = m_option1->isChecked() ? 1 : m_option2->isChecked() ? 2 : 3;
    accept();
}

void CandidateSheetWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!isMinimized())
        layOut();
}

void CandidateSheetWindow::layOut()
{
    // The view-only window keeps the vote frame's band empty below the sheet.
    const int band = m_frame2->height();
    // With a 588 x 478 window and a 235 x 59 vote frame, the sheet gets 478 - 59 = 419 pixels of
    // height and the vote frame moves to x = (588 - 235) / 2 = 176, y = 419.
    m_frame1->setGeometry(0, 0, width(), height() - band);
    m_cell->setGeometry(kInset, kInset, m_frame1->width() - 2 * kInset - 1,
                        m_frame1->height() - 2 * kInset - 1);
    m_frame2->move((width() - m_frame2->width()) / 2, m_frame1->height());
}

Frm_Ps_ZCPS_PersonInfo::Frm_Ps_ZCPS_PersonInfo(Session& session, QWidget* parent)
    : CandidateSheetWindow(session, CandidateSide::title(), parent)
{}

Frm_Py_ZCPY_Personinfo::Frm_Py_ZCPY_Personinfo(Session& session, QWidget* parent)
    : CandidateSheetWindow(session, CandidateSide::merit(), parent)
{}

} // namespace zcps::sheets
