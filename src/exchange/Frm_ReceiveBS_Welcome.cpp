/*
 * Builds the first wizard page in code and starts a web-side receive. Choosing a file opens it
 * through the run and reads its exchange marker; "Next" then hands the path, the type index and
 * the status text to the run, which shows the unit page. The run is held through a QPointer that
 * turns null when the run is destroyed, so the handlers, reject() and the destructor test it
 * before use.
 */
#include "exchange/Frm_ReceiveBS_Welcome.h"

#include "db/DbError.h"
#include "exchange/ExchangeMarker.h"
#include "exchange/UnitRelationStore.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::exchange {

namespace {
const QString kTip = QStringLiteral("提示");
} // namespace

Frm_ReceiveBS_Welcome::Frm_ReceiveBS_Welcome(Session& session, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_run(new WebReceiveRun(session))
{
    // Called before build(), so the widget pointers are still null here and attachWelcome() can
    // rely on no more than the address of the page.
    m_run->attachWelcome(this);
    build();
}

// The run passes itself in, so no new run is made and attachWelcome() is not called. The page has
// no parent, so no parent widget deletes it.
Frm_ReceiveBS_Welcome::Frm_ReceiveBS_Welcome(WebReceiveRun& run, const WebReceiveRun::WelcomeState& state)
    : QDialog(nullptr,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_run(&run)
{
    build();
    // The state has to follow build(), which creates these widgets and sets the combo box to entry
    // 0. The texts are only put back; the marker check is not repeated.
    txtPath->setText(state.path);
    cmbType->setCurrentIndex(state.typeIndex);
    lblInfo->setText(state.info);
}

Frm_ReceiveBS_Welcome::~Frm_ReceiveBS_Welcome()
{
    // A page that outlives its run finds a null pointer here and has nobody to tell.
    if (m_run)
        m_run->welcomeDestroyed(this);
}

void Frm_ReceiveBS_Welcome::build()
{
    setObjectName(QStringLiteral("Frm_ReceiveBS_Welcome"));
    setWindowTitle(QStringLiteral("数据接收"));

    auto* intro = new QLabel(
        QStringLiteral(
            "    请选择数据库文件所在的路径以及设置数据转换程序所对应的人员类别，转换的数据格式为ACCESS。"),
        this);
    intro->setWordWrap(true);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true); // only the choose button opens and checks a file
    cmdOpen = new QPushButton(QStringLiteral("..."), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setFixedWidth(32);
    connect(cmdOpen, &QPushButton::clicked, this, [this] { ui::guarded([&] { cmdOpen_Click(); }); });

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // Entry 0 is a prompt and not a type, and "Next" refuses it by its index. Every other entry
    // has to start with its four-character type code, because "Next" cuts the code out of the
    // text.
    cmbType->addItems({QStringLiteral("（请选择人员类别）"), QStringLiteral("A001 职称参评人员"),
                       QStringLiteral("A002 评优参评人员"), QStringLiteral("A003 评委")});
    cmbType->setCurrentIndex(0);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    Tbar = makeKeyedToolbar(this, "Tbar",
                            {{QStringLiteral("Next"), QStringLiteral("下一步")},
                             {QStringLiteral("Cancel"), QStringLiteral("取  消")}},
                            [this](const QString& key) { Tbar_ButtonClick(key); });

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("数据文件路径"), this), 0, 0);
    fields->addWidget(txtPath, 0, 1);
    fields->addWidget(cmdOpen, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("人员类别"), this), 1, 0);
    fields->addWidget(cmbType, 1, 1, 1, 2);
    fields->addWidget(lblInfo, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(intro, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(Tbar, 0, Qt::AlignRight);
    resize(480, 260);
}

// Opens and checks the chosen file. A cancelled or blank choice returns early and leaves the
// former path, status text and open source as they were.
void Frm_ReceiveBS_Welcome::cmdOpen_Click()
{
    if (!m_run)
        return;
    ui::FileDialog request;
    request.title = QStringLiteral("打开");
    request.filter = QStringLiteral("Microsoft Office Acess (*.MDB)|*.MDB");
    const ui::FileChoice chosen = ui::fileDialog(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    const QString path = chosen->trimmed();
    // The path is shown before the file is checked, and both failure branches below clear it
    // again. "Next" relies on this, as its only test for a file is that the box is not empty.
    txtPath->setText(path);
    lblInfo->clear();
    try {
        db::Connection& file = m_run->openSource(path);
        // The null test comes first because the two tests after it dereference the marker. A file
        // of the right type is still refused when its PersType is blank.
        const auto marker = ExchangeMarker::read(file);
        if (!marker || !marker->isOfType(QString::fromLatin1(ExchangeMarker::kBsData)) ||
            marker->PersType.trimmed().isEmpty()) {
            ui::message(QStringLiteral("不是有效的数据文件，不能进行接收！"), kTip, ui::Icon::Critical);
            m_run->closeSource();
            txtPath->clear();
            return;
        }
        lblInfo->setText(QStringLiteral("数据生成日期：") + marker->VDate);
    } catch (const db::DbError& e) {
        ui::message(ui::errorNumberAndText(e.code(), e.text()), kTip, ui::Icon::Critical);
        m_run->closeSource();
        txtPath->clear();
    }
}

void Frm_ReceiveBS_Welcome::Tbar_ButtonClick(const QString& key)
{
    if (!m_run)
        return;
    if (key == QLatin1String("Cancel")) {
        m_run->cancel();
        return;
    }
    if (key != QLatin1String("Next"))
        return;
    if (txtPath->text().isEmpty()) {
        ui::message(QStringLiteral("请选择数据文件"), kTip, ui::Icon::Information);
        return;
    }
    if (cmbType->currentIndex() <= 0) {
        ui::message(QStringLiteral("请选择人员类别"), kTip, ui::Icon::Information);
        return;
    }
    // Takes the type code off the entry: "A002 评优参评人员" gives "A002".
    const QString persType = cmbType->currentText().left(4);
    // Copied while the page surely exists; the run can build an equal first page from it later.
    const WebReceiveRun::WelcomeState state{txtPath->text(), cmbType->currentIndex(), lblInfo->text()};
    // A local pointer, because m_run belongs to the page and the page may be gone after hide(). No
    // member may be used from there on, which is why state and persType are locals too.
    QPointer<WebReceiveRun> run = m_run;
    hide(); // ends the opener's modal loop; the opener may release this page now
    if (run)
        run->showSelUnit(state, persType, UnitRelationStore::relationTableFor(persType));
}

void Frm_ReceiveBS_Welcome::reject()
{
    // The dynamic property guards against re-entry: if cancel() closes this page and so leads back
    // here, the second pass skips the run and goes straight to QDialog::reject(). Escape comes
    // this way as well as the close button.
    if (m_run && !property("cancelling").toBool()) {
        setProperty("cancelling", true);
        m_run->cancel();
    }
    QDialog::reject();
}

} // namespace zcps::exchange
