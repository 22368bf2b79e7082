/*
 * Lets the user pick an update file, type the target server and login, and run the import. An
 * accepted file stays open in m_file from the choice until it is replaced or the exit button
 * closes it, and a non-null m_file is the one condition for starting an import. Database errors
 * end in a message box, and a finished import reports how many persons were updated and skipped.
 */
#include "exchange/Frm_UpdateTools.h"

#include "db/DbError.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/ExchangeMarker.h"
#include "exchange/UpdateImporter.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::exchange {

namespace {
const QString kTip = QStringLiteral("提示");

// The name becomes the Qt object name and is read as Latin-1; the text is the initial content.
QLineEdit* makeBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

void showError(const db::DbError& e)
{
    ui::message(ui::errorNumberAndText(e.code(), e.text()), kTip, ui::Icon::Critical);
}
} // namespace

Frm_UpdateTools::Frm_UpdateTools(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_UpdateTools"));
    setWindowTitle(QStringLiteral("Olvenar数据更新"));

    txtMdb = makeBox(this, "txtMdb", {});
    // Read-only, so the path shown can only come from cmdOpen_Click(), which sets it after the
    // file has passed its check.
    txtMdb->setReadOnly(true);
    cmdOpen = new QPushButton(QStringLiteral("..."), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setFixedWidth(32);
    txtServer = makeBox(this, "txtServer", QStringLiteral("(Local)"));
    txtDBName = makeBox(this, "txtDBName", QStringLiteral("Olvenar2000"));
    txtUser = makeBox(this, "txtUser", QStringLiteral("Sa"));
    txtPwd = makeBox(this, "txtPwd", {});
    txtPwd->setEchoMode(QLineEdit::Password);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    // Hidden until the import reports progress; ImportUpdateData() takes the hidden state as the
    // sign that the range is not set yet.
    PBar->hide();
    cmdUpdate = new QPushButton(QStringLiteral("更 新"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdExit = new QPushButton(QStringLiteral("退 出"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdOpen, &QPushButton::clicked, this, [this] { ui::guarded([&] { cmdOpen_Click(); }); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { ui::guarded([&] { ImportUpdateData(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { ui::guarded([&] { cmdExit_Click(); }); });

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtMdb, 1);
    fileRow->addWidget(cmdOpen);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("MDB数据库存放位置："), fileRow);
    form->addRow(QStringLiteral("目的服务器名称："), txtServer);
    form->addRow(QStringLiteral("目的数据库名称："), txtDBName);
    form->addRow(QStringLiteral("用户名："), txtUser);
    form->addRow(QStringLiteral("口令："), txtPwd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(PBar);
    layout->addLayout(buttons);
    resize(460, 260);
}

// Defined here because destroying the unique_ptr needs the complete ExchangeDatabase, which the
// header only declares.
Frm_UpdateTools::~Frm_UpdateTools() = default;

// Can be called at any time: without a file it does nothing, and a second call in a row has no
// effect.
void Frm_UpdateTools::closeFile()
{
    if (m_file)
        m_file->close();
    m_file.reset();
}

void Frm_UpdateTools::cmdOpen_Click()
{
    ui::FileDialog request;
    request.title = QStringLiteral("选择数据更新文件");
    request.filter = QStringLiteral("数据文件(*.MDB)|*.mdb");
    const ui::FileChoice chosen = ui::fileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Comes after the cancel test and before the new file is opened. Cancelling therefore keeps
    // the earlier file usable, while a choice that fails its check leaves no file at all. If the
    // constructor below throws, m_file is already null.
    closeFile();
    try {
        m_file = std::make_unique<ExchangeDatabase>(*chosen);
        const auto marker = ExchangeMarker::read(m_file->connection());
        if (!marker || !marker->isOfType(QString::fromLatin1(ExchangeMarker::kCsData))) {
            // Resets m_file before the message box waits for the user, so the refused file is not
            // held open meanwhile and cannot be imported afterwards.
            closeFile();
            txtMdb->clear();
            ui::message(QStringLiteral("数据文件不是合法有效文件！"), kTip, ui::Icon::Information);
            return;
        }
        txtMdb->setText(*chosen);
    } catch (const db::DbError& e) {
        // A file that could not be checked is not imported.
        closeFile();
        txtMdb->clear();
        showError(e);
    }
}

// Connects to the target with what the boxes hold at this moment, then lets UpdateImporter copy
// from the open file. The counts are declared outside the try block because the closing message
// needs them.
void Frm_UpdateTools::ImportUpdateData()
{
    if (!m_file) {
        ui::message(QStringLiteral("无法导入数据，请查看是否已选择源数据文件！"), kTip,
                    ui::Icon::Information);
        return;
    }
    UpdateImporter::Counts counts;
    try {
        // Both busy and target are local to the try block, so they are destroyed before the
        // success or the error message appears.
        ui::BusyCursor busy;
        db::Connection target;
        UpdateImporter::openTarget(target,
                                   {txtServer->text(), txtDBName->text(), txtUser->text(), txtPwd->text()});
        // The total becomes the range only while the bar is hidden; later calls just move the
        // value. With a total of 40, the first call sets the maximum to 40 and shows the bar, and
        // a later call with 10 puts it at a quarter.
        counts = UpdateImporter::run(m_file->connection(), target, [this](int done, int total) {
            if (!PBar->isVisible()) {
                PBar->setMaximum(total);
                PBar->show();
            }
            PBar->setValue(done);
        });
    } catch (const db::DbError& e) {
        showError(e);
        // The source file stays open, so the user can correct the server or login and press the
        // button again without choosing the file anew.
        return;
    }
    PBar->hide();
    ui::message(
        QStringLiteral("数据导入成功！\n更新 %1 人，跳过 %2 人。").arg(counts.updated).arg(counts.skipped),
        QStringLiteral("导入成功"), ui::Icon::Information);
}

void Frm_UpdateTools::cmdExit_Click()
{
    // accept() only hides the dialog, so the file is closed here and not left open until the
    // dialog object is destroyed.
    closeFile();
    accept();
}

} // namespace zcps::exchange
