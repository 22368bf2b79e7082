/*
 * Builds the code item dialog and carries text between its public members and its boxes. The
 * opener sets the members before the dialog is shown; the first show copies them into the boxes,
 * and Save sends the trimmed text out through VerifyCode. Nothing is stored here, and Save itself
 * leaves the dialog open, so closing it after a successful save is up to the receiver of the
 * signal.
 */
#include "startup/Frm_ZCPS_CodeManage_Edit1.h"

#include "startup/DigitKeyFilter.h"
#include "ui/FormDialog.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zcps::startup {

Frm_ZCPS_CodeManage_Edit1::Frm_ZCPS_CodeManage_Edit1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_ZCPS_CodeManage_Edit1"));
    setWindowTitle(QStringLiteral("代码项"));

    lblTitle = ui::makeHeading(this, {}, "lblTitle");
    txtCodeID = ui::makeEntryBox(this, "txtCodeID");
    txtCode = ui::makeEntryBox(this, "txtCode");
    txtCodeDes = ui::makeEntryBox(this, "txtCodeDes");
    txtUpCode = ui::makeEntryBox(this, "txtUpCode");
    txtCodeSpell = ui::makeEntryBox(this, "txtCodeSpell");
    txtCodeID->setReadOnly(true);
    txtUpCode->setReadOnly(true);
    ui::setTypingLimit(txtCodeDes, 30);
    DigitKeyFilter::install(txtCode);
    Save = ui::makeCommandButton(this, QStringLiteral("保存"), "Save");
    Return = ui::makeCommandButton(this, QStringLiteral("返回"), "Return");
    ui::layOutForm(this, lblTitle,
                   {{QStringLiteral("代码类："), txtCodeID},
                    {QStringLiteral("代码值："), txtCode},
                    {QStringLiteral("代码描述："), txtCodeDes},
                    {QStringLiteral("上层代码："), txtUpCode},
                    {QStringLiteral("代码简拼："), txtCodeSpell}},
                   {Save, Return});
    resize(360, sizeHint().height());

    connect(Save, &QPushButton::clicked, this, [this] { ui::guarded([this] { Save_Click(); }); });
    connect(Return, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_ZCPS_CodeManage_Edit1::Form_Load()
{
    // Later shows stop here, so a dialog that was hidden and shown again keeps what was typed.
    if (m_loaded)
        return;
    m_loaded = true;
    // Any state but 2 counts as adding, the default 0 included.
    const bool adding = UWorkState != 2;
    lblTitle->setText(adding ? QStringLiteral("新建代码项") : QStringLiteral("修改代码项"));
    txtCodeID->setText(UCodeID);
    // The limit holds for typing; a longer proposal (the next number after "9") is still shown whole.
    txtCode->setMaxLength(UCodeLen > 0 ? std::max<int>(UCodeLen, UCode.size()) : 32767);
    // setText cuts its text to the current limit, so the limit has to be set first. With UCodeLen
    // 1 and a proposed "10" the limit becomes 2 and both digits appear.
    txtCode->setText(UCode);
    ui::showWhole(txtCodeDes, adding ? QStringLiteral("【新建指标项】") : UCodeDes);
    txtUpCode->setText(UpCodeDes);
    txtCodeSpell->setText(adding ? QString() : UCodeSpell);
    // In a change the code box is disabled, so VerifyCode hands back the full code that came in
    // through UCode.
    txtCode->setEnabled(adding);
    txtUpCode->setEnabled(adding);
}

void Frm_ZCPS_CodeManage_Edit1::Save_Click()
{
    Q_EMIT VerifyCode(UCodeID, UpCodeDes, txtCode->text().trimmed(), txtCodeDes->text().trimmed(),
                      txtCodeSpell->text().trimmed());
}

void Frm_ZCPS_CodeManage_Edit1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

} // namespace zcps::startup
