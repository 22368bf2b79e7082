/*
 * Lets the user pair each unit of the source file with a unit of the local tree and stores the
 * pairs through UnitRelationStore. prepare() loads the tree, the stored relations and the source
 * units, in that order. Afterwards every change goes to the store first and to the lists only when
 * that succeeded. A source unit is shown either in Lvw1 or, once related, in Lvw2, and
 * RelatedSourceCodes holds the keys that decide which. Moving on to the receive page needs at
 * least one relation.
 */
#include "exchange/Frm_ReceiveBS_SelUnit.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "exchange/WebReceiveRun.h"
#include "lists/UnitTreeLoader.h"
#include "startup/CodeIcons.h"
#include "ui/Ui.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::exchange {

namespace {
const QString kTip = QStringLiteral("提示");

QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this mode the columns follow their contents and cannot be dragged by the user.
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}
} // namespace

Frm_ReceiveBS_SelUnit::Frm_ReceiveBS_SelUnit(WebReceiveRun& run) : QWidget(nullptr, Qt::Window), m_run(run)
{
    setObjectName(QStringLiteral("Frm_ReceiveBS_SelUnit"));
    setWindowTitle(QStringLiteral("指定单位对应关系"));

    Lvw1 = makeList(this, "Lvw1", {QStringLiteral("单位代码"), QStringLiteral("单位名称")});
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    m_units = std::make_unique<lists::UnitTreeLoader>(Tv);
    Lvw2 = makeList(this, "Lvw2",
                    {QStringLiteral("源单位代码"), QStringLiteral("源单位名称"),
                     QStringLiteral("目的单位代码"), QStringLiteral("目的单位名称")});
    Lvw2->setContextMenuPolicy(Qt::CustomContextMenu);

    mnu01 = new QMenu(this);
    mnu01->setObjectName(QStringLiteral("mnu01"));
    QAction* delCurrent = mnu01->addAction(QStringLiteral("删除当前对应关系"));
    delCurrent->setObjectName(QStringLiteral("mnu_DelCurRelation"));
    mnu01->addSeparator();
    QAction* delAll = mnu01->addAction(QStringLiteral("删除全部对应关系"));
    delAll->setObjectName(QStringLiteral("mnu_DelAllRelation"));
    // Takes the same path as the toolbar button, so both delete the selected relation under the
    // same checks.
    connect(delCurrent, &QAction::triggered, this,
            [this] { ui::guarded([&] { Toolbar1_ButtonClick(QStringLiteral("DelDY")); }); });
    connect(delAll, &QAction::triggered, this, [this] { ui::guarded([&] { mnu_DelAllRelation_Click(); }); });
    connect(Lvw2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnu01->popup(Lvw2->viewport()->mapToGlobal(at)); });

    Toolbar1 = makeKeyedToolbar(this, "Toolbar1",
                                {{QStringLiteral("Previous"), QStringLiteral("上一步")},
                                 {QStringLiteral("Next"), QStringLiteral("下一步")},
                                 {QStringLiteral("ZDDY"), QStringLiteral("指标对应")},
                                 {QStringLiteral("DelDY"), QStringLiteral("删除对应")},
                                 {QStringLiteral("Cancel"), QStringLiteral("取  消")}},
                                [this](const QString& key) { Toolbar1_ButtonClick(key); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("源单位："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("目的单位："), this), 0, 1);
    grid->addWidget(Lvw1, 1, 0);
    grid->addWidget(Tv, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("对应关系："), this), 2, 0, 1, 2);
    grid->addWidget(Lvw2, 3, 0, 1, 2);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(grid);
    resize(720, 520);
}

Frm_ReceiveBS_SelUnit::~Frm_ReceiveBS_SelUnit() = default;

// Built anew for each use, so it works on the relation table that prepare() set last.
UnitRelationStore Frm_ReceiveBS_SelUnit::store() const
{
    return {m_run.session().MainConnection, uUnitRelationTable};
}

// Reloads only when one of the three values differs from the last load, so paging back and forth
// keeps the lists and the selection as they were.
void Frm_ReceiveBS_SelUnit::prepare(const QString& persType, const QString& relationTable,
                                    const QString& sourcePath)
{
    uPersType = persType;
    uUnitRelationTable = relationTable;
    // The line breaks keep different values from joining to the same key: without them "AB" with
    // "C" and "A" with "BC" would both give "ABC".
    const QString key = persType + QLatin1Char('\n') + relationTable + QLatin1Char('\n') + sourcePath;
    if (m_loaded && key == m_loadedKey)
        return;
    m_loaded = true;
    m_loadedKey = key;
    load();
}

// The relations must come before the source units, since LoadSourceUnits leaves out the codes
// collected in RelatedSourceCodes. If the file holds 01 and 02 and a relation for 01 is stored,
// Lvw1 offers only 02.
void Frm_ReceiveBS_SelUnit::load()
{
    LoadDestinationUnits();
    LoadUnitRelations();
    LoadSourceUnits();
}

void Frm_ReceiveBS_SelUnit::LoadDestinationUnits()
{
    // Cleared before the check, so an unknown person type leaves an empty tree rather than the
    // units of the type before. The other two lists are still loaded.
    Tv->clear();
    const QString unitTable = UnitRelationStore::unitTableFor(uPersType);
    if (unitTable.isEmpty()) {
        ui::message(QStringLiteral("参数不正确，无法确定单位表名称！"), kTip);
        return;
    }
    m_units->load(m_run.session().MainConnection, unitTable);
}

void Frm_ReceiveBS_SelUnit::LoadUnitRelations()
{
    Lvw2->clear();
    RelatedSourceCodes.clear();
    for (const UnitRelation& relation : store().load()) {
        addRelationItem(relation);
        // Codes are compared through codeKey() throughout, never as raw text, so inserting,
        // looking up and removing have to use the same form.
        RelatedSourceCodes.insert(UnitRelationStore::codeKey(relation.sCode));
    }
}

void Frm_ReceiveBS_SelUnit::LoadSourceUnits()
{
    Lvw1->clear();
    // Holds all units of the file, related ones too, because deleteCurrentRelation() looks here to
    // see whether a unit can be offered again. Without a source connection it stays empty, and so
    // does Lvw1.
    m_fileUnits.clear();
    if (db::Connection* file = m_run.source())
        m_fileUnits = UnitRelationStore::sourceUnits(*file);
    for (const SourceUnit& unit : m_fileUnits) {
        if (!RelatedSourceCodes.contains(UnitRelationStore::codeKey(unit.code)))
            addSourceItem(unit.code, unit.description);
    }
}

void Frm_ReceiveBS_SelUnit::addSourceItem(const QString& code, const QString& name)
{
    auto* item = new QTreeWidgetItem(Lvw1, {code, name});
    // The item data is the code with a K appended, so "0101" is kept as "0101K". The page's own
    // methods read the plain code from column 0.
    item->setData(0, Qt::UserRole, QString(code + QLatin1Char('K')));
    item->setIcon(0, startup::codeImage(2, 2));
}

void Frm_ReceiveBS_SelUnit::addRelationItem(const UnitRelation& relation)
{
    auto* item = new QTreeWidgetItem(Lvw2, {relation.sCode, relation.sDes, relation.dCode, relation.dDes});
    item->setData(0, Qt::UserRole, QString(relation.sCode + QLatin1Char('K')));
}

void Frm_ReceiveBS_SelUnit::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("ZDDY")) {
        addRelation();
    } else if (key == QLatin1String("DelDY")) {
        deleteCurrentRelation();
    } else if (key == QLatin1String("Next")) {
        // One relation is enough; source units still without one do not hold the user back.
        if (Lvw2->topLevelItemCount() == 0) {
            ui::message(QStringLiteral("没有单位对应关系，无法继续！"), kTip, ui::Icon::Information);
            return;
        }
        hide();
        m_run.showReceive(uPersType);
    } else if (key == QLatin1String("Previous")) {
        hide();
        m_run.showWelcome();
    } else if (key == QLatin1String("Cancel")) {
        m_run.cancel();
    }
}

// Needs a selected row in Lvw1 and a node below the root in the tree; otherwise the click does
// nothing.
void Frm_ReceiveBS_SelUnit::addRelation()
{
    QTreeWidgetItem* source = Lvw1->currentItem();
    QTreeWidgetItem* node = Tv->currentItem();
    // The current item may be unselected, for instance when it only has the focus, so both are
    // tested. The root stands for no unit and cannot be a destination.
    if (!source || !source->isSelected() || !node || lists::UnitTreeLoader::isRoot(node))
        return;
    const UnitRelation relation{source->text(0), source->text(1), lists::UnitTreeLoader::unitCode(node),
                                node->text(0)};
    // The store comes first: if it refuses the relation, the lists stay as they are and the unit
    // can still be paired.
    try {
        store().add(relation);
    } catch (const db::DbError& e) {
        ui::message(ui::errorNumberAndText(e.code(), e.text()), kTip, ui::Icon::Critical);
        return;
    }
    addRelationItem(relation);
    RelatedSourceCodes.insert(UnitRelationStore::codeKey(relation.sCode));
    // Deleting the item also takes its row out of Lvw1. The tree node stays and can be chosen for
    // another source unit.
    delete source;
}

void Frm_ReceiveBS_SelUnit::deleteCurrentRelation()
{
    QTreeWidgetItem* item = Lvw2->currentItem();
    if (!item || !item->isSelected())
        return;
    // Copied now, because the item is gone by the time the unit is put back into Lvw1.
    const QString code = item->text(0);
    const QString name = item->text(1);
    try {
        store().remove(code);
    } catch (const db::DbError& e) {
        ui::message(ui::errorNumberAndText(e.code(), e.text()), kTip, ui::Icon::Critical);
        return;
    }
    delete item;
    const QString key = UnitRelationStore::codeKey(code);
    RelatedSourceCodes.remove(key);
    // Offered again only when the file holds the unit.
    for (const SourceUnit& unit : m_fileUnits) {
        if (UnitRelationStore::codeKey(unit.code) == key) {
            addSourceItem(code, name);
            break;
        }
    }
}

void Frm_ReceiveBS_SelUnit::mnu_DelAllRelation_Click()
{
    if (!ui::askYesNo(QStringLiteral("确定要删除所有对应关系吗？"), kTip, ui::Icon::Information))
        return;
    try {
        store().removeAll();
    } catch (const db::DbError& e) {
        ui::message(ui::errorNumberAndText(e.code(), e.text()), QStringLiteral("错误"), ui::Icon::Critical);
        return;
    }
    // With the set emptied first, LoadSourceUnits() filters nothing out and lists each unit of the
    // file again, in file order.
    Lvw2->clear();
    RelatedSourceCodes.clear();
    LoadSourceUnits();
}

void Frm_ReceiveBS_SelUnit::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Still visible means that the user closed the window, which cancels the run. Pages left with
    // hide() get no close event, and a later close() on them cancels nothing.
    if (isVisible())
        m_run.cancel();
}

} // namespace zcps::exchange
