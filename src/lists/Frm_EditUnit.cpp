/*
 * Shows a form for one unit's code, name and contact data and hands the entries to its owner
 * through UnitEditResults. The caller sets CurrentState, the code fields and, for an edit, the old
 * values; Form_Load then copies them into the boxes. OK on an edit confirms at once, while OK on a
 * new unit writes the entries and leaves the decision to the owner by signal.
 */
#include "lists/Frm_EditUnit.h"

#include "lists/UnitCodeKeyFilter.h"
#include "lists/UnitCodeRules.h"
#include "ui/FormDialog.h"
#include "ui/Ui.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::lists {

namespace {

constexpr int kTextLength = 50;

QLabel* makeLabel(QWidget* parent, const QString& text, const char* objectName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

Frm_EditUnit::Frm_EditUnit(UnitEditResults& owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_owner(owner)
{
    setObjectName(QStringLiteral("Frm_EditUnit"));
    setWindowTitle(QStringLiteral("新建单位"));

    Label1 = makeLabel(this, QStringLiteral("单位代码："), "Label1");
    Label2 = makeLabel(this, QStringLiteral("单位名称："), "Label2");
    Label3 = makeLabel(this, QStringLiteral("联系人："), "Label3");
    Label4 = makeLabel(this, QStringLiteral("联系人电话："), "Label4");
    Label5 = makeLabel(this, QStringLiteral("联系人手机："), "Label5");
    // Each box selects its text on focus and passes Enter on as Tab.
    Text1 = ui::makeEntryBox(this, "Text1");
    Text2 = ui::makeEntryBox(this, "Text2");
    Text3 = ui::makeEntryBox(this, "Text3");
    Text4 = ui::makeEntryBox(this, "Text4");
    Text5 = ui::makeEntryBox(this, "Text5");
    // The code box gets its length from the key filter, so it is left out of the loop below.
    UnitCodeKeyFilter::install(Text1, TypedCodeLength);
    for (QLineEdit* box : {Text2, Text3, Text4, Text5})
        box->setMaxLength(kTextLength);
    SuperBtn1 = ui::makeCommandButton(this, QStringLiteral("确定"), "SuperBtn1");
    SuperBtn2 = ui::makeCommandButton(this, QStringLiteral("取消"), "SuperBtn2");

    auto* form = new QFormLayout;
    form->addRow(Label1, Text1);
    form->addRow(Label2, Text2);
    form->addRow(Label3, Text3);
    form->addRow(Label4, Text4);
    form->addRow(Label5, Text5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SuperBtn1);
    buttons->addWidget(SuperBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, SuperBtn1);
    setTabOrder(SuperBtn1, SuperBtn2);
    resize(380, sizeHint().height());

    connect(SuperBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { SuperBtn1_Click(); }); });
    connect(SuperBtn2, &QPushButton::clicked, this, [this] { ui::guarded([this] { SuperBtn2_Click(); }); });
}

void Frm_EditUnit::setCodeVal(const QString& value)
{
    // Uses CodeBc as it stands now; setting CodeBc afterwards does not change the stored code.
    m_codeVal = UnitCodeRules::zeroFill(value, CodeBc);
}

void Frm_EditUnit::Form_Load()
{
    // The owner calls this before the dialog is shown and showEvent calls it again. Without the
    // flag a later show would overwrite what the user has typed.
    if (m_loaded)
        return;
    m_loaded = true;
    const bool editing = CurrentState == QStringLiteral("EDIT");
    // The code identifies the row being edited, so it is shown but locked, and the focus starts in
    // the name box instead.
    Text1->setReadOnly(editing);
    Text1->setText(m_codeVal);
    Text2->setText(editing ? Description : QString());
    Text3->setText(editing ? LinkMan : QString());
    Text4->setText(editing ? LinkTel : QString());
    Text5->setText(editing ? LinkCombinedSet : QString());
    (editing ? Text2 : Text1)->setFocus();
}

void Frm_EditUnit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void Frm_EditUnit::writeOwner(bool withCode)
{
    if (withCode) {
        const QString entry = Text1->text().trimmed();
        // For "ADDXJ" the owner gets the whole code: ParentKey "01" and entry "02" give "0102".
        // For "ADDTJ" it gets "02" and adds the parent's code itself.
        m_owner.DwCode = CurrentState == QStringLiteral("ADDXJ") ? ParentKey + entry : entry;
    }
    m_owner.DwDes = Text2->text().trimmed();
    m_owner.LinkMan = Text3->text().trimmed();
    m_owner.LinkTel = Text4->text().trimmed();
    m_owner.LinkCombinedSet = Text5->text().trimmed();
}

void Frm_EditUnit::SuperBtn1_Click()
{
    // The code cannot change in an edit, so it is not written back and no duplicate check is
    // needed.
    if (CurrentState == QStringLiteral("EDIT")) {
        writeOwner(false);
        m_owner.blnOk = true;
        accept();
        return;
    }
    if (CurrentState != QStringLiteral("ADDTJ") && CurrentState != QStringLiteral("ADDXJ"))
        return;
    // An entry that breaks the length rules stops here, before anything is written to the owner.
    if (const auto error = UnitCodeRules::entryError(CurrentState, CodeBc, CodeLen, Text1->text())) {
        ui::message(*error, QStringLiteral("代码长度不符"), ui::Icon::Critical);
        Text1->setFocus();
        return;
    }
    // Has to come before the signal, because the owner's check reads DwCode while the signal is
    // being handled.
    writeOwner(true);
    // The owner's duplicate check closes the dialog and confirms, or keeps it open.
    Q_EMIT ValidateDepartmentCode();
}

void Frm_EditUnit::SuperBtn2_Click()
{
    // The owner goes by blnOk and not by the dialog's result code, so it is cleared here as well.
    m_owner.blnOk = false;
    reject();
}

} // namespace zcps::lists
