#include "startup/Frm_UserManage.h"

#include "app/Session.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::startup {

Frm_UserManage::Frm_UserManage(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_UserManage"));
    setWindowTitle(QStringLiteral("用户管理"));

    auto makeBox = [this](const char* name, bool secret) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(10);
        if (secret)
            box->setEchoMode(QLineEdit::Password);
        ui::installSelectAllOnFocus(box);
        ui::installEnterAsTab(box);
        return box;
    };
    txtUser = makeBox("txtUser", false);
    txtSpwd = makeBox("txtSpwd", true);
    txtNpwd = makeBox("txtNpwd", true);
    SuperBtn1 = new QPushButton(QStringLiteral("确定"), this);
    SuperBtn1->setObjectName(QStringLiteral("SuperBtn1"));
    SuperBtn2 = new QPushButton(QStringLiteral("取消"), this);
    SuperBtn2->setObjectName(QStringLiteral("SuperBtn2"));
    SuperBtn1->setAutoDefault(false);
    SuperBtn2->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), txtUser);
    form->addRow(QStringLiteral("原口令："), txtSpwd);
    form->addRow(QStringLiteral("新口令："), txtNpwd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SuperBtn1);
    buttons->addWidget(SuperBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(SuperBtn1, &QPushButton::clicked, this, [this] {
        try {
            SuperBtn1_Click();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
    connect(SuperBtn2, &QPushButton::clicked, this, &QDialog::reject);

    m_account.open(session.MainConnection, QStringLiteral("Select * from SysUserID where operationid=?"),
                   db::Recordset::Lock::Optimistic, {QStringLiteral("1")});
    if (!m_account.eof())
        txtUser->setText(m_account.text(QStringLiteral("userid")));
}

void Frm_UserManage::SuperBtn1_Click()
{
    if (txtUser->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("用户名不能为空，请输入用户名！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    // A stored Null password is the empty password, as at the login.
    const QString stored = m_account.eof() ? QString() : m_account.text(QStringLiteral("password"));
    if (m_account.eof() || txtSpwd->text().trimmed() != stored.trimmed()) {
        ui::message(QStringLiteral("原口令输入不正确！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    m_account.setValue(QStringLiteral("userid"), txtUser->text().trimmed().toUpper());
    m_account.setValue(QStringLiteral("password"), txtNpwd->text().trimmed());
    m_account.update();
    m_account.close();
    accept();
}

} // namespace zcps::startup
