#pragma once

#include <QDialog>

class QGroupBox;
class QListWidget;

namespace zcps::listtools {

class Frm_ZCPS_TJMain;

// The table chooser of the statistics window: the three statistics tables; a double-click on one
// writes it into the statistics window and closes. A new chooser serves each use.
class Frm_ZCPS_TJSelectTable : public QDialog
{
    Q_OBJECT
public:
    struct Table
    {
        QString key; // "K1": the table number behind the "K"
        QString description;
    };
    [[nodiscard]] static const QList<Table>& tables();

    explicit Frm_ZCPS_TJSelectTable(Frm_ZCPS_TJMain& target, QWidget* parent = nullptr);

    // A double-click on the list: with a selected item, hands it to the statistics window and closes.
    void Lvw_DblClick();

    QGroupBox* Frame1 = nullptr;
    QListWidget* Lvw = nullptr;

private:
    void FillTableList();

    Frm_ZCPS_TJMain& m_target;
};

} // namespace zcps::listtools
