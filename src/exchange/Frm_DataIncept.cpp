/*
 * Lets the user open a data package, choose the local unit that takes it, and start the merge.
 * OpenPackage checks and unpacks the file and stores folder and header only on success;
 * SelDepartment_ButtonClick then picks a unit from the table that fits the package's person types.
 * ReceivePackage hands the unpacked database, the unit and the types to a Cls_Trans_Incept.
 * m_folder, m_header, m_unitTable and m_unitCode carry the state between these steps, and
 * startEmpty clears them together.
 */
#include "exchange/Frm_DataIncept.h"

#include "app/InputFiles.h"
#include "app/JobFiles.h"
#include "app/Session.h"
#include "db/DbError.h"
#include "exchange/ButtonBar.h"
#include "exchange/Cls_Trans_Incept.h"
#include "exchange/DataPackage.h"
#include "startup/Frm_CodeView.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"
#include "zip/BrellinZip.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::exchange {
namespace {

const QString kTitle = QStringLiteral("数据接收");

} // namespace

Frm_DataIncept::Frm_DataIncept(Session& session, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("Frm_DataIncept"));
    setWindowTitle(kTitle);

    Frame1 = new QGroupBox(QStringLiteral("设置"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    SelFile =
        makeButtonBar(Frame1, "SelFile", QStringLiteral("Open"), QStyle::SP_DialogOpenButton,
                      QStringLiteral("打开文件"), [this](const QString& key) { SelFile_ButtonClick(key); });
    SelDepartment = makeButtonBar(Frame1, "SelDepartment", QStringLiteral("Department"),
                                  QStyle::SP_FileDialogListView, QStringLiteral("选择单位"),
                                  [this](const QString& key) { SelDepartment_ButtonClick(key); });
    auto* settings = new QGridLayout(Frame1);
    settings->addWidget(new QLabel(QStringLiteral("选择文件："), Frame1), 0, 0);
    settings->addWidget(Text1, 0, 1);
    settings->addWidget(SelFile, 0, 2);
    settings->addWidget(new QLabel(QStringLiteral("选择单位："), Frame1), 1, 0);
    settings->addWidget(Text2, 1, 1);
    settings->addWidget(SelDepartment, 1, 2);
    settings->setColumnStretch(1, 1);

    Frame2 = new QGroupBox(QStringLiteral("文件信息"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label2 = new QLabel(Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Kind, unit name and counts come out of the package, so markup in them must show as text and
    // not be rendered.
    Label2->setTextFormat(Qt::PlainText);
    // Room for nine lines: showHeader writes eight for a two-type package and six otherwise, so
    // the window keeps its height whichever is opened.
    Label2->setMinimumHeight(fontMetrics().lineSpacing() * 9);
    auto* info = new QVBoxLayout(Frame2);
    info->addWidget(Label2);

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);

    SuperBtn1 = new QPushButton(QStringLiteral("接收"), this);
    SuperBtn1->setObjectName(QStringLiteral("SuperBtn1"));
    // QDialog makes its push buttons auto-default; switched off so that Enter in a field does not
    // start a receive or cancel the dialog.
    SuperBtn1->setAutoDefault(false);
    SuperBtn2 = new QPushButton(QStringLiteral("取消"), this);
    SuperBtn2->setObjectName(QStringLiteral("SuperBtn2"));
    SuperBtn2->setAutoDefault(false);
    connect(SuperBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { ReceivePackage(); }); });
    connect(SuperBtn2, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SuperBtn1);
    buttons->addWidget(SuperBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Label4);
    layout->addWidget(PBar);
    layout->addLayout(buttons);
    // The status line and bar keep their room while hidden, so the window does not jump.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(PBar)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    resize(460, sizeHint().height());
    startEmpty();
}

Frm_DataIncept::~Frm_DataIncept() = default;

// Empty until a package has been accepted.
QString Frm_DataIncept::packageDatabase() const
{
    return m_folder ? QDir(m_folder->path()).filePath(QLatin1String(DataPackage::kMemberName)) : QString();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored, and must not clear a package already opened.
void Frm_DataIncept::showEvent(QShowEvent* event)
{
    // An opener may keep the dialog between uses; each opening still starts empty.
    if (!event->spontaneous())
        startEmpty();
    QDialog::showEvent(event);
}

// The cancel button, Escape and the window's close button all pass through here, so this one test
// keeps the dialog, and the temporary folder the reader works on, alive during a receive.
void Frm_DataIncept::reject()
{
    if (!m_busy)
        QDialog::reject();
}

// Dropping m_folder also deletes the unpacked database from disk. The unit button stays disabled
// until a package is opened, because the package decides which unit table is offered.
void Frm_DataIncept::startEmpty()
{
    m_folder.reset();
    m_header.reset();
    m_unitCode.clear();
    m_unitTable.clear();
    Text1->clear();
    Text2->clear();
    Label2->clear();
    SelDepartment->setEnabled(false);
    setWorking(false);
}

// Shown without a text, the label starts blank and is left to the reader, which gets it as ULbl.
void Frm_DataIncept::setWorking(bool working, const QString& text)
{
    Label4->setText(text);
    Label4->setVisible(working);
    PBar->setVisible(working);
}

void Frm_DataIncept::SelFile_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Open"))
        OpenPackage();
}

void Frm_DataIncept::OpenPackage()
{
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Open;
    request.title = QStringLiteral("打开文件");
    request.filter = QStringLiteral("数据文件(*.JYK)|*.jyk");
    const ui::FileChoice chosen = ui::fileDialog(request);
    // A cancelled dialog leaves the package opened before, and its unit, in place.
    if (!chosen || chosen->isEmpty())
        return;
    // An empty string means the file is acceptable; otherwise it is the text to show, and the file
    // is never handed to the zip code.
    if (const QString refused = inputFileProblem(*chosen, inputLimit::kDatabase); !refused.isEmpty()) {
        ui::message(refused, kTitle, ui::Icon::Critical);
        return;
    }

    try {
        zip::BrellinZip zip;
        zip.setTotalPercentDone([this](int percent) { PBar->setValue(percent); });
        setWorking(true, QStringLiteral("正在进行解压......"));
        // The bar is shared with the reader, so its range is set again here to suit percentages.
        PBar->setMaximum(100);
        PBar->setValue(0);

        // A fresh folder per package: a refused file leaves the package held before untouched.
        auto folder = std::make_unique<QTemporaryDir>(jobFolderTemplate(QStringLiteral("receive")));
        if (!folder->isValid())
            throw db::DbError(QStringLiteral("-1"), folder->errorString(), QStringLiteral("unpack"));
        int result =
            DataPackage::CheckAndExtract(zip, *chosen, folder->path(), QLatin1String(PackageHeader::kMarker));
        // Read separately because CheckAndExtract returns only a result code and not the header it
        // parsed.
        const std::optional<PackageHeader> header = DataPackage::ReadHeader(zip, *chosen);
        // An archive can unpack well and still carry a header this dialog cannot receive. It is
        // then treated as no package, and the files just unpacked go with the local folder. A
        // failed extraction keeps its own result and message.
        if (result == DataPackage::kExtracted && (!header || !header->isReceivable()))
            result = DataPackage::kNotAPackage;
        setWorking(false);

        if (result == DataPackage::kNotAPackage) {
            ui::message(QStringLiteral("不是有效的数据文件！"), kTitle, ui::Icon::Critical);
            return;
        }
        if (result != DataPackage::kExtracted) {
            ui::message(QStringLiteral("解压失败，请与系统管理员联系！"), kTitle, ui::Icon::Critical);
            return;
        }
        // The held state changes only from here on, after all checks have passed. The move also
        // deletes the folder of the package opened before.
        m_folder = std::move(folder);
        m_header = header;
        Text1->setText(QDir::toNativeSeparators(*chosen));
        // A unit chosen from the other side's unit table does not carry over.
        const QString table = Cls_Trans_Incept::unitTableFor(m_header->personType);
        if (table != m_unitTable) {
            m_unitCode.clear();
            Text2->clear();
        }
        m_unitTable = table;
        showHeader();
        SelDepartment->setEnabled(true);
    } catch (const std::exception& e) {
        // The exception may have skipped the earlier call, which would leave the status line and
        // bar visible.
        setWorking(false);
        // A DbError brings its own code; any other exception is shown with "-1" and its what()
        // text.
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        ui::message(ui::errorNumberAndText(dbError ? dbError->code() : QStringLiteral("-1"),
                                           dbError ? dbError->text() : QString::fromUtf8(e.what())),
                    kTitle, ui::Icon::Critical);
    }
}

// Needs m_header to be set, as OpenPackage does just before the call. The empty strings in the
// list become blank lines between the entries.
void Frm_DataIncept::showHeader()
{
    QStringList lines{QString(), QStringLiteral("数据类型：") + m_header->kind, QString(),
                      QStringLiteral("单位名称：") + m_header->unitName, QString()};
    if (m_header->isTwoPersType()) {
        // value() returns an empty string for an index that is not there, so a header with one
        // count shows a blank number instead of reading past the list.
        const QStringList counts = m_header->counts();
        lines << QStringLiteral("职称参评人数：") + counts.value(0) + QStringLiteral("人") << QString()
              << QStringLiteral("评委人数：") + counts.value(1) + QStringLiteral("人");
    } else {
        lines << QStringLiteral("人员数量：") + m_header->count + QStringLiteral("人");
    }
    Label2->setText(lines.join(QStringLiteral("\r\n")));
}

void Frm_DataIncept::SelDepartment_ButtonClick(const QString& key)
{
    if (key != QLatin1String("Department"))
        return;
    const QString types = typeList();
    // Only these three type lists lead to a unit choice; with any other the click does nothing.
    if (types != QLatin1String("A002,A003") && types != QLatin1String("A001") &&
        types != QLatin1String("A002"))
        return;
    const startup::Frm_CodeView::Choice choice =
        startup::Frm_CodeView::pick(m_session, QStringLiteral("UN"), m_unitTable, {}, this);
    if (!choice.ok)
        return;
    // The description is only for display; the merge uses the code. A cancelled pick returns above
    // and keeps the former choice.
    Text2->setText(choice.description);
    m_unitCode = choice.plainCode;
}

void Frm_DataIncept::ReceivePackage()
{
    // Both checks stand before the first use of m_header below and before anything is locked.
    if (typeList().isEmpty()) {
        ui::message(QStringLiteral("请选择要接收的数据文件！"), kTitle, ui::Icon::Warning);
        return;
    }
    if (m_unitCode.isEmpty()) {
        ui::message(QStringLiteral("单位信息不能为空！"), kTitle, ui::Icon::Warning);
        return;
    }
    // Decides three things further down: the question asked, whether the one-person limit applies,
    // and which merge method runs.
    const bool summary = m_header->isSummary();
    const QString question = summary ? QStringLiteral("是否确认接收【") + m_header->unitName +
                                           QStringLiteral("】单位的数据？（Y/N）")
                                     : QStringLiteral("是否要接收【Pellaro】数据？（Y/N）");
    if (!ui::askYesNo(question, QStringLiteral("提示")))
        return;

    // Nothing else may start while the package is received: the tidy pass lets events through.
    m_busy = true;
    // Frame1 holds the file and unit buttons, so disabling it locks both choices along with the
    // two push buttons.
    QList<QWidget*> locked{Frame1, SuperBtn1, SuperBtn2};
    for (QWidget* w : locked)
        w->setEnabled(false);
    // Runs on each way out, early returns and exceptions included, so the dialog cannot stay
    // locked. It uses locked by reference, which is therefore declared before it.
    const auto unlock = qScopeGuard([&] {
        for (QWidget* w : locked)
            w->setEnabled(true);
        setWorking(false);
        m_busy = false;
    });
    setWorking(true);

    // Declared after the guard and so destroyed before it: the reader is gone by the time the
    // controls allow another package to replace the folder.
    Cls_Trans_Incept reader(m_session, packageDatabase());
    reader.ULbl = Label4;
    reader.UPbar = PBar;
    reader.warn = [](const QString& text) {
        // A warning waits for the user: the normal cursor while it does.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Qt keeps override cursors on a stack, so this brings back the busy cursor set around the
        // merge.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ui::message(text);
    };
    // setDwNo refuses an empty code, which the check above has already ruled out.
    reader.setDwNo(m_unitCode);
    reader.setTypeID(m_header->personType);
    if (!reader.ConDB()) {
        if (const auto& error = reader.conDbError())
            ui::message(ui::errorNumberAndText(error->code(), error->text()), QStringLiteral("数据连接错误"),
                        ui::Icon::Critical);
        else
            ui::message(QStringLiteral("数据接收失败！"), kTitle, ui::Icon::Critical);
        return;
    }
    // The limit holds for personal packages only and goes by the count in the header: "1" passes,
    // "2" stops here, before either merge method has run.
    if (!summary && m_header->count.toInt() > 1) {
        ui::message(QStringLiteral("个人版上报数据大于1人，可能存在错误数据！信息无法接收！"),
                    QStringLiteral("数据接收错误"), ui::Icon::Critical);
        return;
    }

    bool received = false;
    try {
        // Lives inside the try block, so the normal cursor is back before either the error message
        // or the result message appears.
        ui::BusyCursor busy;
        received = summary ? reader.ReceiveCollectData(m_header->isTwoPersType())
                           : reader.ReceivePersData(m_header->isTwoPersType());
    } catch (const db::DbError& e) {
        ui::message(ui::errorWithLabels(QStringLiteral("数据接收失败！"), e.code(), e.text()), kTitle,
                    ui::Icon::Critical);
        return;
    }
    // False means the reader declined without an error, so this message has no code to show; a
    // DbError has already returned above with its own.
    if (received)
        ui::message(QStringLiteral("数据接收完毕！"), kTitle, ui::Icon::Information);
    else
        ui::message(QStringLiteral("数据接收失败！"), kTitle, ui::Icon::Critical);
}

} // namespace zcps::exchange
