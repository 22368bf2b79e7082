#pragma once

#include "lists/SortOrderStore.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace zcps {
class Session;
}

namespace zcps::lists {

// The merit sort order dialog ("设置人员排序"): the stored orders, the active one selected; a save
// makes the selected one active and reloads the session's merit order clause.
class Frm_ZCPY_SetOrder : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_ZCPY_SetOrder(Session& session, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QTreeWidget* Lvw = nullptr; // items keyed "K" followed by IDNum, highest IDNum on top
    QPushButton* SupBtnSave = nullptr;
    QPushButton* SupBtnReturn = nullptr;

    void LoadSortOrderList();
    void SupBtnSave_Click();

    // The item data role holding the key.
    static constexpr int KeyRole = 0x0100; // Qt::UserRole

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    SortOrderStore m_store;
    bool m_loaded = false;
};

} // namespace zcps::lists
