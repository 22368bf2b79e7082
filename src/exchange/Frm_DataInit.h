#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zcps::exchange {

// "数据初始化": the user ticks the kinds of data to initialise and confirms. No kind of data has a
// defined initialisation, so the dialog deletes nothing and touches no transaction; after the
// confirmation it says so.
class Frm_DataInit : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_DataInit(QWidget* parent = nullptr);
    ~Frm_DataInit() override;

    QLabel* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr; // "请选择初始化的数据"
    QCheckBox* CheckDepartment = nullptr;
    QCheckBox* CheckZc = nullptr;
    QCheckBox* CheckPy = nullptr;
    QCheckBox* CheckSyndic = nullptr;
    QCheckBox* CheckQuery = nullptr;
    // The title and the merit side's boxes, kept out of sight.
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Zcps_Dep = nullptr;
    QCheckBox* Zcps_ZCpers = nullptr;
    QCheckBox* Zcps_Syndic = nullptr;
    QCheckBox* Zcps_Query = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Pyjl_Dep = nullptr;
    QCheckBox* Pyjl_PYpers = nullptr;
    QCheckBox* Pyjl_Syndic = nullptr;
    QCheckBox* Pyjl_Query = nullptr;
    QPushButton* Command1 = nullptr; // "初始化"
    QPushButton* Command2 = nullptr; // "退出"

    void Command1_Click();
};

} // namespace zcps::exchange
