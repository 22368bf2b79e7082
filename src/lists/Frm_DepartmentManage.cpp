/*
 * Drives a window in which units are shown as a tree, listed by parent, and added, edited or
 * deleted. Toolbar and popup actions pass a text key to Toolbar1_ButtonClick, which picks a
 * command that works on selectedNode. Add and edit fill a Frm_EditUnit, run it through
 * runEditDialog and read the entries back from the inherited result members once blnOk confirms
 * them. The table is written first, then m_view and the tree follow it. Form_Load has to run
 * before the tree is used, and the first show sees to that.
 */
#include "lists/Frm_DepartmentManage.h"

#include "app/Session.h"
#include "lists/Frm_EditUnit.h"
#include "lists/ToolbarIcons.h"
#include "lists/UnitCodeRules.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::lists {

namespace {

// Frm_EditUnit compares CurrentState with the same literals, so a change to either text has to be
// made in both files.
const QString kAddBeside = QStringLiteral("ADDTJ");
const QString kAddBelow = QStringLiteral("ADDXJ");
const QString kTitle = QStringLiteral("单位管理");

bool isKnownCaller(const QString& who)
{
    // Compared exactly: "hzb" is no caller.
    return who == QStringLiteral("HZB") || who == QStringLiteral("ZCPS") || who == QStringLiteral("PYJL");
}

} // namespace

Frm_DepartmentManage::Frm_DepartmentManage(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_store(session.MainConnection, UnitTreeStore::MeritUnitTable),
      m_unitTableName(UnitTreeStore::MeritUnitTable)
{
    setObjectName(QStringLiteral("Frm_DepartmentManage"));
    setWindowTitle(kTitle);

    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(QStringLiteral("MenuBar1"));
    mnu3 = MenuBar1->addMenu(QStringLiteral("单位类别"));
    mnu3->setObjectName(QStringLiteral("mnu3"));
    m_kinds = new QActionGroup(this);
    m_kinds->setExclusive(true);
    mnu_PYDw = mnu3->addAction(QStringLiteral("评优、评委单位信息"));
    mnu_PYDw->setObjectName(QStringLiteral("mnu_PYDw"));
    mnu_ZCDw = mnu3->addAction(QStringLiteral("评委单位信息"));
    mnu_ZCDw->setObjectName(QStringLiteral("mnu_ZCDw"));
    for (QAction* entry : {mnu_PYDw, mnu_ZCDw}) {
        entry->setCheckable(true);
        m_kinds->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, entry] { ui::guarded([&] { mnu3_Choose(entry); }); });
    }
    mnu_ZCDw->setVisible(false);

    mnu0 = new QMenu(this);
    mnu0->setObjectName(QStringLiteral("mnu0"));
    mnu_AddTj = mnu0->addAction(QStringLiteral("新建同级单位"));
    mnu_AddTj->setObjectName(QStringLiteral("mnu_AddTj"));
    mnu_AddXj = mnu0->addAction(QStringLiteral("新建下级单位"));
    mnu_AddXj->setObjectName(QStringLiteral("mnu_AddXj"));
    mnu0->addSeparator();
    mnu_Edit = mnu0->addAction(QStringLiteral("编    辑"));
    mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    mnu0->addSeparator();
    mnu_delUnit = mnu0->addAction(QStringLiteral("删除单位"));
    mnu_delUnit->setObjectName(QStringLiteral("mnu_delUnit"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    // Ties an action to a command key. The key is captured by value because the handler runs long
    // after this call has returned; the inner lambda may use references since it runs inside the
    // handler.
    const auto command = [this](QAction* action, const QString& key) {
        action->setData(key);
        connect(action, &QAction::triggered, this,
                [this, key] { ui::guarded([&] { Toolbar1_ButtonClick(key); }); });
        return action;
    };
    const auto addButton = [this, &command](const QString& key, const QString& caption,
                                            const QString& image) {
        QAction* button = Toolbar1->addAction(toolbarIcon(image), caption);
        button->setObjectName(QStringLiteral("Toolbar1_") + key);
        return command(button, key);
    };
    auto* newMenu = new QMenu(this);
    newMenu->setObjectName(QStringLiteral("Toolbar1_NewMenu"));
    Toolbar1_AddTj = command(newMenu->addAction(QStringLiteral("新建同级单位")), QStringLiteral("AddTj"));
    Toolbar1_AddTj->setObjectName(QStringLiteral("Toolbar1_AddTj"));
    Toolbar1_AddXj = command(newMenu->addAction(QStringLiteral("新建下级单位")), QStringLiteral("AddXj"));
    Toolbar1_AddXj->setObjectName(QStringLiteral("Toolbar1_AddXj"));
    // The button opens its menu directly and has no click command, so the key "New" is sent from
    // here. aboutToShow comes before the menu is drawn, which lets updateCommands set the enabled
    // state in time.
    connect(newMenu, &QMenu::aboutToShow, this,
            [this] { ui::guarded([this] { Toolbar1_ButtonClick(QStringLiteral("New")); }); });
    Toolbar1_New = new QToolButton(Toolbar1);
    Toolbar1_New->setObjectName(QStringLiteral("Toolbar1_New"));
    Toolbar1_New->setText(QStringLiteral("新建"));
    Toolbar1_New->setToolTip(Toolbar1_New->text());
    Toolbar1_New->setIcon(toolbarIcon(QStringLiteral("newunit")));
    Toolbar1_New->setMenu(newMenu);
    Toolbar1_New->setPopupMode(QToolButton::InstantPopup);
    Toolbar1_New->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1_New->setIconSize(Toolbar1->iconSize());
    Toolbar1->addWidget(Toolbar1_New);
    Toolbar1_Edit = addButton(QStringLiteral("Edit"), QStringLiteral("编辑"), QStringLiteral("edit"));
    Toolbar1_Del = addButton(QStringLiteral("Del"), QStringLiteral("删除"), QStringLiteral("delunit"));
    Toolbar1->addSeparator();
    Toolbar1_Print = addButton(QStringLiteral("Print"), QStringLiteral("打印"), QStringLiteral("print"));
    Toolbar1->addSeparator();
    Toolbar1_Exit = addButton(QStringLiteral("Exit"), QStringLiteral("退出"), QStringLiteral("exit"));

    // The popup runs the same commands as the toolbar, on the node it was opened on. It calls them
    // itself: the toolbar's buttons follow node clicks only and may be disabled meanwhile.
    command(mnu_AddTj, QStringLiteral("AddTj"));
    command(mnu_AddXj, QStringLiteral("AddXj"));
    command(mnu_Edit, QStringLiteral("Edit"));
    command(mnu_delUnit, QStringLiteral("Del"));

    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setColumnCount(1);
    Tv->setSelectionMode(QAbstractItemView::SingleSelection);
    Tv->setContextMenuPolicy(Qt::CustomContextMenu);
    Tv->setMinimumWidth(100);
    // The loader works on Tv, so the tree widget has to exist before this line.
    m_tree = std::make_unique<UnitTreeLoader>(Tv, UnitTreeLoader::Pictures{1, 2, 3});

    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    Lvw->setHeaderLabels({QStringLiteral("单位名称"), QStringLiteral("单位编码"), QStringLiteral("联系人"),
                          QStringLiteral("联系人电话"), QStringLiteral("联系人手机")});
    Lvw->header()->resizeSection(0, 220);
    Lvw->header()->resizeSection(1, 90);

    VspBar = ui::makePaneSplitter(this, Tv, Lvw, 260, 600);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const auto addPanel = [this](const char* name, int share) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QLatin1String(name));
        StatusBar1->addWidget(panel, share);
        return panel;
    };
    // The numbers are stretch factors: of 10 parts the panels take roughly 3, 4 and 3.
    StatusPanel1 = addPanel("StatusPanel1", 3);
    StatusPanel2 = addPanel("StatusPanel2", 4);
    StatusPanel3 = addPanel("StatusPanel3", 3);

    ui::stackWindowFrame(this, MenuBar1, Toolbar1, VspBar, StatusBar1);
    resize(880, 560);

    // itemClicked comes from the mouse and not from setCurrentItem. Code that selects a node
    // itself must call ShowChildUnits if the list, status text and toolbar are to follow.
    connect(Tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ui::guarded([&] { Tv_NodeClick(node); }); });
    // For a scrolling view such as this tree the position is given in viewport coordinates. It
    // therefore goes to itemAt unchanged and is mapped to the screen through the viewport, not
    // through Tv.
    connect(Tv, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        ui::guarded([&] { Tv_RightPress(Tv->itemAt(position), Tv->viewport()->mapToGlobal(position)); });
    });
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] { ui::guarded([this] { Lvw_DblClick(); }); });
}

Frm_DepartmentManage::~Frm_DepartmentManage() = default;

void Frm_DepartmentManage::showEvent(QShowEvent* event)
{
    // Show events come again when the window is hidden and shown, or restored; the m_loaded flag
    // in Form_Load keeps the tree from being read again.
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

bool Frm_DepartmentManage::Form_Load()
{
    // A later call repeats the answer without a second message or load.
    if (m_loaded)
        return isKnownCaller(UWhoUseFrom);
    m_loaded = true;
    if (!isKnownCaller(UWhoUseFrom)) {
        ui::message(QStringLiteral("Do not Know Who use the From !(缺少参数)"), QStringLiteral("内部提示"),
                    ui::Icon::Critical);
        // Closed once the opener's event loop runs: closing inside the show would outrun it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    // setChecked does not emit triggered, so mnu3_Choose does not run here. The kind, title and
    // table name are therefore set by hand before the load.
    mnu_PYDw->setChecked(true);
    m_kind = mnu_PYDw;
    setWindowTitle(QStringLiteral("单位管理 — 评优人员单位信息"));
    m_unitTableName = UnitTreeStore::MeritUnitTable;
    LoadUnitTree();
    return true;
}

QTreeWidgetItem* Frm_DepartmentManage::selectedNode() const
{
    // Qt can keep a current item that is not selected. Both are required, so a command does not
    // act on a node that is not highlighted.
    QTreeWidgetItem* node = Tv->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

bool Frm_DepartmentManage::LoadUnitTree()
{
    const QList<UnitRow> rows = m_tree->load(m_session.MainConnection, m_unitTableName);
    m_view.clear();
    m_view.reserve(rows.size());
    for (const UnitRow& row : rows) {
        // When a code occurs twice in the table, the first row read is kept and later ones are
        // ignored.
        if (!m_view.contains(row.Code))
            m_view.insert(row.Code, row);
    }
    QTreeWidgetItem* root = m_tree->root();
    Tv->setCurrentItem(root);
    // An empty table returns before the list is refreshed. The caller then has to clear old rows,
    // as DeleteUnit does by calling ShowChildUnits for the root.
    if (rows.isEmpty())
        return false;
    ShowChildUnits(root);
    return true;
}

void Frm_DepartmentManage::ShowChildUnits(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // The root is not a unit: it can be neither edited nor deleted, and it has no siblings. These
    // three toolbar actions are therefore off for it, and the status panel shows the window title
    // instead of a name and code.
    const bool unit = !UnitTreeLoader::isRoot(node);
    const QString code = UnitTreeLoader::unitCode(node);
    Toolbar1_Edit->setEnabled(unit);
    Toolbar1_Del->setEnabled(unit);
    Toolbar1_AddTj->setEnabled(unit);
    StatusPanel1->setText(unit ? node->text(0) + QStringLiteral("：") + code : kTitle);

    // Top-level units are stored with UnitCodeId as their parent, the value both add commands
    // write for them, so the root is looked up by that id. The rows come from the table, not from
    // m_view, and are fetched before the list is cleared, so a failing query leaves the old rows
    // in place.
    const QList<UnitRow> children = m_store.children(unit ? code : UnitTreeLoader::UnitCodeId);
    Lvw->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(children.size());
    for (const UnitRow& row : children) {
        auto* item = new QTreeWidgetItem(
            QStringList{row.Description, row.Code, row.LinkMan, row.LinkTelephone, row.LinkCombinedSet});
        // The key is UnitCodeId followed by the code; Lvw_DblClick uses it to find the matching
        // tree node.
        item->setData(0, UnitTreeLoader::KeyRole, QString(UnitTreeLoader::UnitCodeId + row.Code));
        items.append(item);
    }
    Lvw->addTopLevelItems(items);
}

void Frm_DepartmentManage::Tv_NodeClick(QTreeWidgetItem* node)
{
    ShowChildUnits(node);
}

void Frm_DepartmentManage::updateCommands()
{
    // Only the sibling and delete items depend on the node. Adding a child stays possible on the
    // root, and the child and edit commands answer a missing selection with a message of their
    // own.
    QTreeWidgetItem* node = selectedNode();
    const bool unit = node && !UnitTreeLoader::isRoot(node);
    Toolbar1_AddTj->setEnabled(unit);
    mnu_AddTj->setEnabled(unit);
    mnu_delUnit->setEnabled(unit);
}

void Frm_DepartmentManage::Tv_RightPress(QTreeWidgetItem* node, const QPoint& globalPosition)
{
    // With no node under the mouse the selection is left alone, so the popup's commands then act
    // on the node selected before.
    if (node)
        Tv->setCurrentItem(node);
    // This has to come before popup, which returns at once; the chosen command arrives later
    // through its action's triggered signal.
    updateCommands();
    mnu0->popup(globalPosition);
}

void Frm_DepartmentManage::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("New"))
        updateCommands();
    else if (key == QStringLiteral("AddTj"))
        AddSiblingUnit();
    else if (key == QStringLiteral("AddXj"))
        AddChildUnit();
    else if (key == QStringLiteral("Edit"))
        EditUnit();
    else if (key == QStringLiteral("Del"))
        DeleteUnit();
    else if (key == QStringLiteral("Exit"))
        close();
    // "Print" has no action.
}

bool Frm_DepartmentManage::runEditDialog(Frm_EditUnit& dialog)
{
    // Cleared first, so a dialog closed by its title bar counts as cancelled and a confirmation
    // left from an earlier run is not taken for this one.
    blnOk = false;
    // Set before the dialog runs, because the duplicate check and refuseCode reach the dialog
    // through this pointer and do nothing to it when it is null.
    frmEditUnit = &dialog;
    connect(&dialog, &Frm_EditUnit::ValidateDepartmentCode, this,
            [this] { ui::guarded([this] { frmEditUnit_ValidateDepartmentCode(); }); });
    // Copies the dialog's public fields into its boxes, so the callers must fill those fields
    // before they call this method. The dialog's own call on show then finds the work done.
    dialog.Form_Load();
    ui::runDialog(dialog);
    frmEditUnit = nullptr;
    const bool confirmed = blnOk;
    blnOk = false;
    return confirmed;
}

bool Frm_DepartmentManage::runAddDialog(const QString& state, const UnitCodeProposal& proposal)
{
    Frm_EditUnit dialog(*this, this);
    dialog.CurrentState = state;
    // Kept apart from the dialog so that the duplicate check knows how to build the full code from
    // DwCode.
    m_pendingAdd = state;
    dialog.CodeBc = proposal.CodeBc;
    dialog.CodeLen = proposal.CodeLen;
    dialog.ParentKey = proposal.ParentKey;
    // setCodeVal fills the code with zeros by CodeBc, so CodeBc has to be assigned before it.
    dialog.setCodeVal(proposal.CodeVal);
    return runEditDialog(dialog);
}

QTreeWidgetItem* Frm_DepartmentManage::storeNewUnit(QTreeWidgetItem* parent, const QString& code,
                                                    const QString& parentCode)
{
    // The description and contact data come from the members the dialog has just written. The code
    // is passed in because the two add commands build it differently.
    UnitRow row;
    row.Code = code;
    row.Description = DwDes;
    row.PPtr = parentCode;
    row.LinkMan = LinkMan;
    row.LinkTelephone = LinkTel;
    row.LinkCombinedSet = LinkCombinedSet;
    try {
        m_store.add(row);
    } catch (...) {
        // The tree gains no node for a unit the table does not hold.
        ui::reportException(std::current_exception());
        return nullptr;
    }
    // Keeps the cached rows in step with the table, so that EditUnit can open the new unit with
    // its contact data without reading everything again.
    m_view.insert(code, row);
    return m_tree->addUnit(parent, code, DwDes);
}

void Frm_DepartmentManage::AddSiblingUnit()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node || UnitTreeLoader::isRoot(node))
        return;
    QTreeWidgetItem* parentNode = node->parent();
    const QString parentCode = UnitTreeLoader::unitCode(parentNode);
    const UnitCodeProposal proposal = UnitCodeRules::sibling(
        UnitTreeLoader::unitCode(node), parentCode, UnitTreeLoader::childCodes(parentNode), m_tree->codes());

    if (!runAddDialog(kAddBeside, proposal))
        return;

    // For a sibling the dialog returns only the typed part, so the parent's code is put in front:
    // beside "0102", parent "01" and entry "03" give "0103".
    const QString code = parentCode + DwCode;
    // An empty parent code means a top-level unit, which is stored under the root id.
    const QString pptr = parentCode.isEmpty() ? UnitTreeLoader::UnitCodeId : parentCode;
    if (QTreeWidgetItem* added = storeNewUnit(parentNode, code, pptr))
        Tv->setCurrentItem(added);
}

void Frm_DepartmentManage::AddChildUnit()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node) {
        ui::message(QStringLiteral("请选择单位！"), kTitle, ui::Icon::Information);
        return;
    }
    const bool root = UnitTreeLoader::isRoot(node);
    const QString selectedCode = UnitTreeLoader::unitCode(node);
    // The proposal is worked out from the codes already below the node and from the codes in the
    // whole tree.
    const UnitCodeProposal proposal =
        UnitCodeRules::child(selectedCode, UnitTreeLoader::childCodes(node), m_tree->codes());

    if (!runAddDialog(kAddBelow, proposal))
        return;

    // DwCode is already complete here, because the dialog puts ParentKey in front for a child.
    // Adding the selected code again would double the prefix.
    QTreeWidgetItem* added = storeNewUnit(node, DwCode, root ? UnitTreeLoader::UnitCodeId : selectedCode);
    if (!added)
        return;
    // Below the root the new unit becomes current. Below a unit the selection stays on the parent,
    // which opens to show the new node, so further children can be added in a row.
    if (root)
        Tv->setCurrentItem(added);
    else
        node->setExpanded(true);
}

void Frm_DepartmentManage::refuseCode(const QString& text)
{
    ui::message(text, kTitle, ui::Icon::Information);
    // Nothing has accepted the dialog at this point, so it is still open; the focus goes back to
    // the code box for another try.
    if (frmEditUnit) {
        frmEditUnit->activateWindow();
        frmEditUnit->Text1->setFocus();
    }
}

void Frm_DepartmentManage::frmEditUnit_ValidateDepartmentCode()
{
    if (!frmEditUnit)
        return;
    // The code is put together exactly as the add command will store it: parent "01" with entry
    // "03" is checked as "0103" beside a unit, while below a unit DwCode already holds the whole
    // code. An edit never asks for this check.
    QString code;
    if (m_pendingAdd == kAddBeside)
        code = frmEditUnit->ParentKey + DwCode;
    else if (m_pendingAdd == kAddBelow)
        code = DwCode;
    else
        return;
    const QString used =
        QStringLiteral("单位编号为‘") + DwCode + QStringLiteral("’的单位已存在，请修改单位编码！");
    // The tree answers without a query, so the table is asked only about a code the tree does not
    // hold.
    if (m_tree->unitNode(code)) {
        refuseCode(used);
        return;
    }
    // Another copy may have added the code since the tree was read.
    try {
        if (m_store.exists(code)) {
            refuseCode(used);
            return;
        }
    } catch (...) {
        ui::reportException(std::current_exception()); // the dialog stays open
        return;
    }
    // accept ends the dialog's loop only after this handler has returned, so blnOk is set by the
    // time runEditDialog reads it.
    frmEditUnit->accept();
    blnOk = true;
}

void Frm_DepartmentManage::EditUnit()
{
    QTreeWidgetItem* node = selectedNode();
    if (node && UnitTreeLoader::isRoot(node)) {
        ui::message(QStringLiteral("根结点不允许修改！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    if (!node) {
        ui::message(QStringLiteral("新选择修改的单位！"), kTitle, ui::Icon::Information);
        return;
    }
    const QString code = UnitTreeLoader::unitCode(node);
    // value gives an empty row for a code missing from the cache. The name is then taken from the
    // node, and the contact boxes start blank.
    UnitRow row = m_view.value(code);
    if (!m_view.contains(code))
        row.Description = node->text(0);

    Frm_EditUnit dialog(*this, this);
    dialog.CurrentState = QStringLiteral("EDIT");
    dialog.CodeBc = static_cast<int>(code.size());
    dialog.setCodeVal(code);
    dialog.Description = row.Description;
    dialog.LinkMan = row.LinkMan;
    dialog.LinkTel = row.LinkTelephone;
    dialog.LinkCombinedSet = row.LinkCombinedSet;
    if (!runEditDialog(dialog))
        return;

    // False leads to the message that the unit was not found. The return then leaves the cached
    // row and the node text as they were.
    if (!m_store.edit(code, DwDes, LinkMan, LinkTel, LinkCombinedSet)) {
        ui::message(QStringLiteral("记录集中未发现单位元素！"), QStringLiteral("系统内部提示"),
                    ui::Icon::Critical);
        return;
    }
    row.Code = code;
    row.Description = DwDes;
    row.LinkMan = LinkMan;
    row.LinkTelephone = LinkTel;
    row.LinkCombinedSet = LinkCombinedSet;
    // The next edit fills its dialog from this cached row, so it has to carry the values just
    // saved.
    m_view.insert(code, row);
    node->setText(0, DwDes);
    // Besides the list, this renews the status panel, which still shows the old name.
    ShowChildUnits(node);
}

void Frm_DepartmentManage::Lvw_DblClick()
{
    QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected())
        return;
    // The list item carries the same key as the tree node. The node is made current first because
    // EditUnit takes its unit from the tree's selection; after a saved edit the list shows that
    // unit's children.
    QTreeWidgetItem* node = m_tree->node(UnitTreeLoader::keyOf(item));
    if (!node)
        return;
    Tv->setCurrentItem(node);
    EditUnit();
}

void Frm_DepartmentManage::DeleteUnit()
{
    // An exception from the deletion is not caught here. It passes out to the ui::guarded call
    // around the command and so skips the reload below.
    QTreeWidgetItem* node = selectedNode();
    if (!node || UnitTreeLoader::isRoot(node))
        return;
    const QString question = QStringLiteral("您是否确定要删除【") + node->text(0) +
                             QStringLiteral("】及下属单位吗？ 删除单位的同时将删除单位下的人员，是否继续？");
    if (ui::message(question, {}, ui::Icon::Question, ui::Buttons::YesNo) != ui::Button::Yes)
        return;
    // One transaction: on failure nothing is deleted and the tree stays as it is.
    m_store.deleteSubtree(UnitTreeLoader::unitCode(node));
    // The tree is read again with the root selected; the list shows the top level.
    if (!LoadUnitTree())
        ShowChildUnits(m_tree->root());
}

void Frm_DepartmentManage::mnu3_Choose(QAction* entry)
{
    // Qt also emits triggered when the entry already ticked in an exclusive group is chosen;
    // returning here avoids a needless reload that would lose the selection.
    if (entry == m_kind)
        return;
    m_kind = entry;
    setWindowTitle(entry == mnu_PYDw ? QStringLiteral("单位管理 — 评优、评委人员单位信息")
                                     : QStringLiteral("单位管理 — 评委单位信息"));
    m_unitTableName = UnitTreeStore::MeritUnitTable;
    LoadUnitTree();
    Lvw->clear();
}

} // namespace zcps::lists
