/*
 * Runs the statistics report window: the user picks a table and a unit, and the figures are
 * counted, saved, printed or exported. TableID selects both the template opened into Cell1 and the
 * data area in m_area; the unit code selects the saved figures. Counting and loading write into
 * that area, and saving reads it back as text. Most toolbar and menu commands pass through act()
 * inside trap(), which turns exceptions into message boxes. Counting and saving need a unit, an
 * opened template and an area, so requireUnit and requireArea come first.
 */
#include "listtools/Frm_ZCPS_TJMain.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "listtools/Frm_ZCPS_TJSelectTable.h"
#include "listtools/StatisticsCounter.h"
#include "listtools/StatisticsStore.h"
#include "listtools/TableDataText.h"
#include "report/ReportError.h"
#include "report/ReportSheetView.h"
#include "report/SheetPrinter.h"
#include "report/SheetTemplateFile.h"
#include "report/XlsxExport.h"
#include "startup/Frm_CodeView.h"
#include "ui/BusyCursor.h"
#include "ui/DisabledWhileBusy.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QFrame>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>

namespace zcps::listtools {
namespace {

const QString kTitle = QStringLiteral("报表统计");
const QString kNeedUnit = QStringLiteral("请先设置单位！");

// Hides the progress bar again when a count ends, also when it fails.
class ProgressShown
{
public:
    ProgressShown(QProgressBar* bar, int maximum) : m_bar(bar)
    {
        // A negative maximum becomes 0. With a range of 0 to 0, Qt shows a moving busy bar instead
        // of a percentage.
        m_bar->setRange(0, std::max(maximum, 0));
        m_bar->setValue(0);
        m_bar->show();
    }
    ~ProgressShown() { m_bar->hide(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    QProgressBar* m_bar;
};

} // namespace

// Creates the children without layouts; resizeEvent places them by hand. They must therefore exist
// before the first resize event arrives.
Frm_ZCPS_TJMain::Frm_ZCPS_TJMain(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_ZCPS_TJMain"));
    setWindowTitle(kTitle);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    menuBar = new QMenuBar(this);
    // Keeps the menu bar inside the window on platforms with a global one, because resizeEvent
    // reserves its height at the top.
    menuBar->setNativeMenuBar(false);
    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    Toolbar1 = new QToolBar(CoolBar1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(24, 24));
    PBar = new QProgressBar(CoolBar1);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setFixedWidth(220);
    PBar->hide();
    Pic = new QFrame(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Cell1 = new report::ReportSheetView(Pic);
    Cell1->setObjectName(QStringLiteral("Cell1"));

    addToolButton(QStringLiteral("Open"), QStyle::SP_DialogOpenButton, QStringLiteral("打开"));
    addToolButton(QStringLiteral("Refresh"), QStyle::SP_BrowserReload, QStringLiteral("刷新"));
    addToolButton(QStringLiteral("Save"), QStyle::SP_DialogSaveButton, QStringLiteral("保存"));
    Toolbar1->addSeparator();
    addToolButton(QStringLiteral("Set"), QStyle::SP_DirHomeIcon, QStringLiteral("设置单位"));
    addToolButton(QStringLiteral("Total"), QStyle::SP_MediaPlay, QStringLiteral("统计"));
    addToolButton(QStringLiteral("Output"), QStyle::SP_ArrowRight, QStringLiteral("数据导出"));
    Toolbar1->addSeparator();
    addToolButton(QStringLiteral("Print"), QStyle::SP_FileIcon, QStringLiteral("打印"));
    addToolButton(QStringLiteral("Preview"), QStyle::SP_FileDialogContentsView, QString());
    Toolbar1->addSeparator();
    addToolButton(QStringLiteral("Exit"), QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    buildMenus();

    resize(900, 620);
}

Frm_ZCPS_TJMain::~Frm_ZCPS_TJMain() = default;

// The key serves as the action's object name and as the command handed to act(), so a changed key
// must be changed there too.
void Frm_ZCPS_TJMain::addToolButton(const QString& key, QStyle::StandardPixmap picture, const QString& tip)
{
    QAction* action = Toolbar1->addAction(style()->standardIcon(picture), tip);
    action->setObjectName(key);
    action->setToolTip(tip);
    connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
}

void Frm_ZCPS_TJMain::buildMenus()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    // The returned handler keeps the bare pointer until a click comes. That works because the
    // callers pass string literals, which last as long as the program.
    const auto toolbar = [this](const char* key) {
        return [this, key] { Toolbar1_ButtonClick(QString::fromLatin1(key)); };
    };
    const auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("mnu01", QStringLiteral("文件(&F)"));
    item(file, "mnu_Open", QStringLiteral("报表选择"), toolbar("Open"));
    item(file, "mnu_New", QStringLiteral("刷新报表"), toolbar("Refresh"));
    item(file, "mnu_Save", QStringLiteral("保存数据"), toolbar("Save"));
    separator(file, "mnu02");
    item(file, "mnu_PrivateView", QStringLiteral("打印预览"),
         [this] { trap([this] { report::SheetPrinter::preview(Cell1->workbook(), 0, this); }); });
    item(file, "mnu_Prive", QStringLiteral("打    印"), toolbar("Print"));
    separator(file, "mnu03");
    item(file, "mnu_Exit", QStringLiteral("退    出"), [this] { reject(); });

    QMenu* view = menu("mnu07", QStringLiteral("视图(&V)"));
    // This helper may capture by reference because it is used within buildMenus. The click handler
    // inside it outlives the function, so it copies show.
    const auto toggle = [&](const char* name, const QString& caption, ShowOperation show) {
        QAction* action = view->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(true);
        // The tick flips on the click; the sheet follows it.
        connect(action, &QAction::triggered, this, [this, show](bool shown) {
            trap([&] {
                show(Cell1->workbook(), shown ? 1 : 0);
                Cell1->refresh();
            });
        });
        // The action and its operation are kept together so that applyViewToggles can apply the
        // ticks again to a newly opened template.
        m_viewToggles.emplace_back(action, show);
    };
    toggle("mnu_Rowsign", QStringLiteral("行标显示"),
           [](report::ReportWorkbook& b, int on) { b.showRowLabels(on, 0); });
    toggle("mnu_Colsign", QStringLiteral("列标显示"),
           [](report::ReportWorkbook& b, int on) { b.showColumnLabels(on, 0); });
    toggle("mnu_Page", QStringLiteral("页签显示"),
           [](report::ReportWorkbook& b, int on) { b.showSheetTabs(on); });
    separator(view, "mnu08");
    toggle("mnu_HScrollBar", QStringLiteral("行滚动条"),
           [](report::ReportWorkbook& b, int on) { b.showHorizontalScroll(on, 0); });
    toggle("mnu_VScrollBar", QStringLiteral("列滚动条"),
           [](report::ReportWorkbook& b, int on) { b.showVerticalScroll(on, 0); });
    // Kept apart from m_viewToggles because it acts on the cells of the data area, not on a view
    // flag of the workbook.
    m_zeroToggle = view->addAction(QStringLiteral("数据零显示"));
    m_zeroToggle->setObjectName(QStringLiteral("mnu_ZeroShow"));
    m_zeroToggle->setCheckable(true);
    m_zeroToggle->setChecked(true);
    connect(m_zeroToggle, &QAction::triggered, this, [this] { trap([this] { applyZeroDisplay(); }); });

    QMenu* data = menu("mnu04", QStringLiteral("数据(&T)"));
    item(data, "mnu_SelectUnit", QStringLiteral("设置单位"), toolbar("Set"));
    item(data, "mnu_Total", QStringLiteral("数据统计"), toolbar("Total"));
    separator(data, "mnu05");
    item(data, "mnu_OutputToExcel", QStringLiteral("导出EXCEL文件"), toolbar("Output"));

    QMenu* help = menu("mnu06", QStringLiteral("帮助(&H)"));
    item(help, "mnu_Help", QStringLiteral("帮助主题"), [] {});
}

// Exceptions must not travel through Qt's event loop, so handlers run their work in here.
// ReportError is caught first to show its own number and text; whatever else is thrown goes to the
// general report.
template <typename Action> void Frm_ZCPS_TJMain::trap(Action&& action)
{
    try {
        action();
    } catch (const report::ReportError& error) {
        ui::critical(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("错误提示"));
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

void Frm_ZCPS_TJMain::Toolbar1_ButtonClick(const QString& key)
{
    trap([&] { act(key); });
}

void Frm_ZCPS_TJMain::act(const QString& key)
{
    report::ReportWorkbook& book = Cell1->workbook();
    if (key == QLatin1String("Open")) {
        // Form_Activate returns at once while this flag is set, so it is cleared to bring up the
        // chooser again.
        m_activated = false;
        Form_Activate();
    } else if (key == QLatin1String("Refresh")) {
        if (hasTable()) {
            openTemplate();
            setWindowTitle(tableCaption());
        }
        // After a refresh the sheet belongs to no unit. With the code cleared, Save and Total ask
        // for a unit again.
        m_unitCode.clear();
        m_unitName.clear();
        // Emptied before the read, so that a failing load leaves no area instead of the old one.
        m_area.reset();
        m_area = StatisticsStore(m_session.MainConnection).LoadTableRange(TableID);
        applyZeroDisplay();
    } else if (key == QLatin1String("Save")) {
        if (requireUnit())
            SaveReportData();
    } else if (key == QLatin1String("Exit")) {
        reject();
    } else if (key == QLatin1String("Set")) {
        chooseUnit();
    } else if (key == QLatin1String("Total")) {
        if (requireUnit()) {
            ui::DisabledWhileBusy coolBar(CoolBar1);
            ui::DisabledWhileBusy sheet(Pic);
            ComputeReport();
        }
    } else if (key == QLatin1String("Output")) {
        exportExcel();
    } else if (key == QLatin1String("Print")) {
        report::SheetPrinter::print(book, book.currentSheet(), this);
    } else if (key == QLatin1String("Preview")) {
        report::SheetPrinter::preview(book, book.currentSheet(), this);
    }
}

bool Frm_ZCPS_TJMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Deactivated for a window of ours (the chooser, a box, the unit picker) or for another program.
        m_cameBack = QApplication::activeWindow() == nullptr;
    } else if (event->type() == QEvent::WindowActivate && m_cameBack) {
        queueActivation();
    }
    return QDialog::event(event);
}

void Frm_ZCPS_TJMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Further show events do not queue the chooser; after the first one that is left to event().
    if (!m_shown) {
        m_shown = true;
        queueActivation();
    }
}

void Frm_ZCPS_TJMain::queueActivation()
{
    m_cameBack = false;
    // Nothing is queued while a table is open. The second flag merges a show and an activation
    // that arrive close together into one chooser.
    if (m_activated || m_activationQueued)
        return;
    m_activationQueued = true;
    // Not inside the event: the chooser is a modal window of its own.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so that a later activation can queue again even if
        // Form_Activate throws.
        m_activationQueued = false;
        trap([this] { Form_Activate(); });
    });
}

// Lets the user choose a table, then opens its template and reads its area. m_activated becomes
// true after those steps have succeeded; until then, coming back from another program offers the
// chooser again.
void Frm_ZCPS_TJMain::Form_Activate()
{
    if (m_activated)
        return;
    {
        Frm_ZCPS_TJSelectTable chooser(*this, this);
        ui::runDialog(chooser);
    }
    // Switching programs while the chooser was open may have set this flag. It is dropped so that
    // the next activation does not open a second chooser for that reason.
    m_cameBack = false;
    if (!hasTable())
        return;
    // Must come before openTemplate, which applies the zero display to m_area: the old table's
    // area would otherwise be used on the new sheet.
    m_area.reset();
    if (!openTemplate())
        return;
    showCaption();
    m_area = StatisticsStore(m_session.MainConnection).LoadTableRange(TableID);
    m_activated = true;
    // The call made within openTemplate had no area yet, so the cells get their zero display here.
    applyZeroDisplay();
    // The unit chosen before stays in force for the new table: the sheet shows it and its saved values.
    if (!m_unitName.isEmpty()) {
        FillUnitNamePlaceholder();
        LoadReportData();
    }
}

// An empty TableID or one outside the three numbers counts as no table chosen. The number is also
// part of the template's name: "2" opens Cell/cell2.cll.
bool Frm_ZCPS_TJMain::hasTable() const
{
    return TableID == QLatin1String("1") || TableID == QLatin1String("2") || TableID == QLatin1String("3");
}

QString Frm_ZCPS_TJMain::tableCaption() const
{
    return QStringLiteral("统计报表 — 【") + TableDes + QStringLiteral("】");
}

void Frm_ZCPS_TJMain::showCaption()
{
    setWindowTitle(m_unitName.isEmpty() ? tableCaption()
                                        : tableCaption() + QStringLiteral("— ") + m_unitName);
}

// Opens the template of TableID over the current workbook. On failure it tells the user, empties
// the sheet and drops the area, so callers need no message of their own. TableID is kept.
bool Frm_ZCPS_TJMain::openTemplate()
{
    report::ReportWorkbook& book = Cell1->workbook();
    const int opened = book.open(
        report::SheetTemplateFile::templatePath(programPath(QStringLiteral("Cell/cell%1.cll").arg(TableID))));
    // Kept for requireArea, which later explains from it why counting or saving cannot go on.
    m_templateResult = opened;
    if (opened < 0) {
        book.clear();
        m_area.reset();
        m_activated = false;
        Cell1->refresh();
        const QString text =
            opened == report::ReportWorkbook::kMissing ? QStringLiteral("缺少“统计报表”模板文件！")
            : opened == report::ReportWorkbook::kUnreadable ? QStringLiteral("文件操作错误！")
                                                            : QStringLiteral("文件格式错误！");
        ui::critical(text, kTitle);
        return false;
    }
    applyViewToggles();
    Cell1->refresh();
    return true;
}

void Frm_ZCPS_TJMain::applyViewToggles()
{
    // A template brings its own view flags; the menu's ticks stay in force over it.
    report::ReportWorkbook& book = Cell1->workbook();
    for (const auto& [toggle, show] : m_viewToggles)
        show(book, toggle->isChecked() ? 1 : 0);
    // Zero display is set cell by cell and not through a workbook flag, so a newly opened template
    // needs it again.
    applyZeroDisplay();
}

// Returns the data area or throws for trap() to show. The template is checked first because
// Refresh loads m_area even after a failed open, so an area alone does not prove that there is a
// sheet to work on.
const StatisticsArea& Frm_ZCPS_TJMain::requireArea() const
{
    // Without its template a table has nothing to count into: that is what the user must fix.
    if (m_templateResult < 0)
        throw report::ReportError(
            QString::number(m_templateResult),
            m_templateResult == report::ReportWorkbook::kMissing
                ? QStringLiteral("缺少“统计报表”模板文件（统计表%1），不能统计或保存！").arg(TableID)
                : QStringLiteral("“统计报表”模板文件（统计表%1）无法打开，不能统计或保存！").arg(TableID));
    if (!m_area)
        throw db::DbError(QStringLiteral("3021"),
                          QStringLiteral("统计表%1没有数据区（BB_TableList），不能统计或保存。").arg(TableID),
                          QStringLiteral("use the data area of a statistics table"));
    return *m_area;
}

bool Frm_ZCPS_TJMain::requireUnit() const
{
    if (!m_unitCode.isEmpty())
        return true;
    ui::message(kNeedUnit, QStringLiteral("统计"), ui::Icon::Information);
    return false;
}

void Frm_ZCPS_TJMain::chooseUnit()
{
    const startup::Frm_CodeView::Choice choice = startup::Frm_CodeView::pick(
        m_session, QStringLiteral("UN"), QStringLiteral("sr_Ps_Department"), QStringLiteral("单位"), this);
    // Cancelling the picker clears the unit chosen before, so a later count or save asks for one
    // again.
    m_unitCode = choice.ok ? choice.plainCode : QString();
    m_unitName = choice.ok ? choice.description : QString();
    showCaption();
    // Opening the template again removes the former unit's name and figures. LoadReportData writes
    // nothing when the new unit has no saved row, and the old figures would then stand under the
    // new name.
    if (hasTable() && !openTemplate())
        return;
    if (!m_unitName.isEmpty()) {
        FillUnitNamePlaceholder();
        LoadReportData();
    }
}

// Searches the current sheet row by row, counting from 1, for the cell whose annotation is the
// unit marker and writes the unit's name there. The search ends at the first match; without one
// the sheet stays unchanged.
void Frm_ZCPS_TJMain::FillUnitNamePlaceholder()
{
    report::ReportWorkbook& book = Cell1->workbook();
    const int sheet = book.currentSheet();
    const int rows = book.rowCount(sheet);
    const int columns = book.columnCount(sheet);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (book.annotation(c, r, sheet) == QStringLiteral("[单位名称]")) {
                book.setAlignment(c, r, sheet, report::align::Left | report::align::Middle);
                book.setText(c, r, sheet, m_unitName);
                Cell1->refresh();
                return;
            }
        }
    }
}

// Puts the unit's saved figures into the data area. Without an area or a saved row it returns
// quietly and the template stays as opened.
void Frm_ZCPS_TJMain::LoadReportData()
{
    if (!m_area)
        return;
    const auto saved = StatisticsStore(m_session.MainConnection).savedRow(TableID, m_unitCode);
    if (!saved)
        return;
    const StatisticsArea& area = *m_area;
    const TableDataText::Values values = TableDataText::read(saved->tableData, area.rows(), area.columns());
    report::ReportWorkbook& book = Cell1->workbook();
    // Sheet positions are absolute while the values count from 0. With rowBegin 5 and colBegin 3,
    // the cell in row 7, column 4 takes values.cells[2][1]. The indexes are not checked, so read()
    // must return a full grid even for a short text.
    for (int r = area.rowBegin; r <= area.rowEnd; ++r) {
        for (int c = area.colBegin; c <= area.colEnd; ++c) {
            // Fixed template cells keep their text.
            if (book.cellTest(c, r, 0) < 1)
                book.setNumber(c, r, 0,
                               values.cells[std::size_t(r - area.rowBegin)][std::size_t(c - area.colBegin)]);
        }
    }
    Cell1->refresh();
    if (!values.complete)
        ui::message(QStringLiteral("保存的统计数据不完整，缺少的数据按0显示！"), kTitle, ui::Icon::Warning);
}

// Counts the table's formulas for the current unit and writes the results into the sheet without
// saving them. When the table has no formulas it ends with no message and no change.
void Frm_ZCPS_TJMain::ComputeReport()
{
    const StatisticsArea& area = requireArea();
    StatisticsStore store(m_session.MainConnection);
    const StatisticsFormulas formulas = store.loadFormulas(TableID, area);
    if (formulas.isEmpty())
        return;
    report::ReportWorkbook& book = Cell1->workbook();
    {
        // The inner block ends the progress bar and the busy cursor before the closing message
        // waits for the user.
        ProgressShown progress(PBar, area.rowEnd - area.rowBegin);
        ui::BusyCursor busy;
        // The count runs in the window's own thread, where paint events would wait until it ends.
        // This draws the window at once.
        repaint();
        StatisticsCounter(m_session.MainConnection, PersType)
            .count(formulas, m_unitCode, [&](int row, const std::vector<qint64>& counts) {
                // The row is an absolute sheet row, while the counts start at the area's first
                // column. With colBegin 3, counts of 4, 0 and 7 go to columns 3, 4 and 5.
                for (std::size_t k = 0; k < counts.size(); ++k)
                    book.setNumber(area.colBegin + int(k), row, 0, double(counts[k]));
                // The maximum is one less than the number of rows: rows 6 to 10 give 4. The bar is
                // full after the fourth step, and this test stops it there.
                if (PBar->value() < PBar->maximum())
                    PBar->setValue(PBar->value() + 1);
            });
        Cell1->refresh();
    }
    ui::message(QStringLiteral("统计完毕"), kTitle, ui::Icon::Information);
}

// Saves the area as the texts the cells give, row by row from the top and left to right.
// LoadReportData relies on that order when it puts the figures back by position.
void Frm_ZCPS_TJMain::SaveReportData()
{
    const StatisticsArea& area = requireArea();
    const report::ReportWorkbook& book = Cell1->workbook();
    const int sheet = book.currentSheet();
    std::vector<QStringList> rows;
    for (int r = area.rowBegin; r <= area.rowEnd; ++r) {
        QStringList row;
        for (int c = area.colBegin; c <= area.colEnd; ++c)
            row << book.text(c, r, sheet);
        rows.push_back(row);
    }
    // A database error is shown here and ends the save before the success message. Other
    // exceptions go on to trap().
    try {
        StatisticsStore(m_session.MainConnection)
            .SaveReportData(TableID, m_unitCode, m_unitName, TableDataText::write(rows));
    } catch (const db::DbError& error) {
        ui::message(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("错误"),
                    ui::Icon::Critical);
        return;
    }
    ui::message(QStringLiteral("保存成功！"), QStringLiteral("数据保存"), ui::Icon::Information);
}

void Frm_ZCPS_TJMain::exportExcel()
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("导出Excel文件");
    dialog.filter = QStringLiteral("Excel文件(*.xlsx)|*.xlsx");
    dialog.defaultSuffix = QStringLiteral("xlsx");
    dialog.proposedName = QStringLiteral("统计表");
    dialog.overwritePrompt = true;
    const ui::FileChoice file = ui::fileDialog(dialog);
    // A cancelled dialog gives no choice and ends the export quietly.
    if (!file || file->isEmpty())
        return;
    // A failed write that throws skips the success message and is shown by trap().
    report::XlsxExport::write(Cell1->workbook(), *file);
    ui::message(QStringLiteral("导出成功！"), QStringLiteral("提示"), ui::Icon::Information);
}

void Frm_ZCPS_TJMain::applyZeroDisplay()
{
    // A click has flipped the tick already: unticked means zeros are left blank.
    const int blank = m_zeroToggle->isChecked() ? 0 : 1;
    // Without an area there are no cells to set and the sheet is just redrawn. The tick still
    // counts, because this runs again once an area is loaded.
    if (m_area) {
        report::ReportWorkbook& book = Cell1->workbook();
        for (int r = m_area->rowBegin; r <= m_area->rowEnd; ++r) {
            for (int c = m_area->colBegin; c <= m_area->colEnd; ++c)
                book.setZeroDisplay(c, r, 0, blank);
        }
    }
    Cell1->refresh();
}

void Frm_ZCPS_TJMain::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimized window is not laid out; the children keep their places until it is restored.
    if (isMinimized())
        return;
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    // Four pixels more than the toolbar needs, which leaves two above it and two below.
    const int coolHeight = Toolbar1->sizeHint().height() + 4;
    CoolBar1->setGeometry(0, menuHeight, width(), coolHeight);
    // Leaves room for the progress bar even while it is hidden. At a width of 900 and a bar of 220
    // the toolbar is 672 wide and ends at 674, and the bar starts at 676. The lower bound of 0
    // covers a window narrower than the bar.
    Toolbar1->setGeometry(2, 2, std::max(0, width() - PBar->width() - 8), coolHeight - 4);
    Pic->setGeometry(0, menuHeight + coolHeight, width(), std::max(0, height() - menuHeight - coolHeight));
    Cell1->setGeometry(0, 0, Pic->width(), std::max(0, Pic->height() - 3));
    PBar->move(width() - PBar->width() - 4, (coolHeight - PBar->height()) / 2);
}

} // namespace zcps::listtools
