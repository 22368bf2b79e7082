/*
 * Shows the candidates of one panel in a grid and lets the user flip their pass state, saving the
 * changes together. A double click on a panel runs LoadPanelCandidates, which reads m_candidates
 * and fills the grid so that row n shows entry n - 1. FpSp_DblClick changes the cell and notes the
 * new code in m_pending under the row number; BtnSave_Click compares the two and passes the
 * differences to m_store. Because m_pending is keyed by row, it must be cleared whenever
 * m_candidates is read again. The query menu switches a filter on or off and reloads.
 */
#include "meeting/results/Frm_ZCPS_EditPsResult.h"

#include "grid/SpreadGrid.h"
#include "meeting/results/Frm_ZCPS_EditPsResult_Query.h"
#include "ui/Ui.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::meeting {

namespace {
// toggled compares the cell with kPassed, so kPassed must match the text the store gives for a
// passed candidate. Otherwise the first double click on such a row would leave it passed.
const QString kPassed = QStringLiteral("通过");
const QString kFailed = QStringLiteral("未通过");
} // namespace

Frm_ZCPS_EditPsResult::Frm_ZCPS_EditPsResult(Session& session, const panel::EvaluationKind& kind,
                                             QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_store(session, kind)
{
    setObjectName(kind.windowName(QStringLiteral("EditPsResult")));
    setWindowTitle(QStringLiteral("修改评审结果"));
    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    if (kind.isTitle()) {
        Lvw->setHeaderLabels(
            {QStringLiteral("评审年度"), QStringLiteral("评审专业资格"), QStringLiteral("评审学科")});
        Lvw->header()->resizeSection(0, 70);
        Lvw->header()->resizeSection(1, 240);
    } else {
        Lvw->setHeaderLabels({QStringLiteral("评审年度"), QStringLiteral("参评荣誉称号")});
        Lvw->header()->resizeSection(0, 70);
    }
    Lvw->setFixedHeight(120);
    BtnSave = new QPushButton(QStringLiteral("保存"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnReturn = new QPushButton(QStringLiteral("返回"), this);
    BtnReturn->setObjectName(QStringLiteral("BtnReturn"));
    // Push buttons in a QDialog are auto-default, so without this the Return key could press Save.
    for (QPushButton* b : {BtnSave, BtnReturn})
        b->setAutoDefault(false);
    FpSp = new grid::SpreadGrid(this);
    FpSp->setObjectName(QStringLiteral("FpSp"));
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setVisible(false);

    auto* menuBar = new QMenuBar(this);
    mnu01 = menuBar->addMenu(QStringLiteral("查询"));
    mnu01->setObjectName(QStringLiteral("mnu01"));
    mnuSetQuery = mnu01->addAction(QStringLiteral("设置查询"));
    mnuSetQuery->setObjectName(QStringLiteral("mnuSetQuery"));
    mnuShowAll = mnu01->addAction(QStringLiteral("显示全部"));
    mnuShowAll->setObjectName(QStringLiteral("mnuShowAll"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnReturn);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Lvw, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(FpSp, 1);
    resize(600, 560);
    // The bar lies over the grid's bottom edge, outside the layout; it follows the grid.
    FpSp->installEventFilter(this);

    SetupResultEditGrid();
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this,
            [this] { ui::guarded([this] { LoadPanelCandidates(); }); });
    connect(FpSp, &grid::SpreadGrid::cellDoubleClicked, this,
            [this](int col, int row) { FpSp_DblClick(col, row); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { BtnSave_Click(); }); });
    connect(BtnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuSetQuery, &QAction::triggered, this, [this] { ui::guarded([this] { mnuSetQuery_Click(); }); });
    connect(mnuShowAll, &QAction::triggered, this, [this] { ui::guarded([this] { mnuShowAll_Click(); }); });
    LoadSenateList();
}

void Frm_ZCPS_EditPsResult::LoadSenateList()
{
    Lvw->clear();
    // A fresh panel list starts unfiltered. The criteria stay stored, but LoadPanelCandidates
    // ignores them while searching is false.
    searching = false;
    for (const ResultEditStore::PanelRow& panel : m_store.panels()) {
        QStringList texts{panel.year, panel.codes};
        if (m_kind.isTitle())
            texts << panel.subject;
        auto* item = new QTreeWidgetItem(Lvw, texts);
        item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(panel.panel));
    }
}

void Frm_ZCPS_EditPsResult::SetupResultEditGrid()
{
    FpSp->setMaxCols(4);
    const QStringList headings{QStringLiteral("评号"), QStringLiteral("单    位"), QStringLiteral("姓名"),
                               QStringLiteral("评审通过状态")};
    const double widths[] = {8.5, 17.75, 8.75, 12.25};
    for (int col = 1; col <= 4; ++col) {
        FpSp->setColumnHeading(col, headings.at(col - 1));
        FpSp->setColumnWidth(col, widths[col - 1]);
        // The state is meant to change through FpSp_DblClick, which also records the code; text
        // typed into a cell would not reach m_pending.
        FpSp->setColumnLocked(col, true);
        FpSp->setColumnBackColor(col, col == 4 ? QColor(255, 255, 223) : palette().color(QPalette::Button));
    }
    FpSp->setFont(QFont(QStringLiteral("宋体"), 10));
    FpSp->setColumnWidth(0, 5);
    FpSp->setRowHeight(-1, 15);
    FpSp->setRowHeight(0, 15);
}

bool Frm_ZCPS_EditPsResult::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FpSp && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const QRect grid = FpSp->geometry();
        const int height = PBar->sizeHint().height();
        // Grid and bar are both children of the dialog, so the grid's geometry can be used
        // unchanged. bottom() is top plus height less one: for a grid at y 100, 300 high, it is
        // 399, and a bar 20 high starts at 380 and covers 380 to 399.
        PBar->setGeometry(grid.left(), grid.bottom() + 1 - height, grid.width(), height);
        PBar->raise();
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_ZCPS_EditPsResult::LoadPanelCandidates()
{
    const QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected())
        return;
    m_panel = item->data(0, Qt::UserRole).toString().mid(1).toInt();
    // Emptied before the query, so that a failing or empty read leaves an empty grid and no
    // pending rows that belong to another list.
    m_pending.clear();
    m_candidates.clear();
    FpSp->setMaxRows(0);
    m_candidates = m_store.candidates(m_panel, searching ? &criteria : nullptr);
    // Leaving here also avoids a progress maximum of 0, which Qt draws as an endless busy bar.
    if (m_candidates.isEmpty())
        return;
    PBar->setMaximum(int(m_candidates.size()));
    PBar->setValue(0);
    PBar->setVisible(true);
    FpSp->beginUpdate();
    SetupResultEditGrid();
    FpSp->setMaxRows(int(m_candidates.size()));
    for (int row = 1; row <= m_candidates.size(); ++row) {
        const ResultEditStore::Candidate& c = m_candidates.at(row - 1);
        FpSp->setRowTexts(row, {c.number, c.unit, c.name, c.resultText});
        PBar->setValue(row);
    }
    FpSp->endUpdate();
    PBar->setVisible(false);
}

QString Frm_ZCPS_EditPsResult::toggled(const QString& text, QString& code)
{
    if (text == kPassed) {
        code = QStringLiteral("02");
        return kFailed;
    }
    code = QStringLiteral("01");
    return kPassed;
}

void Frm_ZCPS_EditPsResult::FpSp_DblClick(int col, int row)
{
    // Candidates start at row 1, and only the state column reacts. A candidate whose state is
    // empty cannot be changed here.
    if (row < 1 || col != 4 || row > m_candidates.size() || FpSp->text(col, row).isEmpty())
        return;
    QString code;
    FpSp->setText(col, row, toggled(FpSp->text(col, row), code));
    FpSp->setActiveCell(col, row);
    // insert replaces an earlier entry for the same row, so the last double click counts: from
    // "通过", two of them leave "01".
    m_pending.insert(row, code);
}

void Frm_ZCPS_EditPsResult::BtnSave_Click()
{
    if (m_candidates.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("确实要保存修改吗？"), QStringLiteral("提示"))) {
        // Answering no discards the edits: the reload clears m_pending and reads the stored states
        // again. It opens the panel of the selected tree row.
        LoadPanelCandidates();
        return;
    }
    QList<ResultEditStore::Change> changes;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const ResultEditStore::Candidate& c = m_candidates.at(it.key() - 1);
        // A row toggled back to its stored code is left out, for example "01" to "02" and again to
        // "01". The old code goes along with the new one, so that save can refuse when the stored
        // result has changed in the meantime.
        if (c.result != it.value())
            changes << ResultEditStore::Change{c.rid, c.result, it.value()};
    }
    if (!m_store.save(changes)) {
        ui::critical(QStringLiteral("评审结果已被其他用户修改，本次修改未保存！"), QStringLiteral("提示"));
        LoadPanelCandidates();
        return;
    }
    ui::message(QStringLiteral("修改成功！"), QStringLiteral("保存"));
    // What was saved is now what the rows were read with.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        m_candidates[it.key() - 1].result = it.value();
    // Cleared only after the loop above has used the entries. Later edits are then compared with
    // the codes just saved.
    m_pending.clear();
}

void Frm_ZCPS_EditPsResult::mnuSetQuery_Click()
{
    const QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected()) {
        ui::information(QStringLiteral("请选择评审主题"), QStringLiteral("提示"));
        return;
    }
    Frm_ZCPS_EditPsResult_Query query(m_session, m_kind, this);
    ui::runDialog(query);
    // Leaving the query dialog without confirming keeps the earlier criteria, the search flag and
    // the loaded rows.
    if (!query.IsOk)
        return;
    criteria.subjects = query.strZY;
    criteria.name = query.strName;
    criteria.honourTitle = m_kind.isTitle() ? QString() : query.strCH();
    // Has to be set before the reload, which passes the criteria on only while this flag is true.
    searching = true;
    LoadPanelCandidates();
}

void Frm_ZCPS_EditPsResult::mnuShowAll_Click()
{
    searching = false;
    LoadPanelCandidates();
}

QWidget* createResultEditor(Session& session, const panel::EvaluationKind& kind, QWidget* parent)
{
    return new Frm_ZCPS_EditPsResult(session, kind, parent);
}

} // namespace zcps::meeting
