/*
 * Shows the window that builds the notice of passed candidates, lets the user edit it and saves
 * it. A toolbar click reaches Toolbar1_ButtonClick, which calls GenerateNotice, Save or close.
 * GenerateNotice takes the picked codes to NoticeBuilder::read, turns the lists into text and puts
 * it into Rich; Save writes Rich's document, edits included, as RTF. The same class serves title
 * and merit: the constructor fixes the kind, and only merit gets the two grouping options.
 */
#include "meeting/notices/Frm_Affiche.h"

#include "app/Session.h"
#include "meeting/ballots/ProgressStrip.h"
#include "rtf/RtfWriter.h"
#include "startup/CodePickerBox.h"
#include "ui/Ui.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::meeting {

QString Frm_Affiche::windowName(panel::Evaluation evaluation)
{
    return evaluation == panel::Evaluation::Title ? QStringLiteral("Frm_ZCPS_Affiche")
                                                  : QStringLiteral("Frm_ZCPY_Affiche");
}

// The Qt::Window flag makes this a window of its own even with a parent, which still deletes it.
// Child widgets belong to this widget, so the raw pointers are not deleted here.
Frm_Affiche::Frm_Affiche(Session& session, panel::Evaluation evaluation, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_evaluation(evaluation)
{
    const bool merit = evaluation == panel::Evaluation::Merit;
    setObjectName(windowName(evaluation));
    setWindowTitle(QStringLiteral("生成公示信息"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : {std::pair{QStringLiteral("Save"), QStringLiteral("保  存")},
                                       std::pair{QStringLiteral("shengcheng"), QStringLiteral("生 成")},
                                       std::pair{QStringLiteral("Exit"), QStringLiteral("退  出")}}) {
        QAction* button = Toolbar1->addAction(caption);
        button->setObjectName(QStringLiteral("Toolbar1_") + key);
        // key is captured by copy because the loop's list is gone when the button is clicked.
        connect(button, &QAction::triggered, this,
                [this, key] { ui::guarded([&] { Toolbar1_ButtonClick(key); }); });
    }

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(8, 4, 8, 4);
    if (merit) {
        Frame1 = new QGroupBox(QStringLiteral("生成方式"), this);
        Frame1->setObjectName(QStringLiteral("Frame1"));
        auto* options = new QHBoxLayout(Frame1);
        Option1 = new QRadioButton(QStringLiteral("单位"), Frame1);
        Option1->setObjectName(QStringLiteral("Option1"));
        Option2 = new QRadioButton(QStringLiteral("学科"), Frame1);
        Option2->setObjectName(QStringLiteral("Option2"));
        // Grouping by subject is the default; the two buttons exclude each other because they
        // share the parent Frame1.
        Option2->setChecked(true);
        options->addWidget(Option1);
        options->addWidget(Option2);
        strip->addWidget(Frame1);
    }
    Text1 = new QLabel(merit ? QStringLiteral("申报称号：") : QStringLiteral("资 格："), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    txt_zg = new startup::CodePickerBox(session, merit ? QStringLiteral("AQ") : QStringLiteral("AM"), this);
    txt_zg->setObjectName(QStringLiteral("txt_zg"));
    txt_zg->setAppendsWithPlus(merit);
    txt_zg->setReadOnly(true); // the notice is built from the picked codes, never from typed text
    txt_zg->setMinimumWidth(260);
    strip->addWidget(Text1);
    strip->addWidget(txt_zg, 1);

    Rich = new QTextEdit(this);
    Rich->setObjectName(QStringLiteral("Rich"));
    // Pasted text comes in plain, so foreign fonts and colours do not enter the notice.
    Rich->setAcceptRichText(false);

    PicBar = makeProgressStrip(this, QStringLiteral("正在生成公告......"), Label5, PBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Toolbar1);
    layout->addLayout(strip);
    layout->addWidget(Rich, 1);
    layout->addWidget(PicBar, 0, Qt::AlignCenter);
    resize(820, 600);
}

void Frm_Affiche::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("shengcheng"))
        GenerateNotice();
    else if (key == QLatin1String("Save"))
        Save();
    else if (key == QLatin1String("Exit"))
        close();
}

void Frm_Affiche::GenerateNotice()
{
    const bool merit = m_evaluation == panel::Evaluation::Merit;
    // The text only shows whether something was picked; the codes themselves come from tag().
    if (txt_zg->text().isEmpty()) {
        ui::message(merit ? QStringLiteral("称号没有设置！") : QStringLiteral("资格没有设置！"),
                    windowTitle(), ui::Icon::Warning);
        return;
    }
    // Option1 is null on the title side, so merit has to be tested first.
    const NoticeGrouping grouping = !merit                 ? NoticeGrouping::TitleByUnit
                                    : Option1->isChecked() ? NoticeGrouping::MeritByUnit
                                                           : NoticeGrouping::MeritBySubject;
    const std::optional<NoticeLists> lists =
        NoticeBuilder::read(m_session.MainConnection, grouping, txt_zg->tag());
    // No groups or no units: the notice already in Rich stays. With both but no passed candidate,
    // text stays empty and Rich is cleared below.
    if (!lists)
        return;
    QString text;
    if (!lists->persons.empty()) {
        // One step per group. read returned at least one group, so the maximum is not 0, which Qt
        // would show as a busy bar.
        PBar->setMaximum(int(lists->groups.size()));
        PBar->setValue(0);
        Rich->hide();
        PicBar->show();
        PicBar->repaint();
        // Brings Rich back even when building the text throws.
        const auto restore = qScopeGuard([this] {
            PicBar->hide();
            Rich->show();
        });
        text = NoticeBuilder::text(*lists, grouping, QDate::currentDate().year(), [this](int value) {
            // The event loop does not run during the build, so repaint is needed to show the new
            // value at once.
            PBar->setValue(value);
            PicBar->repaint();
        });
    }
    NoticeBuilder::setNotice(*Rich->document(), text);
    Rich->moveCursor(QTextCursor::Start);
}

void Frm_Affiche::Save()
{
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Save;
    dialog.title = QStringLiteral("保存公示信息");
    dialog.proposedName =
        QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("公示信息");
    dialog.filter = QStringLiteral("文件(*.RTF)|*.RTF");
    const ui::FileChoice path = ui::fileDialog(dialog);
    if (!path || path->isEmpty())
        return;
    if (const auto error = rtf::RtfWriter::write(*Rich->document(), *path)) {
        ui::message(ui::errorNumberAndText(error->code, error->text), QStringLiteral("错误提示"),
                    ui::Icon::Critical);
        return;
    }
    ui::message(QStringLiteral("保存成功！"), QStringLiteral("提示"), ui::Icon::Information);
}

} // namespace zcps::meeting
