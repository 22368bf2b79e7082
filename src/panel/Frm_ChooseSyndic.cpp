/*
 * Runs a dialog that moves judges between a waiting and a chosen list for the unit clicked in a
 * tree, either for the judge pool or for the blacklist. Clicking a unit loads both lists from the
 * store, the arrow buttons change the lists in memory and redraw the grids, and Save_Click() hands
 * both lists to the store. A list is unset, not merely empty, until a unit is clicked, and the
 * arrow buttons do nothing in that state. Grid row n shows list entry n - 1, so a change to a list
 * must be followed by showLists() before the next button is handled.
 */
#include "panel/Frm_ChooseSyndic.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/UnitTreeLoader.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::panel {
namespace {

// Grid columns count from 1 while the headings count from 0. The widths list needs an entry for
// each heading, because at() requires a valid index.
grid::SpreadGrid* makeList(QWidget* parent, const char* objectName, const QStringList& headings,
                           const QList<double>& widths)
{
    auto* grid = new grid::SpreadGrid(parent);
    grid->setObjectName(QLatin1String(objectName));
    grid->setMaxCols(static_cast<int>(headings.size()));
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        grid->setColumnHeading(column, headings.at(i));
        grid->setColumnWidth(column, widths.at(i));
        grid->setColumnLocked(column, true);
    }
    grid->setRowSelection(true);
    grid->setMaxRows(0);
    return grid;
}

// Ids are compared without regard to case, so "ab1" and "AB1" count as the same judge.
bool holds(const QList<PoolJudge>& list, const QString& id)
{
    return std::any_of(list.begin(), list.end(), [&](const PoolJudge& judge) {
        return judge.A0100.compare(id, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

Frm_ChooseSyndic::Frm_ChooseSyndic(Session& session, const EvaluationKind& kind, Mode mode, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_mode(mode),
      m_store(session.MainConnection, kind, mode)
{
    const bool pool = mode == Mode::Pool;
    // Kind and mode together give the name: the title pool is "Frm_ZCPS_ChooseSyndic", the merit
    // blacklist "Frm_ZCPY_AddBlackSign".
    setObjectName(kind.windowName(pool ? QStringLiteral("ChooseSyndic") : QStringLiteral("AddBlackSign")));
    setWindowTitle(pool ? QStringLiteral("选择评委") : QStringLiteral("添加黑名单"));

    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setMinimumWidth(240);
    m_tree = std::make_unique<lists::UnitTreeLoader>(Tv, lists::UnitTreeLoader::Pictures{1, 2, 3});

    Label1 = new QLabel(QStringLiteral("待选人员："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TDs = makeList(this, "TDs", {QStringLiteral("姓名")}, {12});
    TDs->setFixedWidth(150);
    Label2 = new QLabel(QStringLiteral("已选人员："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    TDd = makeList(this, "TDd", {QStringLiteral("单       位"), QStringLiteral("姓名")}, {26, 12});

    const auto arrow = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QLatin1String(caption), this);
        button->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // move judges.
        button->setAutoDefault(false);
        button->setFixedWidth(44);
        return button;
    };
    cmd1 = arrow("cmd1", ">");
    cmd2 = arrow("cmd2", "<");
    cmd3 = arrow("cmd3", ">>");
    cmd4 = arrow("cmd4", "<<");
    saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(pool ? QStringLiteral("SuperBtn1") : QStringLiteral("Save"));
    exitButton = new QPushButton(pool ? QStringLiteral("退出") : QStringLiteral("返回"), this);
    exitButton->setObjectName(pool ? QStringLiteral("SuperBtn2") : QStringLiteral("Return"));
    for (QPushButton* button : {saveButton, exitButton})
        button->setAutoDefault(false);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* button : {cmd1, cmd2, cmd3, cmd4})
        arrows->addWidget(button);
    arrows->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Tv, 0, 0, 3, 1);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(TDs, 1, 1);
    layout->addLayout(arrows, 1, 2);
    layout->addWidget(Label2, 0, 3);
    layout->addWidget(TDd, 1, 3);
    layout->addLayout(buttons, 2, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(3, 2);
    layout->setRowStretch(1, 1);
    resize(820, 520);

    connect(Tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ui::guarded([&] { Tv_Click(node); }); });
    connect(cmd1, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmd1_Click(); }); });
    connect(cmd2, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmd2_Click(); }); });
    connect(cmd3, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmd3_Click(); }); });
    connect(cmd4, &QPushButton::clicked, this, [this] { ui::guarded([this] { cmd4_Click(); }); });
    connect(saveButton, &QPushButton::clicked, this, [this] { ui::guarded([this] { Save_Click(); }); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Rows count from 1, so a click reported for row 0 hits no judge and leaves the flag alone.
    connect(TDs, &grid::SpreadGrid::cellClicked, this, [this](int, int row) {
        if (row > 0)
            m_pendingCurrent = true;
    });
    connect(TDd, &grid::SpreadGrid::cellClicked, this, [this](int, int row) {
        if (row > 0)
            m_chosenCurrent = true;
    });
}

// Defined here because destroying the unique_ptr member needs the complete UnitTreeLoader type,
// which this file includes.
Frm_ChooseSyndic::~Frm_ChooseSyndic() = default;

// Qt sends a show event each time the dialog appears; Form_Load() makes sure that only the first
// one loads.
void Frm_ChooseSyndic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_ChooseSyndic::Form_Load()
{
    if (m_loaded)
        return;
    // Set before loading, so a load that fails is not repeated at the next show.
    m_loaded = true;
    LoadUnitTree();
    m_pending.reset();
    m_chosen.reset();
    showLists();
}

void Frm_ChooseSyndic::LoadUnitTree()
{
    // An empty load leaves the tree without a top-level item, the state that unitNode() checks
    // for.
    if (m_tree->load(m_session.MainConnection, m_kind.unitTable).isEmpty()) {
        Tv->clear();
        return;
    }
    m_tree->root()->setText(0, QStringLiteral("机构设置"));
}

// An empty code stands for the root. The root is asked for only when the tree has an item;
// otherwise the result is nullptr.
QTreeWidgetItem* Frm_ChooseSyndic::unitNode(const QString& code) const
{
    return code.isEmpty() ? (Tv->topLevelItemCount() ? m_tree->root() : nullptr) : m_tree->unitNode(code);
}

void Frm_ChooseSyndic::Tv_Click(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // The root stands for no single unit, so both lists become unset and the arrow buttons have no
    // effect.
    if (lists::UnitTreeLoader::isRoot(node)) {
        m_pending.reset();
        m_chosen.reset();
    } else {
        const QString code = lists::UnitTreeLoader::unitCode(node);
        m_chosen = m_store.chosen(code);
        m_pending = m_store.pending(code);
    }
    // showLists() activates the first row of each filled grid, and these flags let the arrows use
    // that row without a further click.
    m_pendingCurrent = m_chosenCurrent = true;
    showLists();
}

// An unset list and an empty one look the same in the grid. Each refill puts the active cell back
// on row 1, so after moving the judge in row 3 the next press of the same arrow takes the first
// one.
void Frm_ChooseSyndic::showLists()
{
    const auto fill = [](grid::SpreadGrid* grid, const std::optional<QList<PoolJudge>>& list, bool withUnit) {
        grid->beginUpdate();
        grid->setMaxRows(0);
        const QList<PoolJudge> rows = list.value_or(QList<PoolJudge>{});
        grid->setMaxRows(static_cast<int>(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const PoolJudge& judge = rows.at(i);
            grid->setRowTexts(static_cast<int>(i) + 1,
                              withUnit ? QStringList{judge.unitName, judge.name} : QStringList{judge.name});
        }
        grid->endUpdate();
        if (!rows.isEmpty())
            grid->setActiveCell(1, 1);
    };
    fill(TDs, m_pending, false);
    fill(TDd, m_chosen, true);
}

// Converts the active grid row to a list index: row 3 gives 2. There is no result when the list is
// unset or empty, when no row counts as current, or when the row lies outside the list.
std::optional<int> Frm_ChooseSyndic::currentRow(const grid::SpreadGrid* grid,
                                                const std::optional<QList<PoolJudge>>& list,
                                                bool hasCurrent) const
{
    if (!list || list->isEmpty() || !hasCurrent)
        return std::nullopt;
    const int row = grid->activeRow();
    if (row < 1 || row > list->size())
        return std::nullopt;
    return row - 1;
}

void Frm_ChooseSyndic::cmd1_Click()
{
    const std::optional<int> row = currentRow(TDs, m_pending, m_pendingCurrent);
    if (!row || !m_chosen)
        return;
    // Taken as a copy, because removeAt() below would invalidate a reference into the list.
    const PoolJudge judge = m_pending->at(*row);
    // A judge who is already chosen stays in the waiting list and is not added twice.
    if (holds(*m_chosen, judge.A0100)) {
        showLists();
        return;
    }
    m_chosen->append(judge);
    m_pending->removeAt(*row);
    showLists();
}

// Both lists must be set and the row valid, which the callers check. The judge goes to the end of
// the waiting list, and the callers redraw once after their last move.
void Frm_ChooseSyndic::moveToPending(int row)
{
    m_pending->append(m_chosen->at(row));
    m_chosen->removeAt(row);
}

void Frm_ChooseSyndic::cmd2_Click()
{
    const std::optional<int> row = currentRow(TDd, m_chosen, m_chosenCurrent);
    if (!row || !m_pending)
        return;
    moveToPending(*row);
    showLists();
}

void Frm_ChooseSyndic::cmd3_Click()
{
    if (!m_pending || m_pending->isEmpty() || !m_chosen)
        return;
    m_chosen->append(*m_pending);
    m_pending->clear();
    showLists();
    // Only the title kind's pool dialog saves at once; merit and the blacklist wait for the save
    // button.
    if (m_mode == Mode::Pool && m_kind.moveAllSaves)
        Save_Click();
}

void Frm_ChooseSyndic::cmd4_Click()
{
    if (!m_chosen || m_chosen->isEmpty() || !m_pending)
        return;
    // The blacklist moves the selected judge first, then the others from the top.
    if (m_mode == Mode::Blacklist) {
        // With A, B, C chosen and B selected, the waiting list receives B, A, C; without a current
        // row it receives A, B, C, as in pool mode.
        if (const std::optional<int> row = currentRow(TDd, m_chosen, m_chosenCurrent))
            moveToPending(*row);
    }
    // Taking index 0 each time keeps the order, and the loop ends because each turn shortens the
    // chosen list.
    while (!m_chosen->isEmpty())
        moveToPending(0);
    showLists();
}

// Needs a unit selected in the tree; with the root or nothing selected it shows a message and
// writes nothing. The store gets both complete lists, not the single moves, and an unset list is
// passed as an empty one.
void Frm_ChooseSyndic::Save_Click()
{
    QTreeWidgetItem* node = Tv->currentItem();
    if (!node || lists::UnitTreeLoader::isRoot(node)) {
        ui::message(QStringLiteral("请选择人员！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    m_store.save(m_chosen.value_or(QList<PoolJudge>{}), m_pending.value_or(QList<PoolJudge>{}));
    // The lists stand past their last row until a row is clicked.
    m_pendingCurrent = m_chosenCurrent = false;
}

} // namespace zcps::panel
