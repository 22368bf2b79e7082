/*
 * Changes the account's user name and password once the old password has been entered. The
 * constructor creates an AccountStore on the session's main connection and shows its user name;
 * SuperBtn1_Click checks the entries against that same store and writes the new values through it.
 * The dialog is accepted only after the change has gone through.
 */
#include "startup/Frm_UserManage.h"

#include "app/Session.h"
#include "ui/FormDialog.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QLineEdit>
#include <QPushButton>

namespace zcps::startup {

Frm_UserManage::Frm_UserManage(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_UserManage"));
    setWindowTitle(QStringLiteral("用户管理"));

    txtUser = ui::makeEntryBox(this, "txtUser");
    txtSpwd = ui::makeEntryBox(this, "txtSpwd");
    txtNpwd = ui::makeEntryBox(this, "txtNpwd");
    for (QLineEdit* box : {txtUser, txtSpwd, txtNpwd})
        ui::setTypingLimit(box, 10);
    txtSpwd->setEchoMode(QLineEdit::Password);
    txtNpwd->setEchoMode(QLineEdit::Password);
    SuperBtn1 = ui::makeCommandButton(this, QStringLiteral("确定"), "SuperBtn1");
    SuperBtn2 = ui::makeCommandButton(this, QStringLiteral("取消"), "SuperBtn2");
    ui::layOutForm(this, nullptr,
                   {{QStringLiteral("用户名："), txtUser},
                    {QStringLiteral("原口令："), txtSpwd},
                    {QStringLiteral("新口令："), txtNpwd}},
                   {SuperBtn1, SuperBtn2});
    setFixedSize(sizeHint());

    connect(SuperBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { SuperBtn1_Click(); }); });
    connect(SuperBtn2, &QPushButton::clicked, this, &QDialog::reject);

    m_account = std::make_unique<AccountStore>(session.MainConnection, /*forChange=*/true);
    ui::showWhole(txtUser, m_account->userId());
}

void Frm_UserManage::SuperBtn1_Click()
{
    if (txtUser->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("用户名不能为空，请输入用户名！"), QStringLiteral("系统提示"),
                    ui::Icon::Critical);
        return;
    }
    // A stored Null password is the empty password, as at the login.
    if (!m_account->exists() || txtSpwd->text().trimmed() != m_account->password().trimmed()) {
        // A missing account row ends here too, with the same message. Blanks around either
        // password don't count, so "abc " matches a stored "abc".
        ui::message(QStringLiteral("原口令输入不正确！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    // The new name and password are passed on as typed, without trimming. If this call throws,
    // accept() is skipped and the dialog stays open.
    m_account->change(txtUser->text(), txtNpwd->text());
    accept();
}

} // namespace zcps::startup
