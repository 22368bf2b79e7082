/*
 * Shows a roster of persons in a sheet, lets the user narrow it by picked codes, and previews or
 * exports it. The range (pBound, pSql, DwNo, TypeID and the like) is only read here, so it must be
 * set before the first show, when showEvent builds the roster. Each build runs PrepareRosterSheet
 * and then fill on Cell1's workbook, with the persons statement taken from query(). A filter lives
 * in two places: the box shows the description and a member holds the code that is queried.
 * pickFilter and clearFilter change both together.
 */
#include "listtools/Frm_Hmc.h"

#include "app/Session.h"
#include "lists/MeritOrderClause.h"
#include "listtools/LockedBoxKeys.h"
#include "listtools/RosterFiller.h"
#include "report/ReportError.h"
#include "report/ReportSheetView.h"
#include "report/SheetPrinter.h"
#include "report/XlsxExport.h"
#include "startup/Frm_CodeView.h"
#include "ui/DisabledWhileBusy.h"
#include "ui/Ui.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::listtools {
namespace {

// Read-only, so that typing cannot make the text differ from the code kept beside it.
QLineEdit* filterBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

Frm_Hmc::Frm_Hmc(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_Hmc"));
    setWindowTitle(QStringLiteral("花名册"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(980, 640);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QList<QPair<QString, QString>> buttons{{QStringLiteral("打印预览"), QStringLiteral("Print")},
                                                 {QStringLiteral("刷新显示"), QStringLiteral("Refresh")},
                                                 {QStringLiteral("导出Excel"), QStringLiteral("Output")},
                                                 {QStringLiteral("退  出   "), QStringLiteral("Exit")}};
    for (const auto& [caption, key] : buttons) {
        QAction* action = Toolbar1->addAction(caption);
        // runCommand finds the Refresh action again by this object name.
        action->setObjectName(key);
        // The init-capture copies the key, as the slot runs long after the loop and its list are
        // gone.
        connect(action, &QAction::triggered, this, [this, key = key] { runCommand(key); });
    }

    Frame1 = new QGroupBox(this);
    Text1[0] = filterBox(Frame1, "Text1_0");
    Text1[1] = filterBox(Frame1, "Text1_1");
    cmdZcHmcRemake = new QPushButton(QStringLiteral("生成花名册"), Frame1);
    auto* title = new QHBoxLayout(Frame1);
    title->addWidget(new QLabel(QStringLiteral("现从事专业："), Frame1));
    title->addWidget(Text1[0], 1);
    title->addWidget(new QLabel(QStringLiteral("拟申报资格资格："), Frame1));
    title->addWidget(Text1[1], 1);
    title->addWidget(cmdZcHmcRemake);

    Frame2 = new QGroupBox(this);
    Text2 = filterBox(Frame2, "Text2");
    Text1[2] = filterBox(Frame2, "Text1_2");
    cmdPyRemake = new QPushButton(QStringLiteral("生成花名册"), Frame2);
    auto* merit = new QHBoxLayout(Frame2);
    merit->addWidget(new QLabel(QStringLiteral("现从事专业："), Frame2));
    merit->addWidget(Text2, 1);
    merit->addWidget(new QLabel(QStringLiteral("荣誉称号："), Frame2));
    merit->addWidget(Text1[2], 1);
    merit->addWidget(cmdPyRemake);
    for (QLineEdit* box : {Text1[0], Text1[1], Text1[2], Text2})
        box->installEventFilter(this);
    connect(cmdZcHmcRemake, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cmdZcHmcRemake_Click(); }); });
    connect(cmdPyRemake, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cmdPyRemake_Click(); }); });

    Cell1 = new report::ReportSheetView(this);
    Cell1->setObjectName(QStringLiteral("Cell1"));

    // PicBar is left out of the layout: it floats above the other widgets, and fill places it.
    PicBar = new QWidget(this);
    PicBar->setObjectName(QStringLiteral("PicBar"));
    PicBar->setAutoFillBackground(true);
    PBar = new QProgressBar(PicBar);
    auto* bar = new QVBoxLayout(PicBar);
    bar->addWidget(new QLabel(QStringLiteral("正在生成花名册......"), PicBar));
    bar->addWidget(PBar);
    PicBar->resize(360, 70);
    PicBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Cell1, 1);
}

void Frm_Hmc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A TypeID other than these two shows neither filter row.
    Frame1->setVisible(TypeID == QStringLiteral("A001"));
    Frame2->setVisible(TypeID == QStringLiteral("A002"));
    if (m_built)
        return;
    // Set before the work, so a later show does not start the build again even if this one failed.
    m_built = true;
    ui::guarded([this] {
        PrepareRosterSheet();
        LoadRosterRows();
    });
    // The list set the hourglass; the roster is built now.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

RosterQuery Frm_Hmc::query() const
{
    RosterQuery q;
    q.pBound = pBound;
    q.pSql = pSql;
    q.DwNo = DwNo;
    q.TypeID = TypeID;
    q.judgeUnitTable = UnitTableName;
    // The merit order is loaded for "A002" alone; for other types q.meritOrder keeps its default.
    if (TypeID == QStringLiteral("A002"))
        q.meritOrder = lists::MeritOrderClause::ensureLoaded(m_session);
    return q;
}

void Frm_Hmc::PrepareRosterSheet()
{
    RosterFiller filler(m_session.MainConnection, Cell1->workbook());
    const QString error = RosterFiller::loadErrorText(filler.PrepareRosterSheet(CellFileName));
    Cell1->refresh();
    if (!error.isEmpty())
        ui::message(error, QStringLiteral("生成花名册"), ui::Icon::Critical);
}

void Frm_Hmc::fill(const db::BoundQuery& persons)
{
    RosterFiller filler(m_session.MainConnection, Cell1->workbook());
    RosterHeader header;
    header.pBound = pBound;
    header.DwDescription = DwDescription;
    // The heading takes the description shown in the box; the code in m_honourTitle serves only
    // the query.
    header.honourTitle = Text1[2]->text();
    header.today = QDate::currentDate();
    const QStringList missing = filler.FillRoster(persons, header, [this](int done, int total) {
        // The call with done at 0 is the one that sizes, centres and shows the bar, 20 pixels
        // above the middle, and hides the sheet meanwhile.
        if (done == 0) {
            PBar->setMaximum(total);
            PicBar->move((width() - PicBar->width()) / 2, (height() - PicBar->height()) / 2 - 20);
            PicBar->raise();
            PicBar->show();
            Cell1->hide();
        }
        PBar->setValue(done);
        // repaint() draws at once. update() would wait for the event loop, which does not run
        // again until the fill returns.
        PicBar->repaint();
    });
    PicBar->hide();
    Cell1->show();
    Cell1->refresh();
    // The messages wait until the sheet is visible again, one for each field the filler could not
    // find.
    for (const QString& name : missing)
        ui::message(QStringLiteral("在数据库中不存在指标【%1】").arg(name), QStringLiteral("花名册"),
                    ui::Icon::Critical);
}

void Frm_Hmc::LoadRosterRows()
{
    // Only the query range needs a statement. Without one the prepared sheet stays as it is, with
    // no persons filled in.
    if (pBound == 2 && pSql.isEmpty()) {
        ui::message(QStringLiteral("缺少查询条件！"), QStringLiteral("根据查询结果生成花名册"),
                    ui::Icon::Critical);
        return;
    }
    fill(query().persons());
}

void Frm_Hmc::cmdZcHmcRemake_Click()
{
    ui::DisabledWhileBusy busy(cmdZcHmcRemake);
    // The title filter needs both codes. The check comes before PrepareRosterSheet, so a refusal
    // leaves the present roster in place.
    if (m_subject.isEmpty() || m_qualification.isEmpty()) {
        ui::message(QStringLiteral("请设置查询条件！"), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    PrepareRosterSheet();
    fill(query().titleFiltered(m_subject, m_qualification));
}

// Unlike the title filter, this one has no required part: an empty subject list or honour title is
// passed on as it is.
void Frm_Hmc::cmdPyRemake_Click()
{
    PrepareRosterSheet();
    fill(query().meritFiltered(m_subjects, m_honourTitle));
}

// The box decides both the code set offered and the member that receives the code. Text1[0] and
// Text2 share "AC"; add has an effect on Text2 alone.
void Frm_Hmc::pickFilter(QLineEdit* box, bool add)
{
    const QString codeSet = box == Text1[1]   ? QStringLiteral("AM")
                            : box == Text1[2] ? QStringLiteral("AQ")
                                              : QStringLiteral("AC");
    const startup::Frm_CodeView::Choice choice =
        startup::Frm_CodeView::pick(m_session, codeSet, {}, {}, this);
    // A cancelled pick leaves the text and the code as they were.
    if (!choice.ok)
        return;
    // Adding extends both sides: with "A" in the box, picking "B" gives the text "A+B" and a
    // second code in m_subjects.
    if (box == Text2 && add) {
        box->setText(box->text() + QLatin1Char('+') + choice.description);
        m_subjects << choice.code;
        return;
    }
    // A plain pick replaces the filter; for Text2 this reduces a list of several subjects to the
    // one just picked.
    box->setText(choice.description);
    if (box == Text1[0])
        m_subject = choice.code;
    else if (box == Text1[1])
        m_qualification = choice.code;
    else if (box == Text1[2])
        m_honourTitle = choice.code;
    else
        m_subjects = QStringList{choice.code};
}

// Clears the text and its code but does not rebuild the roster; that waits for a button or
// Refresh.
void Frm_Hmc::clearFilter(QLineEdit* box)
{
    box->clear();
    if (box == Text1[0])
        m_subject.clear();
    else if (box == Text1[1])
        m_qualification.clear();
    else if (box == Text1[2])
        m_honourTitle.clear();
    else
        m_subjects.clear();
}

// Turns the four read-only boxes into pickers: a double click picks, Delete or Backspace clears,
// and "+" in Text2 adds a subject. Returning true keeps the event from the box.
bool Frm_Hmc::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == Text2 || box == Text1[0] || box == Text1[1] || box == Text1[2])) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ui::guarded([&] { pickFilter(box); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys that passesLockedBox lets through go on to the box untouched, so this test must
            // precede the swallowing below.
            if (passesLockedBox(key))
                return false;
            // "+" works only once Text2 holds a subject; otherwise the text would begin with the
            // plus sign.
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
                clearFilter(box);
            else if (box == Text2 && key->text() == QStringLiteral("+") && !Text2->text().isEmpty())
                ui::guarded([&] { pickFilter(box, true); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs a toolbar button by its key. The slots call this without ui::guarded, so errors are caught
// and shown here.
void Frm_Hmc::runCommand(const QString& key)
{
    try {
        if (key == QStringLiteral("Print")) {
            report::SheetPrinter::preview(Cell1->workbook(), 0, this);
        } else if (key == QStringLiteral("Refresh")) {
            QAction* refresh = Toolbar1->findChild<QAction*>(QStringLiteral("Refresh"));
            refresh->setEnabled(false);
            // The guard enables the button again on every way out of this branch, an exception
            // included.
            const auto enable = qScopeGuard([refresh] { refresh->setEnabled(true); });
            // The filters go first because LoadRosterRows ignores them: codes left in the boxes
            // would not match the full roster, and fill would still put the old honour title in
            // the heading.
            if (TypeID == QStringLiteral("A001")) {
                clearFilter(Text1[0]);
                clearFilter(Text1[1]);
            } else if (TypeID == QStringLiteral("A002")) {
                clearFilter(Text1[2]);
                clearFilter(Text2);
            }
            PrepareRosterSheet();
            LoadRosterRows();
        } else if (key == QStringLiteral("Output")) {
            ui::FileDialog dialog;
            dialog.mode = ui::FileDialog::Mode::Save;
            dialog.title = QStringLiteral("请选择存放位置");
            dialog.proposedName = QStringLiteral("花名册.xlsx");
            dialog.filter = QStringLiteral("Excel文件(*.xlsx)|*.xlsx");
            dialog.defaultSuffix = QStringLiteral("xlsx");
            const ui::FileChoice path = ui::fileDialog(dialog);
            // A cancelled dialog or an empty path ends the command quietly, with nothing written
            // and no message.
            if (!path || path->isEmpty())
                return;
            report::XlsxExport::write(Cell1->workbook(), *path);
            ui::message(QStringLiteral("导出完毕！"), {}, ui::Icon::Information);
        } else if (key == QStringLiteral("Exit")) {
            close();
        }
    } catch (const report::ReportError& error) {
        // This handler must stand before the catch-all, which would otherwise take the ReportError
        // too; here its own code and text are shown.
        ui::message(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("提示"),
                    ui::Icon::Critical);
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorNumberAndText(error.code, error.text), QStringLiteral("提示"),
                    ui::Icon::Critical);
    }
}

} // namespace zcps::listtools
