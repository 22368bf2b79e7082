/*
 * Builds the panel lists and ties each row to its panel number through a text key kept in column 0
 * under PanelKeyRole. addPanelItem writes the key, and selectedPanel and selectPanel read it back,
 * so the visible texts can change freely without affecting which panel a row stands for. Rows
 * added by other means carry no key and are not found.
 */
#include "panel/PanelListView.h"

#include "ui/Ui.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zcps::panel {
namespace {

QString keyOf(int id)
{
    return QStringLiteral("K") + QString::number(id);
}

} // namespace

QTreeWidget* makePanelList(QWidget* parent, const char* objectName, const QStringList& headings)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(objectName));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(headings);
    list->header()->setStretchLastSection(true);
    // Leaves out the last column, which stretches instead: with three headings, the first gets 80,
    // the second 200 and the third the rest. The labels must be set before this, as they create
    // the sections.
    for (int column = 0; column + 1 < headings.size(); ++column)
        list->header()->resizeSection(column, column == 0 ? 80 : 200);
    return list;
}

void addPanelItem(QTreeWidget* list, int id, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    // Panel 7 is stored as "K7". The list takes ownership of the item on the next line.
    item->setData(0, PanelKeyRole, keyOf(id));
    list->addTopLevelItem(item);
}

std::optional<int> selectedPanel(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Dropping the first character turns "K7" into 7. An item without a key gives an empty text,
    // the conversion fails, and the result is nullopt rather than panel 0.
    const int id = selected.first()->data(0, PanelKeyRole).toString().mid(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

bool selectPanel(QTreeWidget* list, int id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, PanelKeyRole).toString() == keyOf(id)) {
            list->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    // No item matched, so the selection is still what it was before the call.
    return false;
}

QString errorText(const std::exception_ptr& error)
{
    const ui::ErrorParts parts = ui::describeError(error);
    return QStringLiteral("错误号：") + parts.code + QStringLiteral("\n错误描述：") + parts.text;
}

} // namespace zcps::panel
