#pragma once

#include "db/BoundQuery.h"
#include "listtools/BatchUpdater.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zcps {
class Session;
}

namespace zcps::listtools {

// The batch update ("批量修改"): one field of one set set to one value for the persons of a unit or
// of the opening list's query result. Stays open after each change; "取消" closes it.
class Frm_Hzb_UpdateBatch : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Hzb_UpdateBatch(Session& session, QWidget* parent = nullptr);

    int pBound = 1;
    db::BoundQuery pQuerySql;
    QString pDepName;
    QString pDepCode;
    QString pTypeID;
    // The opening list's unit table, which the unit picker shows.
    QString UnitTableName;

    void Form_Load();
    void CmbCollect_Click();
    void CmbItem_Click();
    void Text1_DblClick();
    void SupBtnUpdate_Click();

    [[nodiscard]] const QString& updateValue() const { return UpdateValue; }

    QLabel* Label1 = nullptr;
    QComboBox* CmbBound = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CmbCollect = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* CmbItem = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* OptCurRecord = nullptr;
    QRadioButton* OptAllRecord = nullptr;
    QPushButton* SupBtnUpdate = nullptr;
    QPushButton* SupBtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareValueBox();
    [[nodiscard]] const ClsViewColumn* chosenField() const;

    Session& m_session;
    std::vector<BatchSet> m_sets;
    QList<ClsViewColumn> FieldColumns;
    QString UpdateValue;
    bool m_loaded = false;
};

} // namespace zcps::listtools
