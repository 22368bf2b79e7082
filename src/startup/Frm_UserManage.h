#pragma once

#include "startup/AccountStore.h"

#include <memory>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zcps {
class Session;
}

namespace zcps::startup {

// Changes the user name and password of the personal database's one account row.
class Frm_UserManage : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_UserManage(Session& session, QWidget* parent = nullptr);

    QLineEdit* txtUser = nullptr;
    QLineEdit* txtSpwd = nullptr;
    QLineEdit* txtNpwd = nullptr;
    QPushButton* SuperBtn1 = nullptr; // 确定
    QPushButton* SuperBtn2 = nullptr; // 取消

    void SuperBtn1_Click();

private:
    std::unique_ptr<AccountStore> m_account;
};

} // namespace zcps::startup
