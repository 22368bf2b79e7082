/*
 * Maintains code sets and their codes: a tree shows the sets with their codes nested below, a list
 * shows what lies under the clicked node, and toolbar commands add, change and delete. Nodes carry
 * a key and a tag, from which the commands work out what they act on. m_nodes finds nodes by key,
 * while m_sets and m_items hold the rows last read from the store. After a successful change the
 * code patches the affected nodes and reads the rows again instead of rebuilding the tree, so
 * index, tree and rows have to be kept in step.
 */
#include "startup/Frm_ZCPS_CodeManage.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "startup/CodeIcons.h"
#include "startup/CodeProposal.h"
#include "startup/Frm_ZCPS_CodeManage_Edit1.h"
#include "startup/Frm_ZCPS_CodeManage_Edit2.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <memory>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::startup {

namespace {

// The part of a tag before the colon is the kind of node. A set in the tree has "Collect", a code
// in the tree "Item:" followed by its spell, and a list entry plain "Item" or "ItemCollect".
const QString kCollect = QStringLiteral("Collect");
const QString kItem = QStringLiteral("Item");
const QString kItemCollect = QStringLiteral("ItemCollect");

QString beforeColon(const QString& text)
{
    // Text without a colon comes back whole, so the tag "Collect" and the tag "Item:zg" both yield
    // their kind.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.left(colon);
}

QString afterColon(const QString& text)
{
    // Only the first colon splits: "A:b:c" gives "b:c". Without a colon the result is empty,
    // unlike in beforeColon.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.mid(colon + 1);
}

// Ignores case, in line with the upper-cased keys of m_nodes.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString keyOf(const QTreeWidgetItem* node)
{
    return node->data(0, Frm_ZCPS_CodeManage::KeyRole).toString();
}

QString tagOf(const QTreeWidgetItem* node)
{
    return node->data(0, Frm_ZCPS_CodeManage::TagRole).toString();
}

void showDbError(const db::DbError& e)
{
    ui::message(ui::errorNumberAndText(e.code(), e.text()));
}

} // namespace

Frm_ZCPS_CodeManage::Frm_ZCPS_CodeManage(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_store(session.MainConnection)
{
    setObjectName(QStringLiteral("Frm_ZCPS_CodeManage"));
    setWindowTitle(QStringLiteral("代码管理"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addButton = [this](const QString& key, const QString& caption) {
        QAction* button = Toolbar1->addAction(caption);
        button->setObjectName(QStringLiteral("Toolbar1_") + key);
        button->setData(key);
        // Exceptions are caught inside the slot, because they must not travel through Qt's event
        // loop. The menu items trigger this same action and so are covered as well.
        connect(button, &QAction::triggered, this, [this, key] {
            try {
                Toolbar1_ButtonClick(key);
            } catch (...) {
                ui::reportException(std::current_exception());
            }
        });
        return button;
    };
    QAction* add = addButton(QStringLiteral("Add"), QStringLiteral(" 新建 "));
    QAction* edit = addButton(QStringLiteral("Edit"), QStringLiteral("修改"));
    QAction* del = addButton(QStringLiteral("Del"), QStringLiteral("删除"));
    Toolbar1->addSeparator();
    QAction* exit = addButton(QStringLiteral("Exit"), QStringLiteral("退出"));

    // The menu items hand their toolbar button on, so the commands run in one place.
    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(QStringLiteral("MenuBar1"));
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, QAction* button) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        if (button)
            connect(item, &QAction::triggered, button, &QAction::trigger);
        return item;
    };
    QMenu* systemMenu = MenuBar1->addMenu(QStringLiteral("系统(&S)"));
    QMenu* editMenu = MenuBar1->addMenu(QStringLiteral("编辑(&E)"));
    QMenu* helpMenu = MenuBar1->addMenu(QStringLiteral("帮助(&H)"));
    mnu_Add = addItem(editMenu, "mnu_Add", QStringLiteral("新建"), add);
    mnu_Edit = addItem(editMenu, "mnu_Edit", QStringLiteral("修改"), edit);
    mnu_Del = addItem(editMenu, "mnu_Del", QStringLiteral("删除"), del);
    mnu_Exit = addItem(systemMenu, "mnu_Exit", QStringLiteral("退出"), exit);
    mnu_Help = addItem(helpMenu, "mnu_Help", QStringLiteral("帮助主题"), nullptr);

    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setColumnCount(1);
    Tv->setSelectionMode(QAbstractItemView::SingleSelection);

    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    Lvw->setHeaderLabels({QStringLiteral("代码描述"), QStringLiteral("代码类别"), QStringLiteral("代码值"),
                          QStringLiteral("简拼")});
    Lvw->header()->resizeSection(0, 220);

    VspBar = ui::makePaneSplitter(this, Tv, Lvw, 240, 520);
    VspBar->setHandleWidth(10);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(StatusPanel1, 1);

    ui::stackWindowFrame(this, MenuBar1, Toolbar1, VspBar, StatusBar1);
    resize(780, 540);

    connect(Tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        try {
            Tv_NodeClick(node);
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] {
        try {
            Lvw_DblClick();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });

    // Comes last because it fills Tv, Lvw and StatusPanel1, which have to exist by then.
    LoadCodeTree();
}

Frm_ZCPS_CodeManage::~Frm_ZCPS_CodeManage() = default;

// Keys are indexed in upper case, so "zc:a1" finds the node of "ZC:A1". An unknown key gives
// nullptr.
QTreeWidgetItem* Frm_ZCPS_CodeManage::findNode(const QString& key) const
{
    return m_nodes.value(key.toUpper());
}

QTreeWidgetItem* Frm_ZCPS_CodeManage::selectedNode() const
{
    // Qt can keep a current item that is no longer selected, so both are tested before a command
    // may act on it.
    QTreeWidgetItem* node = Tv->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

// The node belongs to its parent or to Tv; m_nodes only points to it. Whoever deletes a node must
// therefore take it out of the index as well, as removeNodes does through forgetSubtree.
QTreeWidgetItem* Frm_ZCPS_CodeManage::addNode(QTreeWidgetItem* parent, const QString& key,
                                              const QString& text, const QString& tag, int image,
                                              int selectedImage)
{
    auto* node = new QTreeWidgetItem(QStringList{text});
    // The key keeps its original case here, because the commands cut set and code out of it and
    // pass them to the store.
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    node->setData(0, ImageRole, image);
    node->setData(0, SelectedImageRole, selectedImage);
    node->setIcon(0, codeImage(image, selectedImage));
    if (parent)
        parent->addChild(node);
    else
        Tv->addTopLevelItem(node);
    m_nodes.insert(key.toUpper(), node);
    return node;
}

int Frm_ZCPS_CodeManage::setLength(const QString& codeId) const
{
    for (const CodeSetRow& set : m_sets) {
        if (sameText(set.CodeID, codeId))
            return set.Length;
    }
    // Zero stands for a set that isn't in m_sets.
    return 0;
}

void Frm_ZCPS_CodeManage::LoadCodeTree()
{
    m_sets = m_store.codeSets();
    m_items = m_store.codeItems();

    // Groups the rows once so that each set doesn't scan them all. The pointers lead into m_items,
    // which must not change while the loops run.
    QHash<QString, QList<const CodeItemRow*>> bySet;
    for (const CodeItemRow& item : m_items)
        bySet[item.CodeID.toUpper()].append(&item);

    for (const CodeSetRow& set : m_sets) {
        // Of two sets whose ids differ only in case, the first one wins; the same goes for codes
        // below.
        if (findNode(set.CodeID))
            continue;
        QTreeWidgetItem* setNode =
            addNode(nullptr, set.CodeID, set.CodeID + QStringLiteral(":") + set.Description, kCollect, 1, 1);
        // Nesting depends on the order of the rows: a parent is found only if its node has already
        // been added. For CodeID "ZC", Code "0101" and PPtr "01", the parent is looked up as
        // "ZC:01".
        for (const CodeItemRow* item : bySet.value(set.CodeID.toUpper())) {
            const QString key = item->CodeID + QStringLiteral(":") + item->Code;
            if (findNode(key))
                continue;
            // A code whose parent row is missing is shown at the set's top level, not dropped.
            QTreeWidgetItem* parent = setNode;
            // A PPtr equal to the set's id marks a first-level code, which stays directly under
            // the set.
            if (!sameText(item->PPtr, set.CodeID)) {
                if (QTreeWidgetItem* found = findNode(item->CodeID + QStringLiteral(":") + item->PPtr))
                    parent = found;
            }
            // The spell travels in the tag, from where editCommand takes it back.
            addNode(parent, key, item->Description, kItem + QStringLiteral(":") + item->Spell, 2, 3);
        }
    }

    if (Tv->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = Tv->topLevelItem(0);
        // Setting the current item doesn't emit itemClicked, so the click handler is called by
        // hand to fill the list.
        Tv->setCurrentItem(first);
        Tv_NodeClick(first);
    }
}

void Frm_ZCPS_CodeManage::Tv_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    StatusPanel1->setText(node->text(0));
    LoadChildList(tagOf(node), keyOf(node));
}

// Fills the list in two different ways. A set shows its first-level codes only, those whose PPtr
// is the set's id; a code shows its descendants at every depth, found by prefix and not by PPtr.
void Frm_ZCPS_CodeManage::LoadChildList(const QString& tag, const QString& key)
{
    Lvw->clear();
    const QString kind = beforeColon(tag);
    auto addEntry = [this](const CodeItemRow& item, const QString& entryTag, int image) {
        auto* entry = new QTreeWidgetItem(QStringList{item.Description, item.CodeID, item.Code, item.Spell});
        entry->setData(0, KeyRole, QString(item.CodeID + QStringLiteral(":") + item.Code));
        entry->setData(0, TagRole, entryTag);
        entry->setData(0, ImageRole, image);
        entry->setIcon(0, codeImage(image, image));
        Lvw->addTopLevelItem(entry);
    };

    if (kind == kCollect) {
        for (const CodeItemRow& item : m_items) {
            if (!sameText(item.CodeID, key) || !sameText(item.PPtr, key))
                continue;
            // Only entries with CPtr 1 get the tag that Lvw_DblClick opens further; the others do
            // nothing on a double click.
            if (item.CPtr == 1)
                addEntry(item, kItemCollect, 2);
            else
                addEntry(item, kItem, 4);
        }
    } else if (kind == kItem || tag == kItemCollect) {
        // With the key "ZC:01" the set is "ZC" and the code "01", so "0101" and "010203" are
        // listed, and so is "010". The code itself is left out.
        const QString set = beforeColon(key);
        const QString code = afterColon(key);
        // Every code below, at any depth: the codes of the set that begin with this one.
        for (const CodeItemRow& item : m_items) {
            if (sameText(item.CodeID, set) && item.Code.startsWith(code, Qt::CaseInsensitive) &&
                !sameText(item.Code, code))
                addEntry(item, kItem, 4);
        }
    }
}

// Drills down inside the list alone. The selection in the tree doesn't move, so the toolbar
// commands still act on the tree's node.
void Frm_ZCPS_CodeManage::Lvw_DblClick()
{
    QTreeWidgetItem* entry = Lvw->currentItem();
    if (!entry || !entry->isSelected())
        return;
    // The tag is a copy, as is the key passed below. LoadChildList clears the list and thereby
    // deletes this entry, so a reference into it would not survive.
    const QString tag = tagOf(entry);
    if (tag != kItem)
        LoadChildList(tag, keyOf(entry));
}

void Frm_ZCPS_CodeManage::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("Add")) {
        if (QTreeWidgetItem* node = selectedNode())
            addCommand(node);
    } else if (key == QStringLiteral("Edit")) {
        if (QTreeWidgetItem* node = selectedNode())
            editCommand(node);
    } else if (key == QStringLiteral("Del")) {
        if (QTreeWidgetItem* node = selectedNode())
            deleteCommand(node);
    } else if (key == QStringLiteral("Exit")) {
        close();
    }
}

// Prepares the dialog for a new code below the node. CodeProposal works out a suggestion from the
// last child's code, the parent code and the set's length; if it finds none, the dialog isn't
// shown.
void Frm_ZCPS_CodeManage::addCommand(QTreeWidgetItem* node)
{
    const QString kind = beforeColon(tagOf(node));
    const QString key = keyOf(node);
    // The last child in tree order counts: a last child "ZC:0102" gives "0102". A node without
    // children gives an empty string.
    const QString lastChild =
        node->childCount() > 0 ? afterColon(keyOf(node->child(node->childCount() - 1))) : QString();

    auto dialog = std::make_unique<Frm_ZCPS_CodeManage_Edit1>(this);
    CodeProposal proposal;
    if (kind == kCollect) {
        proposal = CodeProposal::firstLevel(lastChild, setLength(key));
        dialog->UCodeID = key;
        // A set's node text already reads "id:description", the same form that the branch for
        // codes puts together from code and text.
        dialog->UpCodeDes = node->text(0);
        dialog->UState = QStringLiteral("1");
    } else if (kind == kItem) {
        const QString set = beforeColon(key);
        const QString parentCode = afterColon(key);
        proposal = CodeProposal::below(parentCode, lastChild, setLength(set));
        dialog->UCodeID = set;
        dialog->UpCodeDes = parentCode + QStringLiteral(":") + node->text(0);
        dialog->UState = QStringLiteral("2");
    } else {
        return;
    }
    if (!proposal.ok) {
        ui::message(QStringLiteral("代码位超长，不可新建下级代码！"), {}, ui::Icon::Information);
        return;
    }
    dialog->UCode = proposal.code;
    dialog->UCodeLen = proposal.maxLength;
    // Work state 1 means a new code and 2 a change; frmCodeEdit_VerifyCode branches on it.
    dialog->UWorkState = 1;
    runCodeEdit(dialog.get());
}

// Sets and codes have separate dialogs. The one for a set announces its success by a signal, after
// which only the rows and the node's text are refreshed here; the one for a code sends its entries
// to frmCodeEdit_VerifyCode, which does the storing.
void Frm_ZCPS_CodeManage::editCommand(QTreeWidgetItem* node)
{
    const QString tag = tagOf(node);
    const QString key = keyOf(node);
    if (beforeColon(tag) == kCollect) {
        auto dialog = std::make_unique<Frm_ZCPS_CodeManage_Edit2>(m_session, this);
        // The node text is "id:description", so the description is what follows the first colon.
        dialog->UCodeDes = afterColon(node->text(0));
        dialog->UCodeID = key;
        dialog->ULen = QString::number(setLength(key));
        frmCollectEdit = dialog.get();
        connect(dialog.get(), &Frm_ZCPS_CodeManage_Edit2::EditSucceedEvent, this,
                &Frm_ZCPS_CodeManage::frmCollectEdit_EditSucceedEvent);
        dialog->Form_Load();
        ui::runDialog(*dialog);
        // The pointer is cleared before the unique_ptr frees the dialog at the end of this block.
        frmCollectEdit = nullptr;
        return;
    }
    if (beforeColon(tag) != kItem)
        return;
    auto dialog = std::make_unique<Frm_ZCPS_CodeManage_Edit1>(this);
    dialog->UWorkState = 2;
    dialog->UCodeID = beforeColon(key);
    dialog->UCode = afterColon(key);
    dialog->UCodeDes = node->text(0);
    // The tag "Item:zg" gives the spell "zg"; a tag ending in the colon gives an empty one.
    dialog->UCodeSpell = afterColon(tag);
    if (QTreeWidgetItem* parent = node->parent()) {
        const QString parentKey = keyOf(parent);
        // A set's key has no colon and is used whole, while a code's key "ZC:01" yields "01".
        const QString parentPart = parentKey.contains(QLatin1Char(':')) ? afterColon(parentKey) : parentKey;
        dialog->UpCodeDes = parentPart + QStringLiteral(":") + parent->text(0);
    }
    dialog->UState = QStringLiteral("2");
    runCodeEdit(dialog.get());
}

// Runs the dialog for both new and changed codes. frmCodeEdit is set only for this time, and the
// handlers use it to reach the open dialog; the caller keeps ownership.
void Frm_ZCPS_CodeManage::runCodeEdit(Frm_ZCPS_CodeManage_Edit1* dialog)
{
    frmCodeEdit = dialog;
    connect(dialog, &Frm_ZCPS_CodeManage_Edit1::VerifyCode, this,
            [this](const QString& codeId, const QString& upCode, const QString& code, const QString& des,
                   const QString& spell) {
                try {
                    frmCodeEdit_VerifyCode(codeId, upCode, code, des, spell);
                } catch (...) {
                    ui::reportException(std::current_exception());
                }
            });
    dialog->Form_Load();
    ui::runDialog(*dialog);
    frmCodeEdit = nullptr;
}

// Doesn't accept the dialog, so the user can correct the code and try again.
void Frm_ZCPS_CodeManage::refuseCode(const QString& text)
{
    ui::message(text, QStringLiteral("提示"), ui::Icon::Information);
    if (frmCodeEdit) {
        frmCodeEdit->activateWindow();
        frmCodeEdit->txtCode->setFocus();
    }
}

// Checks and stores what the dialog sends. The part of UpCode before the colon names the parent:
// equal to CodeID it means the first level, otherwise it is the parent code and is put in front of
// the typed one. With "01:..." as UpCode and "02" as Code, the full code is "0102".
void Frm_ZCPS_CodeManage::frmCodeEdit_VerifyCode(const QString& CodeID, const QString& UpCode,
                                                 const QString& Code, const QString& Des,
                                                 const QString& Spell)
{
    if (!frmCodeEdit)
        return;
    const QString parentPart = beforeColon(UpCode);
    const bool firstLevel = parentPart == CodeID;

    if (frmCodeEdit->UWorkState == 2) {
        // The code box is disabled while changing: the code is the one the dialog was opened with.
        storeChange(frmCodeEdit->UCodeID, frmCodeEdit->UCode, Des, Spell);
        return;
    }

    // An empty code would stand above every code of its set.
    if (Code.isEmpty()) {
        refuseCode(QStringLiteral("代码值不能为空！"));
        return;
    }
    const QString fullCode = firstLevel ? Code : parentPart + Code;
    // The check for duplicates goes by the tree's index, so it ignores case and needs each stored
    // code to have its node there.
    if (findNode(CodeID + QStringLiteral(":") + fullCode)) {
        refuseCode(QStringLiteral("代码值【") + fullCode + QStringLiteral("】已被使用！"));
        return;
    }
    storeNew(CodeID, fullCode, firstLevel ? CodeID : parentPart, Des);
}

// The row is written first, so a database error leaves the node as it was.
void Frm_ZCPS_CodeManage::storeChange(const QString& codeId, const QString& code, const QString& des,
                                      const QString& spell)
{
    try {
        m_store.changeCode(codeId, code, des, spell);
    } catch (const db::DbError& e) {
        showDbError(e); // the dialog stays open
        return;
    }
    if (QTreeWidgetItem* node = findNode(codeId + QStringLiteral(":") + code)) {
        node->setText(0, des);
        // The tag has to follow the new spell, or the next edit would start from the old one.
        node->setData(0, TagRole, QString(kItem + QStringLiteral(":") + spell));
    }
    // LoadChildList reads m_items, so without this the list would go on showing the old
    // description.
    m_items = m_store.codeItems();
    if (frmCodeEdit)
        frmCodeEdit->accept();
}

// Closes the dialog before writing the row, unlike storeChange: a database error is then reported
// with the dialog already accepted.
void Frm_ZCPS_CodeManage::storeNew(const QString& codeId, const QString& fullCode, const QString& parentPart,
                                   const QString& des)
{
    // "1" is what addCommand sets when the new code goes directly under a set.
    const bool underSet = frmCodeEdit->UState == QStringLiteral("1");
    frmCodeEdit->accept();

    QTreeWidgetItem* parentNode =
        underSet ? findNode(codeId) : findNode(codeId + QStringLiteral(":") + parentPart);
    if (!parentNode)
        parentNode = findNode(codeId);
    // Tells the store whether the new row hangs below another code. It is false for a first-level
    // code and also when the parent's node wasn't found and the set took its place.
    const bool parentIsCode = parentNode && tagOf(parentNode) != kCollect;
    const QString pptr = underSet ? codeId : parentPart;
    // The tree gains the node only once the row is in the table.
    try {
        m_store.addCode(codeId, fullCode, des, pptr, parentIsCode);
    } catch (const db::DbError& e) {
        showDbError(e);
        return;
    }
    // The tag's spell part starts out empty, because no spell is passed to this method.
    addNode(parentNode, codeId + QStringLiteral(":") + fullCode, des, kItem + QStringLiteral(":"), 2, 3);
    m_items = m_store.codeItems();
}

// Deletes in the table first and then takes out the matching nodes, so after a database error the
// tree keeps them.
void Frm_ZCPS_CodeManage::deleteCommand(QTreeWidgetItem* node)
{
    const QString kind = beforeColon(tagOf(node));
    const QString key = keyOf(node);
    const QString question =
        kind == kCollect
            ? QStringLiteral("您确认要删除【") + node->text(0) + QStringLiteral("】代码类别吗？")
            : QStringLiteral("您确认要删除【") + node->text(0) + QStringLiteral("】代码及下级代码吗？");
    if (ui::message(question, QStringLiteral("提示"), ui::Icon::Question, ui::Buttons::YesNo) !=
        ui::Button::Yes)
        return;

    try {
        if (kind == kCollect) {
            m_store.deleteSet(key);
            // Without a home node nothing is rescued: the set goes together with its whole
            // subtree.
            removeNodes({node}, nullptr);
        } else {
            const QString set = beforeColon(key);
            const QStringList deleted = m_store.deleteCode(set, afterColon(key));
            // The delete follows the prefix rule: a first-level "010" goes with "01" although the
            // tree shows it beside "01", not below it.
            QList<QTreeWidgetItem*> nodes{node};
            // The selected node may turn up again among the deleted codes; removeNodes collects
            // the nodes in a set, so a repeat does no harm.
            for (const QString& code : deleted) {
                if (QTreeWidgetItem* found = findNode(set + QStringLiteral(":") + code))
                    nodes.append(found);
            }
            removeNodes(nodes, findNode(set));
        }
    } catch (const db::DbError& e) {
        showDbError(e);
        return;
    }
    m_items = m_store.codeItems();
    m_sets = m_store.codeSets();
    // The list may still show codes that are now gone, so it stays empty until the next click on a
    // node.
    Lvw->clear();
}

// Has to run before the node is deleted, since it reads the keys from the nodes. An entry left
// behind in m_nodes would point to freed memory.
void Frm_ZCPS_CodeManage::forgetSubtree(QTreeWidgetItem* node)
{
    m_nodes.remove(keyOf(node).toUpper());
    for (int i = 0; i < node->childCount(); ++i)
        forgetSubtree(node->child(i));
}

// Works in two passes: first it moves surviving children out of the way, then it deletes. The home
// node is the set's own node, or null when the set itself goes.
void Frm_ZCPS_CodeManage::removeNodes(const QList<QTreeWidgetItem*>& nodes, QTreeWidgetItem* home)
{
    const QSet<QTreeWidgetItem*> doomed(nodes.begin(), nodes.end());
    // A node below a removed one that is itself still in the table moves up to the set's top level.
    for (QTreeWidgetItem* node : doomed) {
        // Counts down because removeChild shifts the later children forward.
        for (int i = node->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = node->child(i);
            if (!doomed.contains(child) && home && !doomed.contains(home)) {
                // removeChild hands the child over without deleting it, and it takes its own
                // subtree along to the new place.
                node->removeChild(child);
                home->addChild(child);
            }
        }
    }
    // Remove only the topmost removed nodes; deleting a node takes its subtree with it.
    QList<QTreeWidgetItem*> roots;
    // If "01" and its child "0101" are both to go, only "01" is deleted here; deleting "0101" as
    // well would free it twice. The search comes after the moves, so a doomed node below a rescued
    // one counts as a root of its own.
    for (QTreeWidgetItem* node : doomed) {
        bool underDoomed = false;
        for (QTreeWidgetItem* up = node->parent(); up && !underDoomed; up = up->parent())
            underDoomed = doomed.contains(up);
        if (!underDoomed)
            roots.append(node);
    }
    for (QTreeWidgetItem* node : roots) {
        forgetSubtree(node);
        delete node;
    }
}

void Frm_ZCPS_CodeManage::frmCollectEdit_EditSucceedEvent(const QString& CodeID, const QString& CodeDes)
{
    // Read again so that setLength, which limits new codes, works with the stored length.
    m_sets = m_store.codeSets();
    if (QTreeWidgetItem* node = findNode(CodeID))
        node->setText(0, CodeID + QStringLiteral(":") + CodeDes);
}

} // namespace zcps::startup
