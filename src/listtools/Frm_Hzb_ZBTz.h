#pragma once

#include "listtools/ColumnChoiceStore.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace zcps {
class Session;
}

namespace zcps::listtools {

// The column chooser ("指标调整"): which basic fields of a person type the person lists show, and
// in which order. "确定" saves every listed field at once and closes; on an error it stays open.
class Frm_Hzb_ZBTz : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Hzb_ZBTz(Session& session, QWidget* parent = nullptr);

    QString UTypeid;

    void Form_Load();
    void Lvw_DblClick();
    void UpBtn_Click();
    void DownBtn_Click();
    void SupBtn1_Click();

    // The rows as they stand, in list order.
    [[nodiscard]] std::vector<ColumnChoice> choices() const;

    QLabel* Label1 = nullptr;
    QTreeWidget* Lvw = nullptr;
    QGroupBox* Frame1 = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
    QPushButton* SupBtn1 = nullptr;
    QPushButton* SupBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SwapListItems(int a, int b);

    Session& m_session;
    bool m_loaded = false;
};

} // namespace zcps::listtools
