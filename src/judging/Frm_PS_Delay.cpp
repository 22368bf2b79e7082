/*
 * Lets the user change the auto-save interval. The constructor shows the current value;
 * Command1_Click sends the text through checkInterval and either shows the returned message and
 * stays open, or stores the number in intUdelay and accepts. As intUdelay starts with the incoming
 * value and changes only on success, a caller can read it after any kind of closing.
 */
#include "judging/Frm_PS_Delay.h"

#include "judging/AutoSaveCountdown.h"
#include "ui/Ui.h"

#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zcps::judging {

Frm_PS_Delay::Check Frm_PS_Delay::checkInterval(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString typed = text.trimmed();
    if (!number.match(typed).hasMatch())
        return {std::nullopt, QStringLiteral("请正确输入信息，只能输入整数数字！"),
                QStringLiteral("系统提示")};
    // A long row of digits is simply too large; the double keeps its magnitude.
    const double whole = std::trunc(typed.toDouble());
    // The order of the checks decides which message a text gets: "40000.5" is reported as too
    // large, "0.5" truncates to 0 and is reported as below the minimum, and only a text within
    // range, such as "5.0", reaches the refusal of the decimal point.
    if (whole > AutoSaveCountdown::kMaxMinutes)
        return {std::nullopt, QStringLiteral("数据超出有效范围，请重新输入！"), QStringLiteral("提示")};
    if (whole < 1)
        return {std::nullopt, QStringLiteral("最小值设置为1分钟!"), QStringLiteral("提示")};
    if (typed.contains(QLatin1Char('.')))
        return {std::nullopt, QStringLiteral("请正确输入信息！"), QStringLiteral("系统提示")};
    // whole lies between 1 and kMaxMinutes here, so the cast loses nothing; "+5" gives 5.
    return {static_cast<int>(whole), {}, {}};
}

Frm_PS_Delay::Frm_PS_Delay(int interval, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      intUdelay(interval)
{
    setObjectName(QStringLiteral("Frm_PS_Delay"));
    setWindowTitle(QStringLiteral("定时保存时间设置"));

    Label1 = new QLabel(QStringLiteral("定时保存时间"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(QString::number(interval), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    Label2 = new QLabel(QStringLiteral("分钟"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = new QPushButton(QStringLiteral("设 定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Text1, 1);
    row->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(300, sizeHint().height());

    connect(Command1, &QPushButton::clicked, this, [this] { ui::guarded([this] { Command1_Click(); }); });
}

void Frm_PS_Delay::Command1_Click()
{
    const Check check = checkInterval(Text1->text());
    if (!check.minutes) {
        ui::message(check.message, check.title, ui::Icon::Information);
        return;
    }
    intUdelay = *check.minutes;
    accept();
}

} // namespace zcps::judging
