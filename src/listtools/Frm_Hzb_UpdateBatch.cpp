/*
 * Fills the dialog from the database when it is first shown, then writes one chosen value into one
 * field for a whole range of persons. Control runs downwards: choosing a set reloads the field
 * list, choosing a field empties the value box and adapts it, and the update button checks, asks
 * and writes. UpdateValue is shared by the picker, the key filter and the update, and holds the
 * code behind the text that Text1 shows. The public p... fields must be assigned before the first
 * show, because the lists are loaded from them only once.
 */
#include "listtools/Frm_Hzb_UpdateBatch.h"

#include "app/Session.h"
#include "listtools/LockedBoxKeys.h"
#include "startup/Frm_CodeView.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zcps::listtools {
namespace {

// Title of the message boxes that SupBtnUpdate_Click opens; the confirmation question has its own
// title.
const QString kTitle = QStringLiteral("提示");

} // namespace

// Builds and connects the widgets without touching the database; the lists stay empty until
// showEvent, so a caller can still assign the public fields after construction.
Frm_Hzb_UpdateBatch::Frm_Hzb_UpdateBatch(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_Hzb_UpdateBatch"));
    setWindowTitle(QStringLiteral("批量修改"));
    resize(460, 300);

    Label1 = new QLabel(QStringLiteral("当前范围： "), this);
    CmbBound = new QComboBox(this);
    Label2 = new QLabel(QStringLiteral("选择指标集："), this);
    CmbCollect = new QComboBox(this);
    CmbCollect->setObjectName(QStringLiteral("CmbCollect"));

    Frame1 = new QGroupBox(QStringLiteral("设置指标值"), this);
    CmbItem = new QComboBox(Frame1);
    CmbItem->setObjectName(QStringLiteral("CmbItem"));
    Label3 = new QLabel(QStringLiteral("等  于"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The filter sees double clicks and keys before the line edit does, which is how a read-only
    // box can still open the picker and react to Backspace.
    Text1->installEventFilter(this);
    auto* valueRow = new QHBoxLayout(Frame1);
    valueRow->addWidget(CmbItem, 1);
    valueRow->addWidget(Label3);
    valueRow->addWidget(Text1, 1);

    Frame2 = new QGroupBox(QStringLiteral("修改行"), this);
    OptCurRecord = new QRadioButton(QStringLiteral("当前记录"), Frame2);
    OptAllRecord = new QRadioButton(QStringLiteral("全部记录"), Frame2);
    auto* rows = new QHBoxLayout(Frame2);
    rows->addWidget(OptCurRecord);
    rows->addWidget(OptAllRecord);
    rows->addStretch();

    SupBtnUpdate = new QPushButton(QStringLiteral("修改"), this);
    SupBtnUpdate->setObjectName(QStringLiteral("SupBtnUpdate"));
    SupBtnCancel = new QPushButton(QStringLiteral("取消"), this);
    SupBtnCancel->setObjectName(QStringLiteral("SupBtnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CmbBound, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(CmbCollect, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SupBtnUpdate);
    buttons->addWidget(SupBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addStretch();
    layout->addLayout(buttons);

    // activated fires only when the user picks an entry, not on setCurrentIndex, so code that
    // changes a selection has to call the matching handler itself.
    connect(CmbCollect, &QComboBox::activated, this, [this] { ui::guarded([this] { CmbCollect_Click(); }); });
    connect(CmbItem, &QComboBox::activated, this, [this] { CmbItem_Click(); });
    connect(SupBtnUpdate, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { SupBtnUpdate_Click(); }); });
    connect(SupBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The flag is set before loading, so showing the dialog again keeps the user's choices, and a load
// that failed is not repeated.
void Frm_Hzb_UpdateBatch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        ui::guarded([this] { Form_Load(); });
    }
}

void Frm_Hzb_UpdateBatch::Form_Load()
{
    CmbBound->clear();
    CmbBound->addItems(
        {QStringLiteral("当前范围【%1】单位").arg(pDepName), QStringLiteral("【查询结果】范围")});
    // A pBound of 2 selects the query-result entry; every other value selects the unit entry.
    CmbBound->setCurrentIndex(pBound == 2 ? 1 : 0);
    // m_sets and the entries of CmbCollect share their index, so they must be filled in the same
    // order.
    m_sets = BatchUpdater::offeredSets(m_session.MainConnection, pTypeID);
    CmbCollect->clear();
    for (const BatchSet& set : m_sets)
        CmbCollect->addItem(set.Description);
    if (!m_sets.empty())
        CmbCollect->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated. With no sets it still runs,
    // and ends in PrepareValueBox disabling the update button.
    CmbCollect_Click();
}

// Refills FieldColumns and CmbItem side by side, so that an index in the combo box is also the
// index of its field; chosenField relies on this.
void Frm_Hzb_UpdateBatch::CmbCollect_Click()
{
    CmbItem->clear();
    FieldColumns.clear();
    const int index = CmbCollect->currentIndex();
    if (index >= 0 && index < int(m_sets.size())) {
        FieldColumns = BatchUpdater::offeredFields(m_session.MainConnection, m_sets[size_t(index)]);
        for (const ClsViewColumn& field : FieldColumns)
            CmbItem->addItem(field.Description);
        if (!FieldColumns.isEmpty())
            CmbItem->setCurrentIndex(0);
    }
    // The old text and code belong to the previous field and must go before the box is adapted to
    // the new one.
    Text1->clear();
    UpdateValue.clear();
    PrepareValueBox();
}

void Frm_Hzb_UpdateBatch::CmbItem_Click()
{
    Text1->clear();
    UpdateValue.clear();
    PrepareValueBox();
}

// The pointer leads into FieldColumns and holds only until CmbCollect_Click refills that list. It
// is null when no field is selected.
const ClsViewColumn* Frm_Hzb_UpdateBatch::chosenField() const
{
    const int index = CmbItem->currentIndex();
    return index >= 0 && index < FieldColumns.size() ? &FieldColumns[index] : nullptr;
}

void Frm_Hzb_UpdateBatch::PrepareValueBox()
{
    const ClsViewColumn* field = chosenField();
    // Without a set or a field there is nothing to change.
    SupBtnUpdate->setEnabled(field != nullptr);
    Text1->setEnabled(field != nullptr);
    if (!field)
        return;
    // A field with a CodeID takes its value from the picker only. The box is made read-only and
    // green, so typed text cannot drift away from the code in UpdateValue.
    const bool coded = !field->CodeID.isEmpty();
    Text1->setReadOnly(coded);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base,
                     coded ? QColor(128, 255, 128) : QApplication::palette().color(QPalette::Base));
    Text1->setPalette(palette);
    // The type decides before the code does: DATETIME6 gets 7, enough for a month such as 1992-01,
    // TEXT gets 500, another coded field 30. Otherwise Fieldlen counts, so a plain field of length
    // 20 accepts 20 characters, and a length of 0 falls back to the line edit's own default.
    int length = field->Fieldlen > 0 ? field->Fieldlen : QLineEdit().maxLength();
    if (field->FieldType == QStringLiteral("DATETIME6"))
        length = 7;
    else if (field->FieldType == QStringLiteral("TEXT"))
        length = 500;
    else if (coded)
        length = 30;
    Text1->setMaxLength(length);
    // A unit can only be changed for all records, so the current-record option is disabled and the
    // other one checked. This is redone for each field, which also resets the user's earlier
    // choice of rows.
    const bool unit = field->CodeID == QStringLiteral("UN");
    OptCurRecord->setEnabled(!unit);
    OptAllRecord->setEnabled(true);
    (unit ? OptAllRecord : OptCurRecord)->setChecked(true);
}

// Returning true swallows an event. A double click is swallowed for plain fields too, where
// Text1_DblClick does nothing; keys are intercepted only while the box is read-only.
bool Frm_Hzb_UpdateBatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ui::guarded([this] { Text1_DblClick(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && Text1->isReadOnly()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (passesLockedBox(key))
                return false;
            // A read-only line edit ignores Backspace, so this is the way to empty a coded value.
            // Text and code are cleared together.
            if (key->key() == Qt::Key_Backspace) {
                Text1->clear();
                UpdateValue.clear();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Hzb_UpdateBatch::Text1_DblClick()
{
    const ClsViewColumn* field = chosenField();
    if (!field || field->CodeID.isEmpty())
        return;
    const bool unit = field->CodeID == QStringLiteral("UN");
    // Only the unit picker is given a table name; other code sets are looked up by their CodeID
    // alone.
    const startup::Frm_CodeView::Choice choice =
        startup::Frm_CodeView::pick(m_session, field->CodeID, unit ? UnitTableName : QString(), {}, this);
    if (choice.ok) {
        UpdateValue = choice.code;
        Text1->setText(choice.description);
        Text1->selectAll();
    } else if (!unit) {
        UpdateValue.clear();
    }
    // A cancelled unit pick keeps the unit picked before: a person is never left without one.
}

// Runs its checks in order of field, range, value and the user's consent; leaving at any of them
// writes nothing.
void Frm_Hzb_UpdateBatch::SupBtnUpdate_Click()
{
    const ClsViewColumn* field = chosenField();
    if (!field)
        return;
    // Built anew on each press, so it works with the public fields as they are at that moment.
    BatchUpdater updater(m_session.MainConnection, pBound, pTypeID, pDepCode, pQuerySql);
    if (!updater.hasRange()) {
        ui::message(QStringLiteral("缺少查询条件！"), kTitle, ui::Icon::Warning);
        return;
    }
    const bool unit = field->CodeID == QStringLiteral("UN");
    BatchValue checked = BatchUpdater::checkValue(*field, Text1->text(), UpdateValue);
    // The unit rule is applied only if checkValue had no objection, so its own message takes
    // precedence. An empty unit is refused here, although other fields may be set to null.
    if (checked.refusal.isEmpty() && unit && checked.value.isEmpty())
        checked.refusal = QStringLiteral("请设置单位信息！");
    if (!checked.refusal.isEmpty()) {
        ui::message(checked.refusal, kTitle, ui::Icon::Warning);
        return;
    }
    // The checked value replaces the entered one, so the write below uses what was checked and
    // updateValue() reports it.
    UpdateValue = checked.value;
    const QString shown = UpdateValue.isEmpty() ? QStringLiteral("Null(空值)") : Text1->text();
    if (!ui::askYesNo(QStringLiteral("您要将【%1】指标设置为【%2】吗？").arg(CmbItem->currentText(), shown),
                      QStringLiteral("询问")))
        return;
    try {
        // The set index is in range here: chosenField returned a field, and FieldColumns is filled
        // only for a valid set.
        updater.update(m_sets[size_t(CmbCollect->currentIndex())], *field, UpdateValue,
                       OptCurRecord->isChecked());
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorNumberAndText(error.code, error.text), kTitle, ui::Icon::Critical);
        return;
    }
    ui::message(QStringLiteral("数据修改完毕！"), kTitle, ui::Icon::Information);
}

} // namespace zcps::listtools
