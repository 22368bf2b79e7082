/*
 * Builds a confirmation dialog in its constructor: one visible group of check boxes, two further
 * groups that stay hidden, and a confirm and a leave button. For each group makeFrame has to run
 * before addBox, because addBox puts the box into the layout that makeFrame installed. The confirm
 * button ends in Command1_Click, which asks once more and closes the dialog with accept or reject
 * without reading a box.
 */
#include "exchange/Frm_DataInit.h"

#include "ui/Ui.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zcps::exchange {
namespace {

const QString kFrameTitle = QStringLiteral("请选择初始化的数据");

// The frame must come from makeFrame: a bare group box has no layout, and frame->layout() would be
// null. The frame is also the parent, so it deletes the box.
QCheckBox* addBox(QGroupBox* frame, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(QLatin1String(name));
    frame->layout()->addWidget(box);
    return box;
}

QGroupBox* makeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QGroupBox(kFrameTitle, parent);
    frame->setObjectName(QLatin1String(name));
    new QVBoxLayout(frame);
    return frame;
}

} // namespace

Frm_DataInit::Frm_DataInit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_DataInit"));
    setWindowTitle(QStringLiteral("数据初始化"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    Picture1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Picture1->setMinimumWidth(96);

    Frame1 = makeFrame(this, "Frame1");
    CheckDepartment = addBox(Frame1, "CheckDepartment", QStringLiteral("单位信息"));
    CheckZc = addBox(Frame1, "CheckZc", QStringLiteral("职称参评人员"));
    CheckPy = addBox(Frame1, "CheckPy", QStringLiteral("评优参评人员"));
    CheckSyndic = addBox(Frame1, "CheckSyndic", QStringLiteral("评委信息"));
    CheckQuery = addBox(Frame1, "CheckQuery", QStringLiteral("查询方案"));

    Frame2 = makeFrame(this, "Frame2");
    Zcps_Dep = addBox(Frame2, "Zcps_Dep", QStringLiteral("单位信息"));
    Zcps_ZCpers = addBox(Frame2, "Zcps_ZCpers", QStringLiteral("职称参评人员"));
    Zcps_Syndic = addBox(Frame2, "Zcps_Syndic", QStringLiteral("评委信息"));
    Zcps_Query = addBox(Frame2, "Zcps_Query", QStringLiteral("查询方案"));
    Frame3 = makeFrame(this, "Frame3");
    Pyjl_Dep = addBox(Frame3, "Pyjl_Dep", QStringLiteral("单位信息"));
    Pyjl_PYpers = addBox(Frame3, "Pyjl_PYpers", QStringLiteral("评优参评人员"));
    Pyjl_Syndic = addBox(Frame3, "Pyjl_Syndic", QStringLiteral("评委信息"));
    Pyjl_Query = addBox(Frame3, "Pyjl_Query", QStringLiteral("查询方案"));
    // Neither frame is in a layout. A child that is not explicitly hidden appears together with
    // its parent, so without these calls both would be drawn over the visible controls.
    Frame2->hide();
    Frame3->hide();

    Command1 = new QPushButton(QStringLiteral("初始化"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a dialog are auto-default unless told otherwise, so without this the Enter
    // key could press the button.
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("退出"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { ui::guarded([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });

    auto* right = new QVBoxLayout;
    right->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(right, 1);
    resize(360, sizeHint().height());
}

Frm_DataInit::~Frm_DataInit() = default;

// A "no" ends the dialog as Rejected and a "yes" as Accepted, so Accepted tells the caller that
// the user confirmed, not that data changed.
void Frm_DataInit::Command1_Click()
{
    if (!ui::askYesNo(QStringLiteral("初始化将删除您所选择的信息，无法恢复，是否继续？"))) {
        reject();
        return;
    }
    // No kind of data has an initialisation of its own: say what happened rather than claim one.
    ui::message(QStringLiteral("未删除任何数据。"), QStringLiteral("数据初始化"), ui::Icon::Information);
    accept();
}

} // namespace zcps::exchange
