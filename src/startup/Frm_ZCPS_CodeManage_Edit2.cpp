#include "startup/Frm_ZCPS_CodeManage_Edit2.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "startup/CodeTableStore.h"
#include "startup/DigitKeyFilter.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <limits>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::startup {

namespace {

// The leading digits of text as a number (0 when there are none); a number too large for an int
// counts as the largest int, which every check treats as too long.
int leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed.at(end) >= QLatin1Char('0') && trimmed.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == 0)
        return 0;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    return ok && value <= std::numeric_limits<int>::max() ? static_cast<int>(value)
                                                          : std::numeric_limits<int>::max();
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

Frm_ZCPS_CodeManage_Edit2::Frm_ZCPS_CodeManage_Edit2(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_session(session)
{
    setObjectName(QStringLiteral("Frm_ZCPS_CodeManage_Edit2"));
    setWindowTitle(QStringLiteral("代码类"));

    lblTitle = new QLabel(QStringLiteral("修改代码类"), this);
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
    txtCodeDes = makeBox("txtCodeDes");
    txtLen = makeBox("txtLen");
    txtCodeID->setReadOnly(true);
    DigitKeyFilter::install(txtLen);

    Save = new QPushButton(QStringLiteral("保存"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Return = new QPushButton(QStringLiteral("返回"), this);
    Return->setObjectName(QStringLiteral("Return"));
    Save->setAutoDefault(false);
    Return->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("代码类："), txtCodeID);
    form->addRow(QStringLiteral("代码类描述："), txtCodeDes);
    form->addRow(QStringLiteral("代码长度："), txtLen);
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

void Frm_ZCPS_CodeManage_Edit2::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    txtCodeID->setText(UCodeID);
    txtCodeDes->setText(UCodeDes);
    txtLen->setText(ULen);
}

void Frm_ZCPS_CodeManage_Edit2::Save_Click()
{
    const QString lengthText = txtLen->text().trimmed();
    // A pasted or emptied box would otherwise be read as 0 and written as it stands.
    if (!allDigits(lengthText)) {
        ui::message(QStringLiteral("代码长度必须是整数！"), {}, ui::Icon::Information);
        txtLen->setFocus();
        return;
    }
    const int length = leadingNumber(lengthText);
    if (leadingNumber(ULen) > length) {
        ui::message(QStringLiteral("代码长度只可增加！"), {}, ui::Icon::Information);
        return;
    }
    if (length > kMaxLength) {
        ui::message(QStringLiteral("代码长度不能超过20位！"), {}, ui::Icon::Critical);
        return;
    }
    const QString description = txtCodeDes->text().trimmed();
    try {
        CodeTableStore(m_session.MainConnection).updateSet(UCodeID, length, description);
    } catch (const db::DbError& e) {
        ui::message(QStringLiteral("保存错误！\n") + ui::errorNumberAndText(e.code(), e.text()), {},
                    ui::Icon::Critical);
        reject();
        return;
    }
    Q_EMIT EditSucceedEvent(UCodeID, description);
    accept();
}

void Frm_ZCPS_CodeManage_Edit2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

} // namespace zcps::startup
