/*
 * Runs a person window in which a unit tree or a search supplies the persons and two grids show
 * them. m_page decides which grid and recordset the tools work on: 1 is the unit listing, 2 the
 * query result. Widgets are built in the constructor, while tree, columns and grids wait for
 * Form_Load at the first show. The column model has to exist before a grid is set up, and the grid
 * has to be set up before it is filled. Grid row n stands for record n of its recordset, which is
 * how a clicked row finds its person.
 */
#include "lists/Frm_PersList.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/ListTools.h"
#include "lists/MeritOrderClause.h"
#include "lists/PersonCellTexts.h"
#include "lists/PersonDataDeleter.h"
#include "lists/PersonGrid.h"
#include "lists/PersonListQueries.h"
#include "lists/ToolbarIcons.h"
#include "lists/UnitTreeLoader.h"
#include "records/ApplicantEditorFactory.h"
#include "records/JudgeEditorFactory.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace zcps::lists {

namespace {

// These three ids are the values m_typeId can be compared with. Code that tests only for kJudges
// treats the other two alike, as applicants.
const QString kApplicantsTitle = QStringLiteral("A001");
const QString kApplicantsMerit = QStringLiteral("A002");
const QString kJudges = QStringLiteral("A003");
const QString kSystemTitle = QStringLiteral("系统提示");
const QString kNoUnits = QStringLiteral("没有单位信息，请进入单位管理建立单位！");
const QString kModelFailed = QStringLiteral("处理【Sr_BuitlItem】表中信息时，出现错误！");
const QString kNothingFound = QStringLiteral("没有满足条件的记录！");
const QColor kCurrentRow(230, 230, 230);
const QColor kWhite(255, 255, 255);
// The left pane is never narrower than this, in pixels.
constexpr int kLeftPaneMinimum = 200;

// The returned text serves twice: mnu_Print_Click turns it into the file name of the roster
// template, and setApplicantCaptions shows it as the print item's text for judges. Changing a word
// here therefore also changes which file is opened. An id that is neither applicant type falls
// through to the judges' roster.
QString rosterTemplate(const QString& typeId)
{
    if (typeId == kApplicantsTitle)
        return QStringLiteral("职称参评人员呈报表");
    if (typeId == kApplicantsMerit)
        return QStringLiteral("评优参评人员呈报表");
    return QStringLiteral("评委推荐一览表");
}

} // namespace

// The menus are built before the panes because buildPanes ends by stacking MenuBar1 and Toolbar1
// into the window, so both must exist by then.
Frm_PersList::Frm_PersList(Session& session, const PersonListSide& side, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_side(side), m_cells(std::make_unique<PersonCellTexts>(session.MainConnection)),
      m_typeId(side.applicantType), m_unitTable(side.unitTable)
{
    setObjectName(side.windowName);
    setWindowTitle(side.applicantCaption);
    buildMenus();
    buildPanes();
    resize(960, 600);
}

// Defined here rather than inline because destroying a unique_ptr needs the complete type, and
// this is where the headers of PersonCellTexts and UnitTreeLoader are included.
Frm_PersList::~Frm_PersList() = default;

// The key is stored as the action's data, by which toolAction finds the button again, and is also
// what the click hands to Toolbar1_ButtonClick. Use a distinct key for each button, since
// toolAction stops at the first match.
QAction* Frm_PersList::addToolButton(const QString& key, const QString& caption, const QString& image)
{
    QAction* button = Toolbar1->addAction(toolbarIcon(image), caption);
    button->setObjectName(QStringLiteral("Toolbar1_") + key);
    button->setData(key);
    // The key is captured by value because the connection outlives this call. The signal is
    // triggered, not toggled, so a setChecked made in code does not run the handler.
    connect(button, &QAction::triggered, this,
            [this, key] { ui::guarded([&] { Toolbar1_ButtonClick(key); }); });
    return button;
}

// Creates the actions and connects them in two ways: edit items that have a toolbar twin go
// through Toolbar1_ButtonClick with the twin's key, the rest call their own handler. Texts that
// differ between the sides come from m_side.
void Frm_PersList::buildMenus()
{
    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(QStringLiteral("MenuBar1"));
    // The handler is a pointer to a member function without parameters, called on this window
    // inside ui::guarded. An omitted shortcut is an empty key sequence, which binds no key.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler,
                             const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this,
                [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
        return action;
    };

    mnu_File = MenuBar1->addMenu(QStringLiteral("文 件(&F)"));
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mnu_Persons = mnu_File->addAction(m_side.applicantMenuText);
    mnu_Persons->setObjectName(m_side.applicantMenuName);
    mnu_SyndicPersons = mnu_File->addAction(QStringLiteral("评                委"));
    mnu_SyndicPersons->setObjectName(QStringLiteral("mnu_SyndicPersons"));
    // The two type items are checkable but belong to no action group, so Qt does not keep them
    // exclusive; switchPersonType sets both check marks itself.
    for (QAction* typeItem : {mnu_Persons, mnu_SyndicPersons}) {
        typeItem->setCheckable(true);
        const QString typeId = typeItem == mnu_Persons ? m_side.applicantType : kJudges;
        connect(typeItem, &QAction::triggered, this,
                [this, typeId] { ui::guarded([&] { switchPersonType(typeId); }); });
    }
    mnu_File->addSeparator();
    mnu_Exit = mnu_File->addAction(QStringLiteral("退                出"));
    mnu_Exit->setObjectName(QStringLiteral("mnu_Exit"));
    connect(mnu_Exit, &QAction::triggered, this, &QDialog::reject);

    mnu_EditMenu = MenuBar1->addMenu(QStringLiteral("编 辑(&E)"));
    mnu_EditMenu->setObjectName(QStringLiteral("mnu_EditMenu"));
    // Menu item and toolbar button send the same key, so both take one path and a change to a
    // command has to be made only once.
    const auto toolItem = [this](const char* name, const QString& caption, const QString& key,
                                 const QKeySequence& shortcut) {
        QAction* action = mnu_EditMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this,
                [this, key] { ui::guarded([&] { Toolbar1_ButtonClick(key); }); });
        return action;
    };
    mnu_Add =
        toolItem("mnu_Add", m_side.addText, QStringLiteral("Add"), QKeySequence(QStringLiteral("Ctrl+A")));
    mnu_Del =
        toolItem("mnu_Del", m_side.delText, QStringLiteral("Del"), QKeySequence(QStringLiteral("Ctrl+D")));
    mnu_Edit =
        toolItem("mnu_Edit", m_side.editText, QStringLiteral("Edit"), QKeySequence(QStringLiteral("Ctrl+E")));
    mnu_EditMenu->addSeparator();
    mnu_UpdateBatch = item(mnu_EditMenu, "mnu_UpdateBatch", QStringLiteral("批量修改"),
                           &Frm_PersList::mnu_UpdateBatch_Click, QKeySequence(QStringLiteral("Ctrl+B")));

    mnu_Set = MenuBar1->addMenu(QStringLiteral("设 置(&S)"));
    mnu_Set->setObjectName(QStringLiteral("mnu_Set"));
    mnu_DirShow =
        item(mnu_Set, "mnu_DirShow", QStringLiteral("视图显示(&D)"), &Frm_PersList::mnu_DirShow_Click);
    mnu_ListShow =
        item(mnu_Set, "mnu_ListShow", QStringLiteral("列表显示(&L)"), &Frm_PersList::mnu_ListShow_Click);
    mnu_Set->addSeparator();
    mnu_ZbTz = item(mnu_Set, "mnu_ZbTz", QStringLiteral("指标调整"), &Frm_PersList::mnu_ZbTz_Click,
                    QKeySequence(QStringLiteral("Ctrl+T")));
    mnu_Set->addSeparator();
    mnu_ColFrozen = item(mnu_Set, "mnu_ColFrozen", QStringLiteral("指标锁定"),
                         &Frm_PersList::mnu_ColFrozen_Click, QKeySequence(QStringLiteral("Ctrl+F")));
    // Qt flips the check mark of these items before their handler runs, so a handler that reads
    // isChecked sees the new state.
    for (QAction* check : {mnu_DirShow, mnu_ListShow, mnu_ColFrozen})
        check->setCheckable(true);

    if (m_side.hiddenJudgeMenus) {
        // Kept from an earlier judging design; never shown, they do nothing.
        mnu_Judges = MenuBar1->addMenu(QStringLiteral("评委管理"));
        mnu_Judges->setObjectName(QStringLiteral("mnu_Judges"));
        for (const QString& caption :
             {QStringLiteral("选择评委"), QStringLiteral("设置评委"), QStringLiteral("添加黑名单")})
            mnu_Judges->addAction(caption);
        mnu_Judges->menuAction()->setVisible(false);
        mnu_Reviews = MenuBar1->addMenu(QStringLiteral("评审管理"));
        mnu_Reviews->setObjectName(QStringLiteral("mnu_Reviews"));
        for (const QString& caption : {QStringLiteral("录入投票结果"), QStringLiteral("修改投票结果")})
            mnu_Reviews->addAction(caption);
        mnu_Reviews->menuAction()->setVisible(false);
    }

    mnu_PrintMenu = MenuBar1->addMenu(QStringLiteral("打 印(&P)"));
    mnu_PrintMenu->setObjectName(QStringLiteral("mnu_PrintMenu"));
    mnu_Print = item(mnu_PrintMenu, "mnu_Print", m_side.applicantPrintText, &Frm_PersList::mnu_Print_Click);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    addToolButton(QStringLiteral("Add"), QStringLiteral("新增人员"), QStringLiteral("add"));
    addToolButton(QStringLiteral("Del"), QStringLiteral("删除人员"), QStringLiteral("del"));
    addToolButton(QStringLiteral("Edit"), QStringLiteral("编  辑"), QStringLiteral("edit"));
    addToolButton(QStringLiteral("Refresh"), QStringLiteral("刷  新"), QStringLiteral("re"));
    Toolbar1->addSeparator();
    m_dir = addToolButton(QStringLiteral("Dir"), QStringLiteral("目  录"), QStringLiteral("dir"));
    m_frozen = addToolButton(QStringLiteral("Frozen"), QStringLiteral("锁  定"), QStringLiteral("lock"));
    m_dir->setCheckable(true);
    m_frozen->setCheckable(true);
    // The unit pane is visible from the start, so its button starts pressed. Setting it here runs
    // no handler; Form_Load checks the matching menu item.
    m_dir->setChecked(true);
    Toolbar1->addSeparator();
    QAction* print =
        addToolButton(QStringLiteral("Print"), QStringLiteral("打  印"), QStringLiteral("print"));
    if (m_side.printDropDown) {
        // The drop-down only names the rosters; the button prints the roster of the mode.
        auto* names = new QMenu(this);
        names->setObjectName(QStringLiteral("Toolbar1_PrintMenu"));
        for (const auto& [key, caption] :
             {std::pair{QStringLiteral("ZCTable"), QStringLiteral("职称参评人员呈报表")},
              std::pair{QStringLiteral("PYTable"), QStringLiteral("评优参评人员呈报表")},
              std::pair{QStringLiteral("SyndicTable"), QStringLiteral("评委推荐一览表")}})
            names->addAction(caption)->setData(key);
        // With MenuButtonPopup only the arrow opens the menu, and a click on the button itself
        // still triggers the print action. The tool button exists only once the action has been
        // added to the toolbar, hence the lookup after addToolButton.
        print->setMenu(names);
        if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(print)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    addToolButton(QStringLiteral("Exit"), QStringLiteral("退  出"), QStringLiteral("exit"));
}

// Lays out the unit and query tabs on the left and the two grids on the right, then connects their
// signals. Slots are wrapped in ui::guarded, except the Enter handling, which only moves the
// active cell.
void Frm_PersList::buildPanes()
{
    FrameDw = new QFrame(this);
    FrameDw->setObjectName(QStringLiteral("FrameDw"));
    FrameDw->setMinimumWidth(kLeftPaneMinimum);
    SSTab = new QTabWidget(FrameDw);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    auto* paneLayout = new QVBoxLayout(FrameDw);
    paneLayout->setContentsMargins(2, 2, 2, 2);
    paneLayout->addWidget(SSTab);

    Tv = new QTreeWidget(SSTab);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setColumnCount(1);
    Tv->setSelectionMode(QAbstractItemView::SingleSelection);
    // The loader works on Tv, so the tree widget has to be created first.
    m_tree = std::make_unique<UnitTreeLoader>(Tv);
    SSTab->addTab(Tv, QStringLiteral("人员"));

    FrameQue = new QFrame(SSTab);
    FrameQue->setObjectName(QStringLiteral("FrameQue"));
    auto* query = new QGridLayout(FrameQue);
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, FrameQue);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto box = [this](const char* name) {
        auto* b = new QLineEdit(FrameQue);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    txtCondition = box("txtCondition");
    txtCondition->setReadOnly(true);
    QueryCheck = new QCheckBox(QStringLiteral("条 件 复 合"), FrameQue);
    QueryCheck->setObjectName(QStringLiteral("QueryCheck"));
    cmdOpen = new QToolButton(FrameQue);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdOpen->setToolTip(QStringLiteral("查询方案"));
    query->addWidget(label("Label2", QStringLiteral("单位：")), 0, 0);
    query->addWidget(Text1, 0, 1, 1, 2);
    query->addWidget(label("Label1", QStringLiteral("姓名：")), 1, 0);
    query->addWidget(Text2, 1, 1, 1, 2);
    query->addWidget(QueryCheck, 2, 1, 1, 2);
    query->addWidget(label("Label3", QStringLiteral("条件：")), 3, 0);
    query->addWidget(txtCondition, 3, 1);
    query->addWidget(cmdOpen, 3, 2);
    query->setRowStretch(4, 1);
    query->setColumnStretch(1, 1);
    SSTab->addTab(FrameQue, QStringLiteral("查询"));

    auto* grids = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(grids);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    FpSpList = new grid::SpreadGrid(grids);
    FpSpList->setObjectName(QStringLiteral("FpSpList"));
    FpSpQuery = new grid::SpreadGrid(grids);
    FpSpQuery->setObjectName(QStringLiteral("FpSpQuery"));
    // Both grids share one layout and are told apart by visibility: the one belonging to the page
    // in front is shown, the other hidden.
    for (grid::SpreadGrid* g : {FpSpList, FpSpQuery}) {
        // The lists only show: a person is changed in the record editor.
        g->setEditable(false);
        gridLayout->addWidget(g);
    }
    // The window opens on the unit page, so the query grid starts hidden.
    FpSpQuery->hide();

    VspBar = ui::makePaneSplitter(this, FrameDw, grids, 240, 720);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    PBar = new QProgressBar(StatusBar1);
    PBar->setObjectName(QStringLiteral("PBar"));
    StatusBar1->addWidget(PBar, 2);
    PBar->hide();
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(StatusPanel1, 2);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusBar1->addWidget(StatusPanel2, 4);

    ui::stackWindowFrame(this, MenuBar1, Toolbar1, VspBar, StatusBar1);

    // itemClicked reports mouse clicks, so moving through the tree with the keyboard changes the
    // current item without listing its unit.
    connect(Tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ui::guarded([&] { Tv_NodeClick(node); }); });
    // Qt reports the tab now in front, while SSTab_Click expects the tab that was left. With two
    // tabs one follows from the other: now 0 means 1 was left, now 1 means 0 was left.
    connect(SSTab, &QTabWidget::currentChanged, this,
            [this](int now) { ui::guarded([&] { SSTab_Click(now == 0 ? 1 : 0); }); });
    connect(FpSpList, &grid::SpreadGrid::cellClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSpList_Click(col, row); }); });
    connect(FpSpQuery, &grid::SpreadGrid::cellClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSpQuery_Click(col, row); }); });
    connect(FpSpList, &grid::SpreadGrid::cellDoubleClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSpList_DblClick(col, row); }); });
    connect(FpSpQuery, &grid::SpreadGrid::cellDoubleClicked, this,
            [this](int col, int row) { ui::guarded([&] { FpSpQuery_DblClick(col, row); }); });
    // On sides with this setting Enter moves on to the next cell. Setting handled tells the grid
    // that the key has been dealt with; both the main and the keypad Enter are covered.
    if (m_side.enterAsTab) {
        connect(FpSpList, &grid::SpreadGrid::keyDown, this,
                [this](int key, Qt::KeyboardModifiers, bool& handled) {
                    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                        FpSpList->moveToNextCell();
                        handled = true;
                    }
                });
    }
    connect(Text1, &QLineEdit::returnPressed, this, [this] { ui::guarded([&] { quickSearch(true); }); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { ui::guarded([&] { quickSearch(false); }); });
    connect(cmdOpen, &QToolButton::clicked, this, [this] { ui::guarded([&] { cmdOpen_Click(); }); });
}

// A show event comes whenever the window appears again, for instance after being hidden, so the
// once-only guard sits in Form_Load.
void Frm_PersList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_PersList::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the work starts, so a load that fails or throws is not repeated at the next show.
    m_loaded = true;
    m_typeId = m_side.applicantType;
    setApplicantCaptions();
    m_page = 1;
    m_unitTable = m_side.unitTable;
    // The clause is loaded before any listing can be asked for, because the unit listing and the
    // quick search read it from the session.
    if (m_side.meritOrder)
        MeritOrderClause::ensureLoaded(m_session);
    LoadPersonUnitTree();
    mnu_Persons->setChecked(true);
    // Without a column model the grids have no columns to take, so loading stops after the
    // message.
    if (!BuildColumnModel()) {
        ui::message(kModelFailed, kSystemTitle, ui::Icon::Critical);
        return;
    }
    setUpGrid(*FpSpList, false);
    setUpGrid(*FpSpQuery, true);
    openUnitRs();
    mnu_DirShow->setChecked(true);
    PBar->hide();
}

// Depends on m_typeId alone, so it has to be called after each change of type. Judges have fixed
// texts; applicants take theirs from the side.
void Frm_PersList::setApplicantCaptions()
{
    const bool judges = m_typeId == kJudges;
    mnu_Print->setText(judges ? rosterTemplate(kJudges) : m_side.applicantPrintText);
    setWindowTitle(judges ? QStringLiteral("人员管理 — 评    委") : m_side.applicantCaption);
}

void Frm_PersList::LoadPersonUnitTree()
{
    if (m_tree->load(m_session.MainConnection, m_unitTable).isEmpty())
        ui::message(kNoUnits, kSystemTitle, ui::Icon::Information);
}

// Gives the cell texts the units of the current unit table. Call it after m_unitTable is set and
// before a grid is filled, since fill hands m_cells to the grid.
void Frm_PersList::openUnitRs()
{
    m_cells->loadUnits(m_unitTable);
}

// Reads the columns for the current person type and loads the code sets they name into m_cells, so
// that fill finds both ready. On failure the list columns are emptied and false is returned; the
// callers then show kModelFailed and leave the grids as they are.
bool Frm_PersList::BuildColumnModel()
{
    std::optional<PersonColumnModel> model =
        PersonColumnModel::BuildColumnModel(m_session.MainConnection, QStringLiteral("A001"), m_typeId);
    if (!model) {
        m_model.ListColumns.clear();
        return false;
    }
    m_model = *model;
    m_cells->loadCodeSets(m_model.codeSets);
    return true;
}

// The flag picks the column list and must agree with the grid passed in, because fill later picks
// its columns by the same flag. A mismatch would put values under the wrong headers.
void Frm_PersList::setUpGrid(grid::SpreadGrid& grid, bool queryGrid)
{
    const QList<ClsViewColumn>& columns = queryGrid ? m_model.QueryColumns : m_model.ListColumns;
    PersonGrid::SetupPersonGrid(grid, columns);
    PersonGrid::SetPersonGridHeaders(grid, columns);
}

// Expects a grid that setUpGrid prepared with the same flag and the current m_model. PBar is
// passed on to show progress.
void Frm_PersList::fill(db::Recordset& records, grid::SpreadGrid& grid, bool queryGrid)
{
    PersonGrid::FillPersonGrid(records, grid, queryGrid ? m_model.QueryColumns : m_model.ListColumns,
                               *m_cells, PBar);
}

void Frm_PersList::setCount(int count)
{
    StatusPanel2->setText(QStringLiteral("当前单位共有【%1】人").arg(count));
}

// Returns the current tree item, or null when there is none. It need not be the unit that is
// listed: that one is remembered in m_nodeKey.
QTreeWidgetItem* Frm_PersList::chosenNode() const
{
    return Tv->currentItem();
}

// Lists the clicked unit unless it is listed already. The listing query is kept in m_listQuery,
// from which relistUnit opens the recordset.
void Frm_PersList::Tv_NodeClick(QTreeWidgetItem* node)
{
    StatusPanel1->clear();
    if (!node)
        return;
    const QString key = UnitTreeLoader::keyOf(node);
    // A second click on the same unit costs no query. Code that needs the unit read again clears
    // m_nodeKey first, as the type switch, the batch update and the field adjustment do.
    if (key == m_nodeKey)
        return;
    ui::BusyCursor busy;
    m_nodeKey = key;
    // The root's key is remembered like a unit's, so going from unit to root and back to the same
    // unit lists that unit again.
    if (UnitTreeLoader::isRoot(node)) {
        FpSpList->setMaxRows(0);
        StatusPanel2->clear(); // the root is no unit: no count
        mnu_UpdateBatch->setEnabled(false);
        return;
    }
    // Undoes the disabling done when the root was clicked.
    mnu_UpdateBatch->setEnabled(true);
    persListRs.close();
    m_listQuery = PersonListQueries(m_side, m_typeId, m_session.MeritOrderClause, &m_session.MainConnection)
                      .unitListing(UnitTreeLoader::unitCode(node));
    relistUnit();
}

// Opens the list recordset on the listing of the chosen unit and fills the list grid.
void Frm_PersList::relistUnit()
{
    // addPerson comes here directly with the old listing still open, so the recordset is closed
    // before it is opened again.
    persListRs.close();
    persListRs.open(m_session.MainConnection, m_listQuery.sql, db::Recordset::Lock::ReadOnly,
                    m_listQuery.values);
    // An empty unit is counted too, so the line never shows the count of the unit before.
    setCount(persListRs.recordCount());
    if (persListRs.isEmpty()) {
        FpSpList->setMaxRows(0);
        return;
    }
    // The grid is hidden while it is filled and measured, which spares repainting for each row.
    FpSpList->hide();
    fill(persListRs, *FpSpList, false);
    PersonGrid::FitColumnWidths(*FpSpList);
    // The list may be refilled while the query page is in front, because adding a person works
    // from either page. Showing it then would put both grids on screen together.
    FpSpList->setVisible(m_page == 1);
    // The refilled grid starts again from row 1 as the row that the next click has to clear.
    if (m_side.highlightRow)
        m_highlightedRow = 1;
}

void Frm_PersList::switchPersonType(const QString& typeId)
{
    // The click has already flipped the item's mark, so both marks are first set back from the
    // type in force. Clicking the judges item while judges are shown unchecks it in Qt, and this
    // checks it again before the early return.
    mnu_Persons->setChecked(m_typeId != kJudges);
    mnu_SyndicPersons->setChecked(m_typeId == kJudges);
    if (typeId == m_typeId)
        return;
    m_typeId = typeId;
    setApplicantCaptions();
    mnu_Persons->setChecked(typeId != kJudges);
    mnu_SyndicPersons->setChecked(typeId == kJudges);
    // The tree is about to be rebuilt, and the same unit must list persons of the new type. With
    // the old key kept, clicking that unit would be taken for a repeat and do nothing.
    m_nodeKey.clear();
    txtCondition->clear();
    FpSpList->setMaxRows(0);
    FpSpQuery->setMaxRows(0);
    StatusPanel2->clear();
    // The query page's persons are gone from its grid: no tool may work on them any more, and
    // a refresh must not bring back persons of the other type.
    m_queryIdSql.clear();
    persQueryRs.close();
    persListRs.close();
    m_listQuery.clear();
    // The table is set before the two calls that read it, for the tree and for the cell texts.
    m_unitTable = m_side.unitTable;
    LoadPersonUnitTree();
    openUnitRs();
    // Both grids stay out of sight while their columns change; the one in front is shown again
    // once the new model is set up.
    FpSpList->hide();
    FpSpQuery->hide();
    if (!BuildColumnModel()) {
        ui::message(kModelFailed, kSystemTitle, ui::Icon::Critical);
        return;
    }
    // Both grids take the new type's columns: the query grid shows this type's persons next.
    setUpGrid(*FpSpList, false);
    setUpGrid(*FpSpQuery, true);
    (m_page == 1 ? FpSpList : FpSpQuery)->show();
    if (typeId != kJudges) {
        for (QAction* action :
             {mnu_Add, mnu_Del, toolAction(QStringLiteral("Add")), toolAction(QStringLiteral("Del"))})
            action->setEnabled(true);
    }
}

// Separators carry no data and so match no key. An unknown key gives null, and switchPersonType
// uses the result unchecked, so the keys Add and Del must stay in buildMenus.
QAction* Frm_PersList::toolAction(const QString& key) const
{
    for (QAction* action : Toolbar1->actions()) {
        if (action->data().toString() == key)
            return action;
    }
    return nullptr;
}

void Frm_PersList::SSTab_Click(int previousTab)
{
    FpSpList->hide();
    // Leaving tab 1, the query tab, means the person page comes to the front. So previousTab 1
    // gives m_page 1, and previousTab 0 gives m_page 2.
    const bool personPage = previousTab == 1;
    m_page = personPage ? 1 : 2;
    FpSpList->setVisible(personPage);
    FpSpQuery->setVisible(!personPage);
    if (!m_side.pageSwitchRebuilds)
        return;
    if (!BuildColumnModel()) {
        ui::message(kModelFailed, kSystemTitle, ui::Icon::Critical);
        return;
    }
    // Only the grid coming to the front takes the fresh columns. The second argument is true for
    // the query grid, in step with the grid chosen.
    setUpGrid(personPage ? *FpSpList : *FpSpQuery, !personPage);
    if (!personPage)
        m_queryIdSql.clear(); // the emptied query grid shows nobody a tool could work on
}

// Checks a grid row and moves the recordset to it, so after true the caller can read fields
// straight away. With 5 records, row 5 is accepted and moves to the fifth; rows 0 and 6 are
// refused and leave the position alone. A recordset that is not open is refused before its count
// is asked for.
bool Frm_PersList::personAt(db::Recordset& records, int row) const
{
    if (row < 1 || !records.isOpen() || row > records.recordCount())
        return false;
    records.setAbsolutePosition(row);
    return true;
}

void Frm_PersList::FpSpList_Click(int, int row)
{
    if (!personAt(persListRs, row))
        return;
    StatusPanel1->setText(persListRs.text(QStringLiteral("A0101")));
    if (!m_side.highlightRow)
        return;
    // The order matters: HighlightCurrentRow needs the new row in m_clickedRow and the old one
    // still in m_highlightedRow. Only after painting does the clicked row become the highlighted
    // one.
    m_clickedRow = row;
    HighlightCurrentRow();
    m_highlightedRow = row;
}

void Frm_PersList::FpSpQuery_Click(int, int row)
{
    if (!personAt(persQueryRs, row))
        return;
    StatusPanel1->setText(persQueryRs.text(QStringLiteral("A0101")));
}

// Moves the grey background from the last highlighted row to the clicked one. With row 1
// highlighted and row 4 clicked, row 1 turns white and row 4 grey; a click on the highlighted row
// just paints it grey again.
void Frm_PersList::HighlightCurrentRow()
{
    const auto paint = [this](int row, const QColor& color) {
        // A remembered row can lie beyond a list that has since become shorter. If row 8 was
        // highlighted and the refilled grid has 5 rows, the paint is skipped.
        if (row >= 1 && row <= FpSpList->maxRows())
            FpSpList->setRowBackColor(row, color);
    };
    if (FpSpList->activeRow() == m_highlightedRow) {
        paint(m_highlightedRow, kCurrentRow);
        return;
    }
    paint(m_highlightedRow, kWhite);
    paint(m_clickedRow, kCurrentRow);
}

// An empty a0100 asks for a new person under unit dwNo; otherwise the stored person is opened. The
// type in force decides between the judge and the applicant editor.
void Frm_PersList::openEditor(const QString& a0100, const QString& dwNo)
{
    if (m_typeId == kJudges)
        records::openJudgeEditor(m_session, a0100, dwNo, this);
    else
        records::openApplicantEditor(m_session, m_typeId, 1, a0100, dwNo, true, this);
}

// A listed row may have lost its person to another office since the list was read, or never had
// an id: the editor would then start a new person under the row's unit.
bool Frm_PersList::stillStored(db::Recordset& records)
{
    // The caller must have moved the recordset to the row, which personAt does.
    const QString name = records.text(QStringLiteral("A0101"));
    const QString id = records.text(QStringLiteral("A0100"));
    if (id.trimmed().isEmpty()) {
        ui::message(QStringLiteral("【%1】没有人员编号，不能打开！").arg(name), kSystemTitle,
                    ui::Icon::Information);
        return false;
    }
    const db::BoundQuery stored = PersonListQueries(m_side, m_typeId).personCount(id);
    // The database is asked directly because the recordset still holds what was read earlier. A
    // result that is not a number converts to 0 and so counts as gone.
    if (m_session.MainConnection.scalar(stored.sql, stored.values).toInt() > 0)
        return true;
    ui::message(QStringLiteral("【%1】已不在数据库中（可能已被他人删除），不能打开！").arg(name),
                kSystemTitle, ui::Icon::Information);
    return false;
}

void Frm_PersList::FpSpList_DblClick(int, int row)
{
    editFromList(row);
}

void Frm_PersList::editFromList(int row)
{
    if (!personAt(persListRs, row))
        return;
    // Checked before the busy cursor is set, so a message about a missing person appears with the
    // normal pointer.
    const bool stored = stillStored(persListRs);
    ui::BusyCursor busy;
    if (stored)
        openEditor(persListRs.text(QStringLiteral("A0100")), persListRs.text(QStringLiteral("B0110")));
    // The list is read again even when no editor was opened, so a row whose person has been
    // deleted elsewhere disappears after the message.
    persListRs.requery();
    FpSpList->hide();
    fill(persListRs, *FpSpList, false);
    PersonGrid::FitColumnWidths(*FpSpList);
    // The pointer is restored before the grid is shown rather than at the end of the scope.
    busy.restore();
    FpSpList->setVisible(m_page == 1);
}

void Frm_PersList::FpSpQuery_DblClick(int, int row)
{
    if (!personAt(persQueryRs, row))
        return;
    if (stillStored(persQueryRs))
        openEditor(persQueryRs.text(QStringLiteral("A0100")), persQueryRs.text(QStringLiteral("B0110")));
    // As in the unit list, the query result is read again whether or not the editor opened, which
    // drops persons who are gone.
    persQueryRs.requery();
    fill(persQueryRs, *FpSpQuery, true);
    PersonGrid::FitColumnWidths(*FpSpQuery);
}

// Must choose by the same test as recordsInFront: deletePerson takes the row from this grid and
// looks it up in that recordset, so a mismatch would address another person.
grid::SpreadGrid& Frm_PersList::gridInFront() const
{
    return m_page == 2 ? *FpSpQuery : *FpSpList;
}

db::Recordset& Frm_PersList::recordsInFront()
{
    return m_page == 2 ? persQueryRs : persListRs;
}

// The single entry for toolbar buttons and their menu twins. An unknown key does nothing.
void Frm_PersList::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("Add")) {
        addPerson();
    } else if (key == QStringLiteral("Del")) {
        deletePerson();
    } else if (key == QStringLiteral("Edit")) {
        grid::SpreadGrid& grid = gridInFront();
        if (m_page == 2)
            FpSpQuery_DblClick(grid.activeCol(), grid.activeRow());
        else
            editFromList(grid.activeRow());
    } else if (key == QStringLiteral("Refresh")) {
        refresh();
    } else if (key == QStringLiteral("Dir")) {
        // The button's mark already holds the wanted state here: Qt flips it on a click, and
        // mnu_DirShow_Click and mnu_ListShow_Click set it before they call. The Frozen branch
        // works the same way.
        setTreeView(m_dir->isChecked());
    } else if (key == QStringLiteral("Frozen")) {
        setFrozen(m_frozen->isChecked());
    } else if (key == QStringLiteral("Print")) {
        mnu_Print_Click();
    } else if (key == QStringLiteral("Exit")) {
        reject();
    }
}

// A new person needs a unit to belong to, so no selection and the root are both refused.
void Frm_PersList::addPerson()
{
    QTreeWidgetItem* node = chosenNode();
    if (!node || UnitTreeLoader::isRoot(node)) {
        ui::message(QStringLiteral("请选择单位！"), kSystemTitle, ui::Icon::Information);
        return;
    }
    const QString code = UnitTreeLoader::unitCode(node);
    openEditor(QString(), code);
    // The chosen unit is listed, with the new person in its place.
    m_nodeKey = UnitTreeLoader::keyOf(node);
    // The listing is built again here rather than through Tv_NodeClick, which would return early
    // because the unit may already be the listed one.
    m_listQuery = PersonListQueries(m_side, m_typeId, m_session.MeritOrderClause, &m_session.MainConnection)
                      .unitListing(code);
    relistUnit();
}

// Works on the active row of the grid in front. The person is deleted by id, never by row, and
// only after a yes to the question.
void Frm_PersList::deletePerson()
{
    db::Recordset& records = recordsInFront();
    const int row = gridInFront().activeRow();
    if (!personAt(records, row))
        return;
    const QString name = records.text(QStringLiteral("A0101"));
    if (records.text(QStringLiteral("A0100")).trimmed().isEmpty()) {
        // Without an id the row names no person whose rows could be deleted.
        ui::message(QStringLiteral("【%1】没有人员编号，不能删除！").arg(name), QStringLiteral("删除人员"),
                    ui::Icon::Information);
        return;
    }
    if (ui::message(QStringLiteral("真得要删除【%1】人员吗？").arg(name), QStringLiteral("删除人员"),
                    ui::Icon::Information, ui::Buttons::YesNo) != ui::Button::Yes)
        return;
    // The row is selected again after the question, so the id is read from the record the user was
    // asked about even if the recordset moved while the message was open.
    records.setAbsolutePosition(row);
    const QString id = records.text(QStringLiteral("A0100"));
    // The exception is reported here instead of being left to ui::guarded, so the grids below are
    // read again even after a failed deletion.
    try {
        DeletePersonData(m_session.MainConnection, m_typeId, id);
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    // The person may be in both grids: both show what is stored now.
    for (auto [rs, grid, queryGrid] :
         {std::tuple{&persListRs, FpSpList, false}, std::tuple{&persQueryRs, FpSpQuery, true}}) {
        // A page that has not been listed or searched yet has no open recordset and nothing to
        // read again.
        if (!rs->isOpen())
            continue;
        rs->requery();
        fill(*rs, *grid, queryGrid);
    }
    // The count line follows the unit list here; deleting on the query page leaves it as it was.
    if (m_page == 1 && persListRs.isOpen())
        setCount(persListRs.recordCount());
}

// Runs the query of the page in front again; it does not pick up a newly chosen unit. Sides with
// refreshNeedsUnit do nothing on the person page while the root or no node is chosen.
void Frm_PersList::refresh()
{
    if (m_page == 1 && m_side.refreshNeedsUnit) {
        QTreeWidgetItem* node = chosenNode();
        if (!node || UnitTreeLoader::isRoot(node))
            return;
    }
    grid::SpreadGrid& grid = gridInFront();
    db::Recordset& records = recordsInFront();
    grid.hide();
    if (records.isOpen()) {
        records.requery();
        fill(records, grid, m_page == 2);
        if (m_page == 1)
            setCount(records.recordCount());
    }
    // Outside the open check, so the grid hidden above comes back even when there was nothing to
    // read.
    grid.show();
}

// Runs when Enter is pressed in one of the two boxes; unitBox tells which. A search yields two
// queries: persons fills the grid, and ids is kept in m_queryIdSql so that roster and batch update
// can work on the same people.
void Frm_PersList::quickSearch(bool unitBox)
{
    using KeyBox = PersonListQueries::KeyBox;
    db::BoundQuery persons;
    db::BoundQuery ids;
    const PersonListQueries queries(m_side, m_typeId, m_session.MeritOrderClause);
    if (!queries.quickSearch(unitBox ? KeyBox::Unit : KeyBox::Name, Text1->text(), Text2->text(),
                             QueryCheck->isChecked(), persons, ids, m_unitTable)) {
        // The query builder's false means there is nothing to open. The sides differ in what
        // follows: some empty the grid without a word, others show a message, with the grid
        // emptied before or after it.
        if (m_side.silentEmptySearch) {
            FpSpQuery->setMaxRows(0);
            m_queryIdSql.clear();
            return;
        }
        const bool gridFirst = unitBox && m_side.unitBoxEmptiesGridFirst;
        if (gridFirst)
            FpSpQuery->setMaxRows(0);
        ui::message(kNothingFound, QStringLiteral("提示"), ui::Icon::Warning);
        if (!gridFirst)
            FpSpQuery->setMaxRows(0);
        // The grid shows nobody now, so the tools have nobody to work on.
        m_queryIdSql.clear();
        if (m_side.countOnSearch)
            setCount(persQueryRs.isOpen() ? persQueryRs.recordCount() : 0);
        return;
    }
    m_queryIdSql = ids;
    persQueryRs.close();
    persQueryRs.open(m_session.MainConnection, persons.sql, db::Recordset::Lock::ReadOnly, persons.values);
    if (persQueryRs.isEmpty()) {
        FpSpQuery->setMaxRows(0);
        ui::message(kNothingFound, QStringLiteral("提示"), ui::Icon::Warning);
    } else {
        FpSpQuery->hide();
        fill(persQueryRs, *FpSpQuery, true);
        PersonGrid::FitColumnWidths(*FpSpQuery);
        // The search may finish while the person page is in front, so the grid is shown only on
        // its own page.
        FpSpQuery->setVisible(m_page == 2);
    }
    if (m_side.countOnSearch)
        setCount(persQueryRs.recordCount());
}

// Shows the result of a named query whose Sqlstr selects person ids. It ends with the grid and
// m_queryIdSql both filled, or both empty when nobody was found.
void Frm_PersList::ShowColligationQueryResult(const QString& QueryName, const db::BoundQuery& Sqlstr)
{
    // The tab is changed first because setCurrentIndex runs SSTab_Click at once, and on sides with
    // pageSwitchRebuilds that clears m_queryIdSql. Done later, it would wipe the query stored
    // below.
    if (SSTab->currentIndex() != 1)
        SSTab->setCurrentIndex(1);
    if (!m_side.conditionAfterFill)
        txtCondition->setText(QueryName);
    m_queryIdSql = Sqlstr;
    persQueryRs.close();
    // An empty query opens nothing, leaves the recordset closed and is handled below as a result
    // of 0 persons.
    if (!Sqlstr.isEmpty()) {
        // ensureLoaded supplies the order clause here because Form_Load loads it only on sides
        // with meritOrder.
        const db::BoundQuery persons =
            PersonListQueries(m_side, m_typeId, MeritOrderClause::ensureLoaded(m_session),
                              &m_session.MainConnection)
                .queryResult(Sqlstr);
        persQueryRs.open(m_session.MainConnection, persons.sql, db::Recordset::Lock::ReadOnly,
                         persons.values);
    }
    const int count = persQueryRs.isOpen() ? persQueryRs.recordCount() : 0;
    if (count > 0) {
        FpSpQuery->hide();
        fill(persQueryRs, *FpSpQuery, true);
        PersonGrid::FitColumnWidths(*FpSpQuery);
        FpSpQuery->show();
        UIsFindFromQueryProject = true;
    } else {
        ui::message(QStringLiteral("没有符合条件的记录！"), QStringLiteral("综合查询"),
                    ui::Icon::Information);
        FpSpQuery->setMaxRows(0);
        UIsFindFromQueryProject = false;
        m_queryIdSql.clear();
    }
    if (m_side.countOnQueryResult)
        setCount(count);
    // On these sides the condition text appears only after the fill or the closing of the message;
    // on the others it is set before the search.
    if (m_side.conditionAfterFill)
        txtCondition->setText(QueryName);
}

void Frm_PersList::cmdOpen_Click()
{
    // The callback holds a QPointer, which turns null when this window is destroyed, so a result
    // arriving after that is dropped.
    QPointer<Frm_PersList> self(this);
    listTools().openQuerySchemes(
        m_session, m_typeId,
        [self](const QString& name, const db::BoundQuery& ids) {
            if (self)
                self->ShowColligationQueryResult(name, ids);
        },
        this);
}

void Frm_PersList::mnu_Print_Click()
{
    QTreeWidgetItem* node = chosenNode();
    // A node may be missing only on the query page of a side that does not ask for one. The person
    // page has therefore a node for certain when the branch below uses it.
    if (!node && (m_page == 1 || m_side.rosterNeedsNodeOnQueryPage)) {
        ui::message(QStringLiteral("请指定单位！"), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    RosterRequest roster;
    if (m_page == 1) {
        if (UnitTreeLoader::isRoot(node)) {
            ui::message(QStringLiteral("请选择单位！"), QStringLiteral("提示"), ui::Icon::Warning);
            return;
        }
        // pBound tells the roster where its persons come from: 1 the unit named in DwNo, 2 the id
        // query in pSql. Only the fields of the chosen source are filled.
        roster.pBound = 1;
        roster.DwNo = UnitTreeLoader::unitCode(node);
        roster.DwDescription = node->text(0);
    } else {
        roster.pBound = 2;
        roster.pSql = m_queryIdSql;
    }
    roster.TypeID = m_typeId;
    // For type A002, for example, the path is Cell/评优参评人员呈报表.sheet.json under the program path.
    roster.CellFileName = programPath(QStringLiteral("Cell/%1.sheet.json").arg(rosterTemplate(m_typeId)));
    roster.UnitTableName = m_unitTable;
    ui::BusyCursor busy;
    listTools().openRoster(m_session, roster, this);
}

void Frm_PersList::mnu_UpdateBatch_Click()
{
    UpdateBatchRequest update;
    update.pBound = m_page;
    update.pTypeID = m_typeId;
    update.UnitTableName = m_unitTable;
    // The query page passes its id query and needs no unit; the person page passes the chosen unit
    // and quits without a word when there is none.
    if (m_page == 2) {
        update.pQuerySql = m_queryIdSql;
    } else {
        QTreeWidgetItem* node = chosenNode();
        if (!node || UnitTreeLoader::isRoot(node))
            return;
        update.pDepCode = UnitTreeLoader::unitCode(node);
        update.pDepName = node->text(0);
    }
    listTools().openUpdateBatch(m_session, update, this);
    if (m_side.batchUpdateRefreshes)
        refresh();
    // Forgetting the listed unit makes the next click on it read the changed persons instead of
    // counting as a repeat.
    m_nodeKey.clear();
}

// Adjusting the fields can change which columns exist, so the model is built and the list grid set
// up before any person is listed again.
void Frm_PersList::mnu_ZbTz_Click()
{
    listTools().openFieldAdjustment(m_session, m_typeId, this);
    if (!BuildColumnModel()) {
        ui::message(kModelFailed, kSystemTitle, ui::Icon::Critical);
        return;
    }
    FpSpList->hide();
    setUpGrid(*FpSpList, false);
    if (QTreeWidgetItem* node = chosenNode()) {
        // The key is cleared because the node is usually the one already listed, and Tv_NodeClick
        // would otherwise return before filling the new columns.
        m_nodeKey.clear();
        Tv_NodeClick(node);
    }
    // Needed for the paths that list nobody: with no node, the root or an empty unit, nothing else
    // shows the grid again after it was hidden above.
    FpSpList->setVisible(m_page == 1);
}

// The button is set first because the Dir command reads its state. setChecked does not trigger the
// button, so the command is called explicitly.
void Frm_PersList::mnu_DirShow_Click()
{
    m_dir->setChecked(true);
    Toolbar1_ButtonClick(QStringLiteral("Dir"));
}

void Frm_PersList::mnu_ListShow_Click()
{
    m_dir->setChecked(false);
    Toolbar1_ButtonClick(QStringLiteral("Dir"));
}

void Frm_PersList::mnu_ColFrozen_Click()
{
    // The item's check mark has already flipped: the button follows it.
    m_frozen->setChecked(mnu_ColFrozen->isChecked());
    Toolbar1_ButtonClick(QStringLiteral("Frozen"));
}

// Keeps the two menu items opposite to each other and in step with the pane. Clicking an item that
// is already checked would uncheck it in Qt, and this restores the mark.
void Frm_PersList::setTreeView(bool treeShown)
{
    mnu_DirShow->setChecked(treeShown);
    mnu_ListShow->setChecked(!treeShown);
    FrameDw->setVisible(treeShown);
    if (treeShown) {
        QList<int> sizes = VspBar->sizes();
        // The splitter can leave the pane too narrow to use. Sizes 50 and 910 become 200 and 760,
        // keeping the total of 960; with a total below 200 the grid side gets 0 instead of a
        // negative width.
        if (sizes.size() == 2 && sizes.at(0) < kLeftPaneMinimum) {
            const int total = sizes.at(0) + sizes.at(1);
            VspBar->setSizes({kLeftPaneMinimum, std::max(0, total - kLeftPaneMinimum)});
        }
    }
}

// Freezes the list grid at the active column: with column 3 active, setFrozenCols gets 3, and 0
// releases it. Only the menu mark is set here, because both callers come with the button already
// in the wanted state.
void Frm_PersList::setFrozen(bool frozen)
{
    mnu_ColFrozen->setChecked(frozen);
    FpSpList->setFrozenCols(frozen ? FpSpList->activeCol() : 0);
}

} // namespace zcps::lists
