/*
 * Shows the judge's login window and turns what was typed into a judging form. The constructor
 * builds the controls and fills them from the login file; showEvent repeats that filling on later
 * showings. DoJudgeLogin, reached from the toolbar and from the Text3 box, passes the values to
 * JudgeLogin::run and opens the form with the session it returns. The database name has no box of
 * its own and travels in m_dbName.
 */
#include "judging/Frm_PS_Login.h"

#include "judging/JudgeLogin.h"
#include "judging/JudgingFormOpener.h"
#include "startup/LoginControls.h"
#include "startup/LoginFile.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::judging {

Frm_PS_Login::Frm_PS_Login(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_PS_Login"));
    setWindowTitle(QStringLiteral("登录"));

    Toolbar1 = startup::makeLoginToolbar(
        this, [this] { DoJudgeLogin(); }, [this] { close(); });
    Text1 = startup::makeLoginBox(this, "Text1");
    Text2 = startup::makeLoginBox(this, "Text2");
    Text3 = startup::makeLoginBox(this, "Text3", [this] { DoJudgeLogin(); });

    auto* form = new QFormLayout;
    // The captions are narrow literals with Chinese text, hence fromUtf8; the object names are
    // plain ASCII.
    const auto addRow = [&](const char* label, const char* text, QLineEdit* box) {
        auto* caption = new QLabel(QString::fromUtf8(text), this);
        caption->setObjectName(QLatin1String(label));
        caption->setBuddy(box);
        form->addRow(caption, box);
    };
    addRow("Label3", "服务器", Text1);
    addRow("Label1", "用户名", Text2);
    addRow("Label2", "口  令", Text3);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Option1 = new QRadioButton(QStringLiteral("职称评审"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("评优评审"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* group = new QButtonGroup(this); // one of the two is always chosen
    group->addButton(Option1);
    group->addButton(Option2);
    Option2->setChecked(true);
    auto* options = new QHBoxLayout(Frame1);
    options->addWidget(Option1);
    options->addWidget(Option2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(form);
    layout->addWidget(Frame1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Option1);
    setTabOrder(Option1, Option2);

    // Must follow the layout code, as sizeHint is computed from it. The height 0 leaves the
    // layout's own height in force and only the width gets a minimum of 320.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    ui::makeTopmost(this);
    ui::centreWhenShown(this);
    ReadLoginFile();
}

void Frm_PS_Login::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; what the judge has typed must survive those.
    if (event->spontaneous())
        return;
    // A main window keeps this window between uses: each showing starts afresh, as a newly
    // opened login, so no password typed earlier waits in the box.
    if (m_shown) {
        Text3->clear();
        Option2->setChecked(true);
        ReadLoginFile();
    }
    m_shown = true;
}

void Frm_PS_Login::ReadLoginFile()
{
    // Without a record all three values get fixed defaults, so m_dbName is filled on either path.
    if (const auto record = startup::LoginFile::readReporting()) {
        Text1->setText(record->dataSource);
        Text2->setText(record->userName);
        m_dbName = record->dbName;
    } else {
        Text1->setText(QStringLiteral("(Local)"));
        Text2->setText(QStringLiteral("Sa"));
        m_dbName = QStringLiteral("Norvex");
    }
}

void Frm_PS_Login::DoJudgeLogin()
{
    ui::guarded([this] {
        // Read once, so the side that is checked is also the side whose form opens.
        const panel::Evaluation evaluation =
            Option1->isChecked() ? panel::Evaluation::Title : panel::Evaluation::Merit;
        const JudgeLoginOutcome outcome =
            JudgeLogin::run({Text1->text(), Text2->text(), Text3->text(), m_dbName, evaluation});
        // A Reported outcome gets no message here, since its failure was already shown; it leaves
        // through the admitted() test below.
        if (outcome.kind == JudgeLoginOutcome::Kind::Refused)
            ui::message(outcome.message, outcome.title, outcome.icon);
        if (!outcome.admitted())
            return;
        // The form opens before this window goes, so a program whose only window was the login
        // never sees itself without a window.
        openJudgingForm(outcome.session, evaluation, outcome.senateId, outcome.workState);
        close();
    });
}

} // namespace zcps::judging
