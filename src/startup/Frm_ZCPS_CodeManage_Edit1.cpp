#include "startup/Frm_ZCPS_CodeManage_Edit1.h"

#include "startup/DigitKeyFilter.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::startup {

Frm_ZCPS_CodeManage_Edit1::Frm_ZCPS_CodeManage_Edit1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_ZCPS_CodeManage_Edit1"));
    setWindowTitle(QStringLiteral("代码项"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);

    auto makeBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        ui::installSelectAllOnFocus(box);
        ui::installEnterAsTab(box);
        return box;
    };
    txtCodeID = makeBox("txtCodeID");
    txtCode = makeBox("txtCode");
    txtCodeDes = makeBox("txtCodeDes");
    txtUpCode = makeBox("txtUpCode");
    txtCodeSpell = makeBox("txtCodeSpell");
    txtCodeID->setReadOnly(true);
    txtUpCode->setReadOnly(true);
    txtCodeDes->setMaxLength(30);
    DigitKeyFilter::install(txtCode);

    Save = new QPushButton(QStringLiteral("保存"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Return = new QPushButton(QStringLiteral("返回"), this);
    Return->setObjectName(QStringLiteral("Return"));
    Save->setAutoDefault(false);
    Return->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("代码类："), txtCodeID);
    form->addRow(QStringLiteral("代码值："), txtCode);
    form->addRow(QStringLiteral("代码描述："), txtCodeDes);
    form->addRow(QStringLiteral("上层代码："), txtUpCode);
    form->addRow(QStringLiteral("代码简拼："), txtCodeSpell);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Return);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(360, sizeHint().height());

    connect(Save, &QPushButton::clicked, this, [this] {
        try {
            Save_Click();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
    connect(Return, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_ZCPS_CodeManage_Edit1::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const bool adding = UWorkState != 2;
    lblTitle->setText(adding ? QStringLiteral("新建代码项") : QStringLiteral("修改代码项"));
    txtCodeID->setText(UCodeID);
    // The limit holds for typing; a longer proposal (the next number after "9") is still shown whole.
    txtCode->setMaxLength(UCodeLen > 0 ? std::max<int>(UCodeLen, UCode.size()) : 32767);
    txtCode->setText(UCode);
    txtCodeDes->setText(adding ? QStringLiteral("【新建指标项】") : UCodeDes);
    txtUpCode->setText(UpCodeDes);
    txtCodeSpell->setText(adding ? QString() : UCodeSpell);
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
