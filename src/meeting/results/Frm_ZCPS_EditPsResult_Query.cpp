/*
 * Collects the search criteria for the result editor: subject, qualification or honour title, and
 * name. The two code boxes are filled through their pickers, while the name is typed freely. Both
 * buttons copy the boxes' tags into members and close the dialog. IsOk tells the caller which
 * button was used, and the caller reads the other members only after a confirmed close.
 */
#include "meeting/results/Frm_ZCPS_EditPsResult_Query.h"

#include "startup/CodePickerBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::meeting {

Frm_ZCPS_EditPsResult_Query::Frm_ZCPS_EditPsResult_Query(Session& session, const panel::EvaluationKind& kind,
                                                         QWidget* parent)
    : QDialog(parent)
{
    const bool title = kind.isTitle();
    setObjectName(kind.windowName(QStringLiteral("EditPsResult_Query")));
    setWindowTitle(QStringLiteral("查询设置"));
    const QColor locked(0, 192, 192);
    txtZY = new startup::CodePickerBox(session, QStringLiteral("AC"), this);
    txtZY->setObjectName(QStringLiteral("txtZY"));
    txtZY->setBackColor(locked);
    txtZY->setReadOnly(true); // codes come from the picker only: the search uses exactly what is shown
    // One box serves both kinds: kind.codeSet decides which codes it offers, and its object name
    // and row label follow the kind.
    Text2 = new startup::CodePickerBox(session, kind.codeSet, this);
    Text2->setObjectName(title ? QStringLiteral("Text2") : QStringLiteral("TxtCH"));
    Text2->setAppendsWithPlus(false);
    Text2->setBackColor(locked);
    Text2->setReadOnly(true);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // Sizes at 15 twips a pixel: boxes 2115 twips wide, buttons 975 x 345, the client area
    // 3960 x 2760 (merit 3930 x 2730); a font that needs more room gets it from the layout.
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtZY), static_cast<QLineEdit*>(Text2), txtName})
        box->setFixedWidth(141);
    SuperBtn1 = new QPushButton(QStringLiteral("确定"), this);
    SuperBtn1->setObjectName(QStringLiteral("SuperBtn1"));
    SuperBtn2 = new QPushButton(QStringLiteral("退出"), this);
    SuperBtn2->setObjectName(QStringLiteral("SuperBtn2"));
    for (QPushButton* b : {SuperBtn1, SuperBtn2}) {
        // Without this, Return in the name field could press a button and close the dialog.
        b->setAutoDefault(false);
        b->setFixedSize(65, 23);
    }

    auto* form = new QFormLayout;
    form->setVerticalSpacing(14); // the three rows spread over the form, the buttons at its foot
    form->addRow(QStringLiteral("现从事专业:"), txtZY);
    form->addRow(title ? QStringLiteral("拟申报资格") : QStringLiteral("拟申报称号"), Text2);
    form->addRow(QStringLiteral("姓名:"), txtName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SuperBtn1);
    buttons->addStretch();
    buttons->addWidget(SuperBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The title size follows from 3960 / 15 = 264 and 2760 / 15 = 184, the merit size from 3930 /
    // 15 = 262 and 2730 / 15 = 182.
    resize(title ? QSize(264, 184) : QSize(262, 182));

    connect(SuperBtn1, &QPushButton::clicked, this, &Frm_ZCPS_EditPsResult_Query::SuperBtn1_Click);
    connect(SuperBtn2, &QPushButton::clicked, this, &Frm_ZCPS_EditPsResult_Query::SuperBtn2_Click);
}

void Frm_ZCPS_EditPsResult_Query::SuperBtn1_Click()
{
    IsOk = true;
    // The search works with the tag of each code box, not with its visible text.
    strZY = txtZY->tag();
    strZG = Text2->tag();
    // Taken as typed, without trimming, so blanks around the name stay part of the criterion.
    strName = txtName->text();
    accept();
}

void Frm_ZCPS_EditPsResult_Query::SuperBtn2_Click()
{
    // The editor stops at a false IsOk, so the tags copied below do not reach its criteria.
    IsOk = false;
    strZY = txtZY->tag();
    strZG = Text2->tag();
    reject();
}

} // namespace zcps::meeting
