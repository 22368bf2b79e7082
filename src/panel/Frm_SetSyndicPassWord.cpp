/*
 * Shows one login row per judge of the panel clicked in the upper list and writes the rows back as
 * that panel's accounts. A click sizes the grid by the member count and fills in the stored
 * accounts; Enter in either input box then overwrites a whole column. The save reads the grid
 * cells and not the boxes, so changes made by hand are included, and the rows must pass a check
 * before they reach the store. A grid without rows makes the fill and save handlers do nothing.
 */
#include "panel/Frm_SetSyndicPassWord.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "panel/CodeListDecoder.h"
#include "panel/PanelListView.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::panel {

const QString Frm_SetSyndicPassWord::Caption = QStringLiteral("设置评委登录信息");

Frm_SetSyndicPassWord::Frm_SetSyndicPassWord(Session& session, const EvaluationKind& kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_panels(session.MainConnection, kind),
      m_store(session.MainConnection, kind)
{
    setObjectName(kind.windowName(QStringLiteral("SetSyndicPassWord")));
    setWindowTitle(Caption);

    Frame1 = new QGroupBox(QStringLiteral("当前评审议题"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // These two headings fix the order of the texts LoadSenateList passes for each row: year, then
    // decoded codes.
    Lvw = makePanelList(Frame1, "Lvw", {QStringLiteral("评审年度"), kind.codeHeading});
    auto* listBox = new QVBoxLayout(Frame1);
    listBox->addWidget(Lvw);

    FpSp = new grid::SpreadGrid(this);
    FpSp->setObjectName(QStringLiteral("FpSp"));
    FpSp->setMaxCols(2);
    FpSp->setColumnHeading(1, QStringLiteral("用户名称"));
    FpSp->setColumnHeading(2, QStringLiteral("口 令"));
    FpSp->setColumnWidth(1, 16);
    FpSp->setColumnWidth(2, 16);
    FpSp->setMaxRows(0);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    labInfo = new QLabel(QStringLiteral("当前共有     位评审"), Frame2);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    Label1 = new QLabel(QStringLiteral("用户名："), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtName = new QLineEdit(Frame2);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(10);
    Label2 = new QLabel(QStringLiteral("输入完后，请按回车键"), Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("口　令："), Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtPwd = new QLineEdit(Frame2);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setMaxLength(10);
    Label4 = new QLabel(QStringLiteral("请输入数字信息，按回车键"), Frame2);
    Label4->setObjectName(QStringLiteral("Label4"));
    for (QLabel* hint : {Label2, Label4})
        hint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    Save = new QPushButton(QStringLiteral("保存"), Frame2);
    Save->setObjectName(QStringLiteral("Save"));
    Return = new QPushButton(QStringLiteral("返回"), Frame2);
    Return->setObjectName(QStringLiteral("Return"));
    // Enter is the fill command in both input boxes. As auto-default buttons, Save or Return would
    // be clicked by the same key press.
    for (QPushButton* button : {Save, Return})
        button->setAutoDefault(false);
    // Stays disabled until Lvw_Click finds a panel that has at least one judge.
    Save->setEnabled(false);

    auto* inputs = new QGridLayout(Frame2);
    inputs->addWidget(labInfo, 0, 0, 1, 2);
    inputs->addWidget(Label1, 1, 0);
    inputs->addWidget(txtName, 1, 1);
    inputs->addWidget(Label2, 2, 1);
    inputs->addWidget(Label3, 3, 0);
    inputs->addWidget(txtPwd, 3, 1);
    inputs->addWidget(Label4, 4, 1);
    inputs->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Save);
    buttons->addWidget(Return);
    inputs->addLayout(buttons, 6, 0, 1, 2);

    auto* lower = new QHBoxLayout;
    lower->addWidget(FpSp, 1);
    lower->addWidget(Frame2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(lower, 1);
    resize(640, 560);

    connect(Lvw, &QTreeWidget::itemClicked, this, [this] { ui::guarded([this] { Lvw_Click(); }); });
    connect(txtName, &QLineEdit::returnPressed, this, [this] { ui::guarded([this] { txtName_Enter(); }); });
    connect(txtPwd, &QLineEdit::returnPressed, this, [this] { ui::guarded([this] { txtPwd_Enter(); }); });
    connect(Save, &QPushButton::clicked, this, [this] { ui::guarded([this] { Save_Click(); }); });
    connect(Return, &QPushButton::clicked, this, &QDialog::reject);
}

Frm_SetSyndicPassWord::~Frm_SetSyndicPassWord() = default;

void Frm_SetSyndicPassWord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_SetSyndicPassWord::Form_Load()
{
    if (m_loaded)
        return;
    // Showing the dialog again must not rebuild the list, which would lose the selected panel.
    m_loaded = true;
    LoadSenateList();
}

void Frm_SetSyndicPassWord::LoadSenateList()
{
    // Needed only while the rows are built, so it is a local and is gone once the list is filled.
    const CodeListDecoder codes(m_session.MainConnection, m_kind.codeSet);
    Lvw->clear();
    for (const Panel& panel : m_panels.panels(m_kind.panelListOrder))
        addPanelItem(Lvw, panel.id, {panel.year, codes.text(panel.codes)});
}

void Frm_SetSyndicPassWord::Lvw_Click()
{
    const std::optional<int> panel = selectedPanel(Lvw);
    if (!panel)
        return;
    // The number of rows comes from the panel's judges, not from its stored accounts, so a judge
    // without an account still gets a row to fill in.
    const int members = m_panels.memberCount(*panel);
    labInfo->setText(QStringLiteral("当前共有  %1  位评审").arg(members));
    // A panel without judges gets no accounts: the grid must not keep another panel's rows.
    intJudgeCount = members;
    // Hidden while the rows are rebuilt so that the half-built grid is not painted. SetupLoginGrid
    // reads intJudgeCount, which therefore has to be set before this.
    FpSp->hide();
    SetupLoginGrid();
    FpSp->show();
    Save->setEnabled(members > 0);
    if (members > 0)
        LoadSyndicLogins(*panel);
}

void Frm_SetSyndicPassWord::SetupLoginGrid()
{
    // Dropping to zero rows first clears the previous panel's names and passwords; the rows added
    // below start blank.
    FpSp->setMaxRows(0);
    FpSp->setGridColor(QColor(0, 0, 0));
    FpSp->setEnterAction(grid::SpreadGrid::EnterAction::None);
    FpSp->setFont(QFont(QStringLiteral("宋体"), 10));
    FpSp->setColumnWidth(0, 5);
    FpSp->setMaxRows(intJudgeCount);
    FpSp->setRowHeight(-1, 15);
    FpSp->setRowHeight(0, 15);
}

void Frm_SetSyndicPassWord::LoadSyndicLogins(int panel)
{
    // With 5 judges and 3 accounts, rows 1 to 3 are filled and rows 4 and 5 stay blank. With 3
    // judges and 5 accounts, the loop stops at row 3. Row 1 takes the account at index 0.
    const QList<JudgeAccount> accounts = m_store.accounts(panel);
    // With more accounts than judges the first ones stand in the grid.
    for (int row = 1; row <= std::min<qsizetype>(accounts.size(), intJudgeCount); ++row)
        FpSp->setRowTexts(row, {accounts.at(row - 1).username, accounts.at(row - 1).password});
}

void Frm_SetSyndicPassWord::txtName_Enter()
{
    // Every row receives the same user name exactly as typed, replacing names edited by hand.
    // Afterwards the rows can differ only in their passwords.
    for (int row = 1; row <= FpSp->maxRows(); ++row)
        FpSp->setText(1, row, txtName->text());
}

void Frm_SetSyndicPassWord::txtPwd_Enter()
{
    if (FpSp->maxRows() < 1)
        return;
    // The cleaned start goes back into the box, so the user sees the value the series was really
    // built from.
    const QString start = JudgeAccountStore::cleanStart(txtPwd->text());
    txtPwd->setText(start);
    // One password is requested per row, and row n takes entry n - 1. When no series can be made,
    // the password column keeps its contents, though the box already shows the cleaned start.
    const std::optional<QStringList> passwords = JudgeAccountStore::passwordSeries(start, FpSp->maxRows());
    if (!passwords)
        return;
    for (int row = 1; row <= FpSp->maxRows(); ++row)
        FpSp->setText(2, row, passwords->at(row - 1));
}

void Frm_SetSyndicPassWord::Save_Click()
{
    const std::optional<int> panel = selectedPanel(Lvw);
    if (!panel || FpSp->maxRows() < 1 || !Save->isEnabled())
        return;
    // Cell editing is ended before the loop below reads the texts; keep this order, so that a cell
    // still being typed in is not read too early.
    FpSp->setEditMode(false);
    QList<JudgeAccount> accounts;
    for (int row = 1; row <= FpSp->maxRows(); ++row)
        accounts.append({FpSp->text(1, row), FpSp->text(2, row)});
    // Checked before the voting question, so nobody is asked to confirm rows that cannot be saved.
    // The problem names its cell, which becomes active for correction.
    if (const std::optional<JudgeAccountStore::Problem> problem = JudgeAccountStore::check(accounts)) {
        ui::message(problem->message);
        FpSp->setFocus();
        FpSp->setActiveCell(problem->column, problem->row);
        return;
    }
    // No is the default: Enter alone must not log out every judge of a running meeting.
    if (m_store.isVoting(*panel) &&
        !ui::askYesNo(
            QStringLiteral("该评审会正在评审中，保存后所有评委的登录和提交标记将被清除，确认要保存吗？"),
            Caption, ui::Icon::Question, ui::Button::No))
        return;
    try {
        // A failed save shows the error and leaves the grid as it is, so the user can try again
        // without retyping.
        m_store.save(*panel, accounts);
    } catch (...) {
        ui::message(errorText(std::current_exception()));
        return;
    }
    // The dialog stays open after a save, so accounts for another panel can be set next.
    ui::message(QStringLiteral("保存完毕！"), Caption, ui::Icon::Information);
}

} // namespace zcps::panel
