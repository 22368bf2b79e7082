/*
 * Lets the user choose a vote file, a panel and a judge's password, and restores that judge's
 * ballots from the file. The constructor builds the widgets, connects the buttons and fills the
 * panel list through LoadSenates, which stores each panel's number in its row. The restore button
 * leads to restoreClicked, which tests the input, and from there to RestoreBallots, which asks for
 * confirmation, runs BallotRestore and turns the outcome into a message. While the restore runs,
 * setBusy shows a waiting frame in place of the list.
 */
#include "meeting/results/Frm_Data_RS.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "meeting/results/BallotRestore.h"
#include "panel/CodeListDecoder.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QSqlQuery>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::meeting {

Frm_Data_RS::Frm_Data_RS(Session& session, const panel::EvaluationKind& kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind)
{
    setObjectName(kind.restoreName);
    setWindowTitle(kind.isTitle() ? QStringLiteral("投票数据恢复") : QStringLiteral("职称评优投票数据恢复"));

    auto* label2 = new QLabel(QStringLiteral("选择备份文件："), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Toolbar3 = new QToolBar(this);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    QAction* browse =
        Toolbar3->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("浏览"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(label2);
    fileRow->addWidget(Text2, 1);
    fileRow->addWidget(Toolbar3);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Lvw = new QTreeWidget(Frame1);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setHeaderLabels(
        {QStringLiteral("评审年度"), QStringLiteral("评审会名称"), QStringLiteral("评审专业资格")});
    Lvw->header()->resizeSection(0, 80);
    Lvw->header()->resizeSection(1, 160);
    auto* label3 = new QLabel(QStringLiteral("评　委："), Frame1);
    label3->setObjectName(QStringLiteral("Label3"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* judgeRow = new QHBoxLayout;
    judgeRow->addWidget(label3);
    judgeRow->addWidget(Text1, 1);
    auto* frame1Layout = new QVBoxLayout(Frame1);
    frame1Layout->setContentsMargins(0, 0, 0, 0);
    frame1Layout->addWidget(Lvw, 1);
    frame1Layout->addLayout(judgeRow);

    Frame8 = new QFrame(this);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    Frame8->setFrameShape(QFrame::StyledPanel);
    Animation1 = new QLabel(Frame8);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    auto* busyTitle = new QLabel(QStringLiteral("数据恢复"), Frame8);
    auto* busyText = new QLabel(QStringLiteral("正在工作......请等待"), Frame8);
    auto* busyTexts = new QVBoxLayout;
    busyTexts->addStretch();
    busyTexts->addWidget(busyTitle);
    busyTexts->addWidget(busyText);
    busyTexts->addStretch();
    auto* frame8Layout = new QHBoxLayout(Frame8);
    frame8Layout->addWidget(Animation1);
    frame8Layout->addLayout(busyTexts, 1);
    // Frame1 and Frame8 have the same stretch in the layout and take turns: setBusy shows one and
    // hides the other, so the waiting frame starts hidden.
    Frame8->hide();

    Toolbar4 = new QToolBar(this);
    Toolbar4->setObjectName(QStringLiteral("Toolbar4"));
    Toolbar4->setToolButtonStyle(Qt::ToolButtonTextOnly);
    restoreButton = Toolbar4->addAction(QStringLiteral(" 恢 复 "));
    returnButton = Toolbar4->addAction(QStringLiteral("返 回"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame8, 1);
    layout->addWidget(Toolbar4, 0, Qt::AlignRight);
    resize(520, 380);

    connect(browse, &QAction::triggered, this, [this] { ChooseSourceFile(); });
    connect(restoreButton, &QAction::triggered, this, [this] { ui::guarded([this] { restoreClicked(); }); });
    connect(returnButton, &QAction::triggered, this, &QDialog::reject);
    // Comes last because it fills Lvw. It runs outside ui::guarded, so an exception thrown while
    // loading leaves the constructor.
    LoadSenates();
}

void Frm_Data_RS::LoadSenates()
{
    Lvw->clear();
    const panel::CodeListDecoder codes(m_session.MainConnection, m_kind.codeSet);
    const QString order =
        m_kind.isTitle() ? QStringLiteral("Ps_Year, Ps_ZG, Ps_XK") : QStringLiteral("Ps_Year, Ps_CH");
    // The SQL text is put together from the names in m_kind and the fixed sort lists above. The
    // order of the selected columns fixes the indexes used below: 0 is the panel number, 3 the
    // code column that the decoder turns into text.
    QSqlQuery q = m_session.MainConnection.query(
        QStringLiteral("SELECT SenateId, Ps_Year, SenateName, %1 FROM %2 ORDER BY %3")
            .arg(m_kind.codeColumn, m_kind.panelTable, order));
    while (q.next()) {
        auto* item = new QTreeWidgetItem(
            Lvw, {q.value(1).toString(), q.value(2).toString(), codes.text(q.value(3).toString())});
        // The number is kept as text behind a "K", panel 12 as "K12", and RestoreBallots drops the
        // first character to get 12 back. Both places must change together.
        item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(q.value(0).toInt()));
    }
}

void Frm_Data_RS::ChooseSourceFile()
{
    ui::FileDialog dialog;
    dialog.title = QStringLiteral("选择要恢复投票数据的路径和文件名称");
    dialog.filter = QStringLiteral("备份文件 (*.txt)|*.txt");
    const ui::FileChoice chosen = ui::fileDialog(dialog);
    // A cancelled dialog, or a path without a file name such as one ending in a slash, leaves
    // Text2 as it was.
    if (chosen && !QFileInfo(*chosen).fileName().trimmed().isEmpty())
        Text2->setText(*chosen);
}

void Frm_Data_RS::restoreClicked()
{
    const QTreeWidgetItem* item = Lvw->currentItem();
    // A tree can have a current row that is not selected, so both are tested. RestoreBallots
    // relies on this test, since it uses the current row without checking it again.
    if (Text2->text().isEmpty() || Text1->text().isEmpty() || !item || !item->isSelected()) {
        ui::information(QStringLiteral("文件名称、评审会、评委不可以为空！"), QStringLiteral("数据恢复"));
        return;
    }
    RestoreBallots();
}

void Frm_Data_RS::setBusy(bool busy)
{
    Frame1->setVisible(!busy);
    Frame8->setVisible(busy);
    if (busy) {
        const QString file = programPath(QStringLiteral("Write.gif"));
        // The animation is loaded on first use and kept for later runs. When the file is absent,
        // m_movie stays null and the frame shows its texts alone.
        if (!m_movie && QFileInfo::exists(file)) {
            m_movie = new QMovie(file, {}, this);
            Animation1->setMovie(m_movie);
        }
        if (m_movie)
            m_movie->start();
        // The restore blocks the event loop, so the frame has to be painted before it starts.
        // Leaving out user input keeps a click from starting a second restore at this point.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (m_movie) {
        m_movie->stop();
    }
}

void Frm_Data_RS::RestoreBallots()
{
    if (!ui::askYesNo(QStringLiteral("确认要恢复吗？"), QStringLiteral("系统提示")))
        return;
    const int panel = Lvw->currentItem()->data(0, Qt::UserRole).toString().mid(1).toInt();
    const QString systemError = QStringLiteral("系统发现错误!");
    const QString systemTitle = QStringLiteral("系统提示！");
    BallotRestore::Result result;
    setBusy(true);
    try {
        // The password goes in as typed, because restore compares it exactly with the one in each
        // record.
        result = BallotRestore(m_session.MainConnection, m_kind).restore(panel, Text1->text(), Text2->text());
    } catch (const db::DbError& error) {
        // DbError is caught here rather than left to ui::guarded, so that the panel list is back
        // before the message appears.
        setBusy(false);
        ui::message(systemError + error.code() + error.text(), systemTitle, ui::Icon::Question);
        return;
    }
    setBusy(false);
    const QString title = QStringLiteral("系统提示");
    switch (result.outcome) {
    case BallotRestore::Outcome::Restored:
        ui::message(QStringLiteral("数据恢复成功！"), {}, ui::Icon::Question);
        break;
    case BallotRestore::Outcome::Cut:
        ui::message(QStringLiteral("数据恢复完成！"), title, ui::Icon::Question);
        break;
    case BallotRestore::Outcome::NotFound:
        ui::message(QStringLiteral("备份文件未找到,请先备份数据!"), title, ui::Icon::Question);
        break;
    case BallotRestore::Outcome::Foreign:
        ui::message(QStringLiteral("备份文件不是所选评审会或评委的投票数据，不能恢复！"), title,
                    ui::Icon::Question);
        break;
    case BallotRestore::Outcome::Empty:
        ui::message(QStringLiteral("备份文件中没有当前评委的投票数据，不能恢复！"), title,
                    ui::Icon::Question);
        break;
    case BallotRestore::Outcome::Broken:
        // For its own refusals restore puts the whole message into errorCode and leaves errorText
        // empty, so joining the two shows that message once.
        ui::message(systemError + result.errorCode + result.errorText, systemTitle, ui::Icon::Question);
        break;
    }
}

// The dialog is returned without being shown. When a parent is given, Qt deletes the dialog
// together with it.
QWidget* createBallotRestore(Session& session, const panel::EvaluationKind& kind, QWidget* parent)
{
    return new Frm_Data_RS(session, kind, parent);
}

} // namespace zcps::meeting
