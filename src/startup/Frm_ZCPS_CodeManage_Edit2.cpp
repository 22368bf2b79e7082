/*
 * Edits the description and length of one code set and writes them itself, through a
 * CodeTableStore on the session's main connection. The first show fills the boxes from the public
 * members; Save checks the length, writes, announces the new description and closes with Accepted.
 * A refused length leaves the dialog open for another try, whereas a database error closes it with
 * Rejected and without the announcement.
 */
#include "startup/Frm_ZCPS_CodeManage_Edit2.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "startup/CodeTableStore.h"
#include "startup/DigitKeyFilter.h"
#include "ui/FormDialog.h"
#include "ui/Ui.h"

#include <limits>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zcps::startup {

namespace {

// The leading digits of text as a number (0 when there are none); a number too large for an int
// counts as the largest int, which every check treats as too long.
int leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // Reading stops at the first character that is no ASCII digit: "12a" gives 12 and "a12" gives
    // 0.
    while (end < trimmed.size() && trimmed.at(end) >= QLatin1Char('0') && trimmed.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == 0)
        return 0;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    // Both tests are needed. "99999999999" converts well but exceeds an int, while a run of 30
    // digits already fails the conversion; each gives 2147483647.
    return ok && value <= std::numeric_limits<int>::max() ? static_cast<int>(value)
                                                          : std::numeric_limits<int>::max();
}

bool allDigits(const QString& text)
{
    // The loop finds nothing wrong in an empty text, so without this test it would pass as a
    // number.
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

    lblTitle = ui::makeHeading(this, QStringLiteral("修改代码类"), "lblTitle");
    txtCodeID = ui::makeEntryBox(this, "txtCodeID");
    txtCodeDes = ui::makeEntryBox(this, "txtCodeDes");
    txtLen = ui::makeEntryBox(this, "txtLen");
    txtCodeID->setReadOnly(true);
    DigitKeyFilter::install(txtLen);
    Save = ui::makeCommandButton(this, QStringLiteral("保存"), "Save");
    Return = ui::makeCommandButton(this, QStringLiteral("返回"), "Return");
    ui::layOutForm(this, lblTitle,
                   {{QStringLiteral("代码类："), txtCodeID},
                    {QStringLiteral("代码类描述："), txtCodeDes},
                    {QStringLiteral("代码长度："), txtLen}},
                   {Save, Return});
    resize(360, sizeHint().height());

    connect(Save, &QPushButton::clicked, this, [this] { ui::guarded([this] { Save_Click(); }); });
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
    // An equal length passes, so the description can be changed alone: from 4, an entry of 4 is
    // accepted and 3 is refused. An empty old length counts as 0.
    if (leadingNumber(ULen) > length) {
        ui::message(QStringLiteral("代码长度只可增加！"), {}, ui::Icon::Information);
        return;
    }
    if (length > kMaxLength) {
        ui::message(QStringLiteral("代码长度不能超过20位！"), {}, ui::Icon::Critical);
        return;
    }
    const QString description = txtCodeDes->text().trimmed();
    // Only database errors are handled here. Any other exception leaves Save_Click and, when the
    // button started it, ends up in the ui::guarded call of the constructor.
    try {
        CodeTableStore(m_session.MainConnection).updateSet(UCodeID, length, description);
    } catch (const db::DbError& e) {
        ui::message(QStringLiteral("保存错误！\n") + ui::errorNumberAndText(e.code(), e.text()), {},
                    ui::Icon::Critical);
        reject();
        return;
    }
    // The signal goes out before accept, so a directly connected receiver runs while the dialog is
    // still open.
    Q_EMIT EditSucceedEvent(UCodeID, description);
    accept();
}

void Frm_ZCPS_CodeManage_Edit2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

} // namespace zcps::startup
