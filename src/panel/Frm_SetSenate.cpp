/*
 * Edits one review panel at a time: year, code list, name and judges are gathered in the window
 * and handed to the store in a single save call. m_judges is the list being edited, and the grid
 * is redrawn from it by showJudges after each change. m_read keeps the panel and its judges as
 * last opened or saved and goes along with the save, which comes back empty when another user has
 * changed the judges meanwhile. Form_Load has to run before the other handlers, because it creates
 * the decoder that both the panel list and openPanel use.
 */
#include "panel/Frm_SetSenate.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/UnitTreeLoader.h"
#include "panel/JudgePoolStore.h"
#include "panel/PanelListView.h"
#include "startup/CodeIcons.h"
#include "startup/CodePickerBox.h"
#include "ui/Ui.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zcps::panel {
namespace {

// Values stored under NodeTagRole to tell unit nodes from judge nodes; Add_Click accepts nothing
// but the judge value.
const QString kUnitTag = QStringLiteral("单位");
const QString kJudgeTag = QStringLiteral("人员");

// The name as stored: ordinary spaces taken off both ends, nothing else.
QString trimSpaces(const QString& text)
{
    // For "  ab " the first loop stops at 2 and the second at 4, so mid(2, 2) gives "ab". Text
    // made of spaces alone runs first up to the end and gives an empty string, which Save_Click
    // refuses. Tabs and full-width spaces stay.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

const QString Frm_SetSenate::Caption = QStringLiteral("分配评委");

Frm_SetSenate::Frm_SetSenate(Session& session, const EvaluationKind& kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_store(session.MainConnection, kind)
{
    setObjectName(kind.windowName(QStringLiteral("SetSenate")));
    setWindowTitle(Caption);

    // Each widget gets a Qt parent that deletes it, so the raw pointers in the class own nothing.
    Frame1 = new QGroupBox(QStringLiteral("设置评审主题"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmbYear = new QComboBox(Frame1);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setEditable(false);
    txtZG = new startup::CodePickerBox(session, kind.codeSet, Frame1);
    txtZG->setObjectName(kind.codeBoxName);
    txtZG->setReadOnly(true);
    txtZG->setBackColor(QColor(0, 255, 255));
    txtZG->setMinimumWidth(240);
    txtSenateName = new QLineEdit(Frame1);
    txtSenateName->setObjectName(QStringLiteral("txtSenateName"));
    txtSenateName->setMaxLength(100);
    auto* form = new QFormLayout(Frame1);
    form->addRow(QStringLiteral("评审年度："), cmbYear);
    form->addRow(kind.codeLabel, txtZG);
    form->addRow(QStringLiteral("评审会名称："), txtSenateName);

    Lvw = makePanelList(this, "Lvw",
                        {QStringLiteral("评审年度"), QStringLiteral("评审会名称"), kind.codeHeading});
    // Without this policy Qt does not emit customContextMenuRequested, and the delete menu would
    // never open.
    Lvw->setContextMenuPolicy(Qt::CustomContextMenu);
    mnu = new QMenu(this);
    mnu->setObjectName(QStringLiteral("mnu"));
    mnu_Del = mnu->addAction(QStringLiteral("删除"));
    mnu_Del->setObjectName(QStringLiteral("mnu_Del"));

    Frame2 = new QGroupBox(QStringLiteral("选择评委"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Tv = new QTreeWidget(Frame2);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setMinimumWidth(260);
    // The loader is bound to Tv, so the tree widget has to exist first.
    m_tree = std::make_unique<lists::UnitTreeLoader>(Tv, lists::UnitTreeLoader::Pictures{1, 2, 3});
    Add = new QPushButton(QStringLiteral(">"), Frame2);
    Add->setObjectName(QStringLiteral("Add"));
    Del = new QPushButton(QStringLiteral("<"), Frame2);
    Del->setObjectName(QStringLiteral("Del"));
    for (QPushButton* button : {Add, Del}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter in a text field would
        // click one of them.
        button->setAutoDefault(false);
        button->setFixedWidth(40);
    }
    TDBGrid = new grid::SpreadGrid(Frame2);
    TDBGrid->setObjectName(QStringLiteral("TDBGrid"));
    TDBGrid->setMaxCols(2);
    TDBGrid->setColumnHeading(1, QStringLiteral("单位名称"));
    TDBGrid->setColumnHeading(2, QStringLiteral("姓名"));
    TDBGrid->setColumnWidth(1, 30);
    TDBGrid->setColumnWidth(2, 14);
    // Both columns are locked because edits typed into cells would not reach m_judges, which is
    // what gets saved.
    TDBGrid->setColumnLocked(1, true);
    TDBGrid->setColumnLocked(2, true);
    TDBGrid->setRowSelection(true);
    TDBGrid->setMaxRows(0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(Add);
    arrows->addWidget(Del);
    arrows->addStretch();
    auto* judgeRow = new QHBoxLayout(Frame2);
    judgeRow->addWidget(Tv, 1);
    judgeRow->addLayout(arrows);
    judgeRow->addWidget(TDBGrid, 1);

    Save = new QPushButton(QStringLiteral("保存"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Return = new QPushButton(QStringLiteral("返回"), this);
    Return->setObjectName(QStringLiteral("Return"));
    for (QPushButton* button : {Save, Return})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(Lvw, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Return);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttons);
    resize(860, 600);

    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] { ui::guarded([this] { Lvw_DblClick(); }); });
    // For a scroll area such as a tree the signal's position is relative to the viewport, so the
    // viewport does the mapping.
    connect(Lvw, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { mnu->popup(Lvw->viewport()->mapToGlobal(position)); });
    connect(mnu_Del, &QAction::triggered, this, [this] { ui::guarded([this] { mnu_Del_Click(); }); });
    // Double-clicking a judge acts like the > button; on a unit, Add_Click returns without adding.
    connect(Tv, &QTreeWidget::itemDoubleClicked, this, [this] { ui::guarded([this] { Add_Click(); }); });
    connect(Add, &QPushButton::clicked, this, [this] { ui::guarded([this] { Add_Click(); }); });
    connect(Del, &QPushButton::clicked, this, [this] { ui::guarded([this] { Del_Click(); }); });
    connect(Save, &QPushButton::clicked, this, [this] { ui::guarded([this] { Save_Click(); }); });
    connect(Return, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares UnitTreeLoader, and unique_ptr needs the
// full type to delete it.
Frm_SetSenate::~Frm_SetSenate() = default;

void Frm_SetSenate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_SetSenate::Form_Load()
{
    if (m_loaded)
        return;
    // Set before loading, since showEvent comes again each time the dialog is shown and a second
    // load would wipe the judges being edited.
    m_loaded = true;
    // The decoder must be made first: LoadSenateList turns each panel's codes into text with it.
    LoadCodesAndYears();
    LoadSenateList();
    LoadJudgeTree();
    LoadSenateJudges(std::nullopt);
}

void Frm_SetSenate::LoadCodesAndYears()
{
    m_codes = std::make_unique<CodeListDecoder>(m_session.MainConnection, m_kind.codeSet);
    cmbYear->clear();
    cmbYear->addItem(QString());
    const int thisYear = QDate::currentDate().year();
    // Index 0 is the empty entry and 2005 stands at index 1. In 2024, for example, the years run
    // to 2044 and the current one is at index 20.
    for (int year = 2005; year <= thisYear + 20; ++year)
        cmbYear->addItem(QString::number(year));
    cmbYear->setCurrentIndex(m_kind.yearPreselected ? cmbYear->findText(QString::number(thisYear)) : 0);
}

void Frm_SetSenate::LoadSenateList()
{
    Lvw->clear();
    for (const Panel& panel : m_store.panels(m_kind.panelListOrder))
        addPanelItem(Lvw, panel.id, {panel.year, panel.name, m_codes->text(panel.codes)});
}

void Frm_SetSenate::LoadJudgeTree()
{
    const QList<lists::UnitRow> units = m_tree->load(m_session.MainConnection, m_kind.unitTable);
    // With no units there is nothing to hang judges on, so the tree stays empty while the panel
    // fields and list remain usable.
    if (units.isEmpty()) {
        Tv->clear();
        ui::message(QStringLiteral("没有单位信息。请进入【单位管理】建立！"));
        return;
    }
    m_tree->root()->setText(0, QStringLiteral("单位机构"));
    m_unitNames.clear();
    for (const lists::UnitRow& unit : units) {
        // Keyed in upper case so that Add_Click finds the name whatever the case of the code it
        // looks up.
        m_unitNames.insert(unit.Code.toUpper(), unit.Description);
        if (QTreeWidgetItem* node = m_tree->unitNode(unit.Code))
            node->setData(0, NodeTagRole, kUnitTag);
    }
    // A unit's judges come first under it, before the units below it, in OrderID order.
    QHash<QTreeWidgetItem*, int> judgesUnder;
    const QIcon judgeIcon = startup::codeImage(4, 4);
    for (const PoolJudge& judge : JudgePoolStore::poolJudges(m_session.MainConnection, m_kind)) {
        QTreeWidgetItem* unit = m_tree->unitNode(judge.B0110);
        // Judges whose unit is not in the tree, or resolves to the root, are left out.
        if (!unit || unit == m_tree->root())
            continue;
        auto* node = new QTreeWidgetItem(QStringList{judge.name});
        node->setData(0, lists::UnitTreeLoader::KeyRole, judge.A0100);
        node->setData(0, NodeTagRole, kJudgeTag);
        node->setIcon(0, judgeIcon);
        // The counter starts at 0 for each unit. With one sub-unit present, the first judge goes
        // in at 0, the second at 1, and the sub-unit is pushed to 2.
        unit->insertChild(judgesUnder[unit]++, node);
    }
}

QTreeWidgetItem* Frm_SetSenate::treeNode(const QString& key) const
{
    // The loader is asked first; judge nodes were added by LoadJudgeTree, so they are found by
    // walking the whole tree. An unknown key gives nullptr.
    if (QTreeWidgetItem* unit = m_tree->node(key))
        return unit;
    for (QTreeWidgetItemIterator it(Tv); *it; ++it) {
        if (lists::UnitTreeLoader::keyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

void Frm_SetSenate::LoadSenateJudges(std::optional<int> panel)
{
    // No panel means an empty list, as when the window opens.
    m_judges = panel ? m_store.members(*panel) : QList<PanelMember>{};
    showJudges();
}

void Frm_SetSenate::showJudges()
{
    TDBGrid->beginUpdate();
    // Going through zero rows drops the old contents before the new rows are made. Grid rows count
    // from 1 and m_judges from 0.
    TDBGrid->setMaxRows(0);
    TDBGrid->setMaxRows(static_cast<int>(m_judges.size()));
    for (qsizetype i = 0; i < m_judges.size(); ++i)
        TDBGrid->setRowTexts(static_cast<int>(i) + 1, {m_judges.at(i).unitName, m_judges.at(i).name});
    TDBGrid->endUpdate();
    if (!m_judges.isEmpty())
        TDBGrid->setActiveCell(1, 1);
}

void Frm_SetSenate::Lvw_DblClick()
{
    if (const std::optional<int> id = selectedPanel(Lvw))
        openPanel(*id);
}

bool Frm_SetSenate::openPanel(int id)
{
    // Read afresh by id, as the panel may have been deleted since the list was filled; in that
    // case the fields stay untouched.
    const std::optional<Panel> panel = m_store.panel(id);
    if (!panel)
        return false;
    // A year the box lacks leaves it on the empty entry.
    cmbYear->setCurrentIndex(std::max(0, cmbYear->findText(panel->year)));
    const CodeListDecoder::Decoded codes = m_codes->decode(panel->codes);
    txtZG->setCodes(codes.text, codes.codes);
    txtSenateName->setText(panel->name);
    LoadSenateJudges(panel->id);
    // Taken after LoadSenateJudges, because the snapshot copies the m_judges it has just filled.
    m_read = ReadPanel{*panel, m_judges};
    return true;
}

void Frm_SetSenate::Save_Click()
{
    const QString name = trimSpaces(txtSenateName->text());
    QString refusal;
    // The checks run in the order year, codes, name, and just the first failure is reported.
    if (cmbYear->currentText().isEmpty())
        refusal = QStringLiteral("评审年度没有设置！");
    else if (txtZG->text().isEmpty())
        refusal = m_kind.emptyCodesMessage;
    else if (name.isEmpty())
        refusal = QStringLiteral("评审会名称没有设置！");
    if (!refusal.isEmpty()) {
        ui::message(refusal, Caption, ui::Icon::Warning);
        return;
    }
    const QString year = cmbYear->currentText();
    // The box shows decoded text; the codes that are stored travel in its tag.
    const QString codes = txtZG->tag();
    std::optional<int> saved;
    try {
        // Three outcomes: an exception leaves the window as it was, an empty result means the
        // judges were changed elsewhere, and a number is the id of the saved panel.
        saved = m_store.save(year, codes, name, m_judges, m_read);
    } catch (...) {
        ui::message(errorText(std::current_exception()), Caption, ui::Icon::Critical);
        return;
    }
    if (!saved) {
        // Another office changed the panel's judges since they were read: show its list, not ours.
        ui::message(QStringLiteral("该评审会的评委已被其他用户修改，本次修改未保存！"), Caption,
                    ui::Icon::Critical);
        LoadSenateList();
        // Opening the panel again replaces the unsaved judge list and m_read with the stored
        // state. If the panel is gone, both are emptied, so the next save no longer refers to it.
        if (!openPanel(m_read->panel.id)) {
            m_read.reset();
            LoadSenateJudges(std::nullopt);
        }
        return;
    }
    // The next save is compared with this snapshot, so it must hold what was just stored,
    // including the id of a new panel.
    m_read = ReadPanel{{*saved, year, codes, name}, m_judges};
    if (!m_judges.isEmpty())
        TDBGrid->setActiveCell(1, 1);
    LoadSenateList();
    ui::message(QStringLiteral("保存成功！"), QStringLiteral("数据保存"), ui::Icon::Information);
}

void Frm_SetSenate::mnu_Del_Click()
{
    // The id is taken before the question is asked, so the answer applies to the panel that was
    // selected then.
    const std::optional<int> id = selectedPanel(Lvw);
    if (!id)
        return;
    if (!ui::askYesNo(QStringLiteral("删除评审会将删除此评审会的所有评委及投票信息，您确认吗？(Y/N)？"),
                      QStringLiteral("提示")))
        return;
    try {
        m_store.remove(*id);
    } catch (...) {
        ui::message(errorText(std::current_exception()), Caption, ui::Icon::Critical);
        return;
    }
    if (m_read && m_read->panel.id == *id)
        m_read.reset(); // deleted here: saving the list again makes the panel anew
    LoadSenateList();
}

void Frm_SetSenate::Add_Click()
{
    QTreeWidgetItem* node = Tv->currentItem();
    // A unit without children passes the child test, so the tag is what finally keeps units out of
    // the judge list.
    if (!node || node->childCount() > 0 || node->data(0, NodeTagRole).toString() != kJudgeTag)
        return;
    const QString id = lists::UnitTreeLoader::keyOf(node);
    // A judge can stand in the list once; ids that differ only in case count as the same judge.
    for (const PanelMember& judge : std::as_const(m_judges)) {
        if (judge.A0100.compare(id, Qt::CaseInsensitive) == 0)
            return;
    }
    const QString unit = lists::UnitTreeLoader::unitCode(node->parent());
    // The unit comes from the parent node, which is where LoadJudgeTree placed the judge. A code
    // with no known name gives an empty unit name.
    m_judges.append({id, unit, m_unitNames.value(unit.toUpper()), node->text(0)});
    showJudges();
}

void Frm_SetSenate::Del_Click()
{
    // The active row counts from 1, so row 3 removes index 2. Afterwards showJudges makes the
    // first row active again.
    const int row = TDBGrid->activeRow();
    if (m_judges.isEmpty() || row < 1 || row > m_judges.size())
        return;
    m_judges.removeAt(row - 1);
    showJudges();
}

} // namespace zcps::panel
