/*
 * Collects three choices, the kind of persons, a unit and a target file, and passes them to
 * Cls_Trans_Send, which writes the package. The option decides both the type list and the package
 * kind, so switching it empties the unit and the file and the user picks them again. The type list
 * is stored when the unit is picked and the kind when the file is picked, which keeps all of them
 * in step. While the writer runs, setWorking hides the buttons and m_busy blocks closing.
 */
#include "exchange/Frm_DataSend.h"

#include "app/Session.h"
#include "exchange/ButtonBar.h"
#include "exchange/Cls_Trans_Send.h"
#include "startup/Frm_CodeView.h"
#include "ui/Ui.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::exchange {
namespace {

// Comma-separated type lists for SendPackage: the first goes with Option1, the second with
// Option2.
const QString kTwoTypes = QStringLiteral("A002,A003");
const QString kMeritOnly = QStringLiteral("A002");

// Radio buttons exclude each other only among siblings, so the options have to share one parent.
QRadioButton* makeOption(QWidget* parent, const char* name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

} // namespace

Frm_DataSend::Frm_DataSend(Session& session, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("Frm_DataSend"));
    setWindowTitle(QStringLiteral("数据发送"));

    Frame1 = new QGroupBox(QStringLiteral("人员类别"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = makeOption(Frame1, "Option1", QStringLiteral("评优、评委人员"));
    Option2 = makeOption(Frame1, "Option2", QStringLiteral("评优参评人员"));
    Option3 = makeOption(Frame1, "Option3", QStringLiteral("评委"));
    // No package kind carries judges alone: the option could only end in "请选择单位！".
    Option3->setEnabled(false);
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* option : {Option1, Option2, Option3}) {
        options->addWidget(option);
        // A switch fires toggled twice, once for the option left and once for the one taken.
        // Testing checked clears the selection once per switch.
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ClearSelection();
        });
    }
    options->addStretch();

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    SelDepartment = makeButtonBar(this, "SelDepartment", QStringLiteral("Department"),
                                  QStyle::SP_FileDialogListView, QStringLiteral("选择单位"),
                                  [this](const QString& key) { SelDepartment_ButtonClick(key); });
    auto* unit = new QHBoxLayout;
    unit->addWidget(new QLabel(QStringLiteral("选择单位："), this));
    unit->addWidget(Text1, 1);
    unit->addWidget(SelDepartment);

    Frame2 = new QGroupBox(QStringLiteral("存放位置"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text2 = new QLineEdit(Frame2);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    SelFile =
        makeButtonBar(Frame2, "SelFile", QStringLiteral("Open"), QStyle::SP_DialogSaveButton,
                      QStringLiteral("选择文件"), [this](const QString& key) { SelFile_ButtonClick(key); });
    auto* file = new QHBoxLayout(Frame2);
    file->addWidget(new QLabel(QStringLiteral("选择文件："), Frame2));
    file->addWidget(Text2, 1);
    file->addWidget(SelFile);

    Tranlbl = new QLabel(QStringLiteral("数据正在发送中......."), this);
    Tranlbl->setObjectName(QStringLiteral("Tranlbl"));
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    // The status line and bar keep their room while hidden, so the window does not jump.
    for (QWidget* w : {static_cast<QWidget*>(Tranlbl), static_cast<QWidget*>(PBar)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    SuperBtn1 = new QPushButton(QStringLiteral("发送"), this);
    SuperBtn1->setObjectName(QStringLiteral("SuperBtn1"));
    SuperBtn1->setAutoDefault(false);
    SuperBtn2 = new QPushButton(QStringLiteral("取消"), this);
    SuperBtn2->setObjectName(QStringLiteral("SuperBtn2"));
    SuperBtn2->setAutoDefault(false);
    connect(SuperBtn1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { SendSummaryPackage(); }); });
    connect(SuperBtn2, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SuperBtn1);
    buttons->addWidget(SuperBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(unit);
    layout->addWidget(Frame2);
    layout->addWidget(Tranlbl);
    layout->addWidget(PBar);
    layout->addLayout(buttons);
    // The hidden label and bar still count in sizeHint(), so the height set next already has room
    // for them.
    setWorking(false);
    resize(440, sizeHint().height());

    // Has to run last: checking Option1 fires the toggle, and ClearSelection then writes to Text1
    // and Text2, which must exist by then.
    ui::guarded([this] { Form_Load(); });
}

Frm_DataSend::~Frm_DataSend() = default;

// Option1 needs at least one unit in the main connection. With a count of 0 it is greyed but still
// checked, and the user can move on to Option2. Either branch leaves the selection empty, so the
// method can be called again to reset the dialog.
void Frm_DataSend::Form_Load()
{
    Option1->setEnabled(Cls_Trans_Send::countUnits(m_session.MainConnection) > 0);
    // Selected even when disabled; the toggle does not fire when it already is.
    if (Option1->isChecked())
        ClearSelection();
    else
        Option1->setChecked(true);
}

// m_kind is left alone: it is set again on the way to a new file, and without a file nothing is
// sent.
void Frm_DataSend::ClearSelection()
{
    m_typeList.clear();
    m_unitCode.clear();
    Text1->clear();
    Text2->clear();
}

void Frm_DataSend::SelDepartment_ButtonClick(const QString& key)
{
    if (key != QLatin1String("Department"))
        return;
    // Taken from the option at each click. With neither of the first two options checked the list
    // is empty, and the picker does not open.
    m_typeList = Option1->isChecked() ? kTwoTypes : Option2->isChecked() ? kMeritOnly : QString();
    if (m_typeList.isEmpty())
        return;
    const startup::Frm_CodeView::Choice unit = startup::Frm_CodeView::pick(
        m_session, QStringLiteral("UN"), QStringLiteral("sr_py_department"), {}, this);
    // A picker closed without a choice keeps the unit chosen before.
    if (!unit.ok)
        return;
    Text1->setText(unit.description);
    // Text1 shows the description while the code is kept apart, because SendPackage takes the code
    // and the writer's UDwName takes the shown name.
    m_unitCode = unit.plainCode;
}

void Frm_DataSend::SelFile_ButtonClick(const QString& key)
{
    if (key != QLatin1String("Open"))
        return;
    // Set before the file dialog opens because it is also the proposed file name. Cancelling does
    // no harm to an earlier choice: the option is still the same, so the kind is too.
    if (Option1->isChecked())
        m_kind = QStringLiteral("评优、评委汇总上报数据");
    else if (Option2->isChecked())
        m_kind = QStringLiteral("评优参评人员汇总上报数据");
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Save;
    request.title = QStringLiteral("报送数据");
    request.filter = QStringLiteral("数据文件(*.JYK)|*.jyk");
    request.defaultSuffix = QStringLiteral("JYK");
    request.proposedName = m_kind;
    request.overwritePrompt = true;
    const ui::FileChoice chosen = ui::fileDialog(request);
    // Cancelling keeps the file chosen before.
    if (!chosen || chosen->isEmpty())
        return;
    Text2->setText(*chosen);
}

void Frm_DataSend::SendSummaryPackage()
{
    // A filled Text1 also means a filled type list, since the list is set before the unit and both
    // are cleared together. In the same way a filled Text2 means that m_kind is set.
    if (Text1->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("请选择单位！"), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    if (Text2->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("请设置数据的存放位置！"), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    setWorking(true);
    // Covers an exception out of the writer: without it the buttons would stay hidden and reject()
    // would go on ignoring the user.
    auto restore = qScopeGuard([this] { setWorking(false); });

    Cls_Trans_Send writer(m_session);
    writer.ULbl = Tranlbl;
    writer.UPbar = PBar;
    writer.UPersTypeDes = m_kind;
    writer.UDwName = Text1->text();
    // The callback lets the label and bar repaint during the run. User input is held back, so no
    // click or key press can start something else in the middle of a package.
    const bool sent = writer.SendPackage(m_typeList, m_unitCode, Text2->text(), [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // On the normal path the state is restored by hand, before the message, so the dialog is
    // already usable again behind the error box. The dismissed guard then does not do it a second
    // time. After a success the dialog stays open and shows no message of its own.
    restore.dismiss();
    setWorking(false);
    if (!sent)
        ui::message(QStringLiteral("数据发送中出现错误！"), QStringLiteral("提示"), ui::Icon::Critical);
}

void Frm_DataSend::setWorking(bool working)
{
    m_busy = working;
    Tranlbl->setVisible(working);
    PBar->setVisible(working);
    SuperBtn1->setVisible(!working);
    SuperBtn2->setVisible(!working);
}

// Escape and the window's close box also end here, since QDialog routes both to reject(). Ignoring
// the call while busy keeps the dialog, and the label and bar lent to the writer, in place until
// the run ends.
void Frm_DataSend::reject()
{
    if (!m_busy)
        QDialog::reject();
}

} // namespace zcps::exchange
