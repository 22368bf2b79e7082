/*
 * Lets the user choose which stored merit sort order is in force. The first showing fills the list
 * from the sort order store and selects the active entry. A save takes the IDNum back out of the
 * selected item's key, activates it in the store and reloads the session's clause from the
 * database. The key links the two steps, so its form must stay the same where it is built,
 * compared and parsed.
 */
#include "lists/Frm_ZCPY_SetOrder.h"

#include "app/Session.h"
#include "lists/MeritOrderClause.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace zcps::lists {

Frm_ZCPY_SetOrder::Frm_ZCPY_SetOrder(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_store(session.MainConnection)
{
    setObjectName(QStringLiteral("Frm_ZCPY_SetOrder"));
    setWindowTitle(QStringLiteral("设置人员排序"));

    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    Lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lvw->setHeaderLabels({QStringLiteral("排序名称")});
    Lvw->header()->setStretchLastSection(true);
    const ui::SettingsDialogParts parts = ui::layOutSettingsDialog(this, "Frame1", Lvw);
    Frame1 = parts.frame;
    SupBtnSave = parts.save;
    SupBtnReturn = parts.giveUp;
    resize(420, 300);

    connect(SupBtnSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtnSave_Click(); }); });
}

void Frm_ZCPY_SetOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { LoadSortOrderList(); });
}

void Frm_ZCPY_SetOrder::LoadSortOrderList()
{
    if (m_loaded)
        return;
    // Set before the store is read, so a later show event neither rebuilds the list nor loses the
    // user's selection. A load that throws is not repeated either.
    m_loaded = true;
    Lvw->clear();
    // Each order goes on top of those before it: the highest IDNum heads the list.
    for (const SortOrder& order : m_store.orders()) {
        auto* item = new QTreeWidgetItem(QStringList{order.Cont});
        item->setData(0, KeyRole, QString(QStringLiteral("K") + QString::number(order.IDNum)));
        Lvw->insertTopLevelItem(0, item);
    }
    const std::optional<int> active = m_store.activeId();
    // With no active order no row is selected here, and a save without a choice ends in the
    // prompt.
    if (!active)
        return;
    const QString key = QStringLiteral("K") + QString::number(*active);
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Lvw->topLevelItem(i);
        if (item->data(0, KeyRole).toString() == key) {
            Lvw->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

void Frm_ZCPY_SetOrder::SupBtnSave_Click()
{
    const QList<QTreeWidgetItem*> selected = Lvw->selectedItems();
    if (selected.isEmpty()) {
        ui::message(QStringLiteral("请选择当前排序名称！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // Skips the leading "K": the key "K12" gives 12.
    const int idNum = selected.first()->data(0, KeyRole).toString().mid(1).toInt();
    try {
        m_store.activate(idNum);
        // Has to follow the activation, because it reads the clause from the PY_SetOrder row whose
        // state is '1'.
        MeritOrderClause::LoadMeritOrderClause(m_session);
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(QStringLiteral("错误号：") + error.code + QStringLiteral("\r\n错误描述：") + error.text);
        return;
    }
    ui::message(QStringLiteral("设置成功！"), QStringLiteral("提示"), ui::Icon::Information);
    accept();
}

} // namespace zcps::lists
