/*
 * Asks for an access code and hands it back unchecked. After the dialog closes the caller reads yn
 * first and then pass. Closing the window by its title bar runs neither button handler, so yn
 * keeps its initial false and counts as a cancel.
 */
#include "judging/Frm_PS_RS_Pass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::judging {

Frm_PS_RS_Pass::Frm_PS_RS_Pass(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_PS_RS_Pass"));
    setWindowTitle(QStringLiteral("密码"));

    Label1 = new QLabel(QStringLiteral("密码："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("确 定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(280, sizeHint().height());

    connect(Command1, &QPushButton::clicked, this, &Frm_PS_RS_Pass::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_PS_RS_Pass::Command2_Click);
}

void Frm_PS_RS_Pass::Command1_Click()
{
    // Both results are set before accept(), which ends the dialog and lets the caller go on to
    // read them. The text is taken exactly as typed, blanks included.
    yn = true;
    pass = Text1->text();
    accept();
}

void Frm_PS_RS_Pass::Command2_Click()
{
    // pass is left untouched, so it means something only when yn is true.
    yn = false;
    reject();
}

} // namespace zcps::judging
