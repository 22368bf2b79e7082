/*
 * Lists the fields of one person type with a shown or hidden mark, lets the user toggle and
 * reorder them, and stores the result. The tree widget itself is the working copy: Form_Load fills
 * it, the click handlers edit its rows in place, and choices() reads it back when SupBtn1_Click
 * saves. Nothing reaches the database before that. UTypeid must be set before the first show,
 * since both loading and saving use it.
 */
#include "listtools/Frm_Hzb_ZBTz.h"

#include "app/Session.h"
#include "ui/Ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::listtools {
namespace {

// These labels are also the state itself: choices() and Lvw_DblClick compare a row's text with
// kShown, so rows must be written with the same constants.
const QString kShown = QStringLiteral("显示");
const QString kHidden = QStringLiteral("隐藏");

} // namespace

Frm_Hzb_ZBTz::Frm_Hzb_ZBTz(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frm_Hzb_ZBTz"));
    setWindowTitle(QStringLiteral("指标调整"));
    resize(380, 420);

    Label1 = new QLabel(QStringLiteral("人员基本信息指标"), this);
    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("状态")});
    Lvw->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Lvw->header()->setStretchLastSection(false);
    Lvw->setColumnWidth(1, 70);
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] { Lvw_DblClick(); });

    Frame1 = new QGroupBox(this);
    UpBtn = new QToolButton(Frame1);
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    DownBtn = new QToolButton(Frame1);
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    auto* arrows = new QVBoxLayout(Frame1);
    arrows->addStretch();
    arrows->addWidget(UpBtn);
    arrows->addWidget(DownBtn);
    arrows->addStretch();
    connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtn_Click(); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { DownBtn_Click(); });

    SupBtn1 = new QPushButton(QStringLiteral("确定"), this);
    SupBtn1->setObjectName(QStringLiteral("SupBtn1"));
    SupBtn2 = new QPushButton(QStringLiteral("取消"), this);
    SupBtn2->setObjectName(QStringLiteral("SupBtn2"));
    connect(SupBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtn1_Click(); }); });
    connect(SupBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Lvw, 1);
    middle->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SupBtn1);
    buttons->addWidget(SupBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

// Loads on the first show only; showing the dialog again keeps edits that were not saved.
void Frm_Hzb_ZBTz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        ui::guarded([this] { Form_Load(); });
    }
}

void Frm_Hzb_ZBTz::Form_Load()
{
    Lvw->clear();
    const QIcon picture = style()->standardIcon(QStyle::SP_FileIcon);
    for (const ColumnChoice& choice : ColumnChoiceStore::load(m_session.MainConnection, UTypeid)) {
        auto* item = new QTreeWidgetItem(Lvw, {choice.Description, choice.shown ? kShown : kHidden});
        item->setIcon(0, picture);
        // The field name is kept out of sight on column 0. It identifies the row when saving, as
        // the visible text is only the description.
        item->setData(0, Qt::UserRole, choice.FieldName);
    }
}

// List order becomes the order of the result. A row counts as shown only if its second column
// equals kShown.
std::vector<ColumnChoice> Frm_Hzb_ZBTz::choices() const
{
    std::vector<ColumnChoice> rows;
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Lvw->topLevelItem(i);
        rows.push_back({item->data(0, Qt::UserRole).toString(), item->text(0), item->text(1) == kShown});
    }
    return rows;
}

void Frm_Hzb_ZBTz::Lvw_DblClick()
{
    QTreeWidgetItem* item = Lvw->currentItem();
    // A tree can have a current item that is not selected, so both are tested before a row is
    // changed.
    if (!item || !item->isSelected())
        return;
    item->setText(1, item->text(1) == kShown ? kHidden : kShown);
}

// Exchanges the contents of two rows while the items stay where they are. Both texts and the field
// name must move together, or a description would be saved under another field's name. The icon is
// the same in each row and needs no swap; further data kept per row would have to be added here.
// Both indexes must exist, which the callers check.
void Frm_Hzb_ZBTz::SwapListItems(int a, int b)
{
    QTreeWidgetItem* first = Lvw->topLevelItem(a);
    QTreeWidgetItem* second = Lvw->topLevelItem(b);
    for (int column = 0; column < 2; ++column) {
        const QString text = first->text(column);
        first->setText(column, second->text(column));
        second->setText(column, text);
    }
    const QVariant key = first->data(0, Qt::UserRole);
    first->setData(0, Qt::UserRole, second->data(0, Qt::UserRole));
    second->setData(0, Qt::UserRole, key);
}

void Frm_Hzb_ZBTz::UpBtn_Click()
{
    QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = Lvw->indexOfTopLevelItem(item);
    // Stops for the top row, and for -1, which indexOfTopLevelItem returns for an item that is not
    // at top level.
    if (row <= 0)
        return;
    SwapListItems(row, row - 1);
    // The selection follows the moved contents, so pressing the button repeatedly carries the same
    // field further up.
    Lvw->setCurrentItem(Lvw->topLevelItem(row - 1));
}

void Frm_Hzb_ZBTz::DownBtn_Click()
{
    QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = Lvw->indexOfTopLevelItem(item);
    // The last row has nothing below it: with 5 rows, row 4 stops here because 4 >= 5 - 1.
    if (row < 0 || row >= Lvw->topLevelItemCount() - 1)
        return;
    SwapListItems(row, row + 1);
    Lvw->setCurrentItem(Lvw->topLevelItem(row + 1));
}

// Hands the whole list to the store in one call. accept() is reached only if that did not throw,
// so an accepted dialog means the choices were saved; after an error the edited rows are still
// there for another try.
void Frm_Hzb_ZBTz::SupBtn1_Click()
{
    try {
        ColumnChoiceStore::save(m_session.MainConnection, UTypeid, choices());
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorNumberAndText(error.code, error.text), QStringLiteral("错误提示"),
                    ui::Icon::Critical);
        return;
    }
    accept();
}

} // namespace zcps::listtools
