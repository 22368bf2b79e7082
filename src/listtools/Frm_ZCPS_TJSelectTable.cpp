/*
 * Offers a fixed list of statistics tables as icons and hands the chosen one to the statistics
 * window. The constructor builds the list box and fills it from the static table list; a
 * double-click then writes the choice into the target window's public fields and accepts the
 * dialog. Closing it any other way leaves those fields as they were.
 */
#include "listtools/Frm_ZCPS_TJSelectTable.h"

#include "listtools/Frm_ZCPS_TJMain.h"

#include <QGroupBox>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zcps::listtools {

const QList<Frm_ZCPS_TJSelectTable::Table>& Frm_ZCPS_TJSelectTable::tables()
{
    static const QList<Table> list = {
        {QStringLiteral("K1"), QStringLiteral("高等学校、中专教师、中级职务评审统计表")},
        {QStringLiteral("K2"), QStringLiteral("中学教师 高、中级职务评审统计表")},
        {QStringLiteral("K3"), QStringLiteral("小学、幼儿园教师 高级职务评审统计表")},
    };
    return list;
}

Frm_ZCPS_TJSelectTable::Frm_ZCPS_TJSelectTable(Frm_ZCPS_TJMain& target, QWidget* parent)
    : QDialog(parent), m_target(target)
{
    setObjectName(QStringLiteral("Frm_ZCPS_TJSelectTable"));
    setWindowTitle(QStringLiteral("选择报表"));
    Frame1 = new QGroupBox(QStringLiteral("请选择统计表格"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Lvw = new QListWidget(Frame1);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setViewMode(QListView::IconMode);
    Lvw->setFlow(QListView::TopToBottom);
    Lvw->setWrapping(false);
    Lvw->setIconSize(QSize(32, 32));
    Lvw->setSpacing(6);
    Lvw->setMovement(QListView::Static);
    Lvw->setWordWrap(true);
    Lvw->setGridSize(QSize(360, 56));
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Lvw);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    resize(420, 260);

    connect(Lvw, &QListWidget::itemDoubleClicked, this, [this] { Lvw_DblClick(); });
    FillTableList();
}

void Frm_ZCPS_TJSelectTable::FillTableList()
{
    // The first table (vocational schools) gets a picture of its own, the two school tables share one.
    const QIcon first = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon other = style()->standardIcon(QStyle::SP_FileDialogListView);
    for (const Table& table : tables()) {
        auto* item =
            new QListWidgetItem(table.key == QLatin1String("K1") ? first : other, table.description, Lvw);
        // The key travels with the item as user data, so the double-click can recover the table
        // without relying on row order or the displayed text.
        item->setData(Qt::UserRole, table.key);
    }
}

void Frm_ZCPS_TJSelectTable::Lvw_DblClick()
{
    const QListWidgetItem* item = Lvw->currentItem();
    // An item can be current without being selected, so both are checked; otherwise the dialog
    // stays open and the target is untouched.
    if (!item || !item->isSelected())
        return;
    // Drops the leading "K", so "K2" reaches the statistics window as "2".
    m_target.TableID = item->data(Qt::UserRole).toString().mid(1);
    m_target.TableDes = item->text();
    m_target.PersType = QStringLiteral("A001");
    accept();
}

} // namespace zcps::listtools
