/*
 * Lists the saved schemes of one person type and runs, creates, edits or deletes the selected one.
 * Toolbar clicks and double clicks meet in runCommand, whose handlers find their scheme through
 * the id kept on the list item. A run, started here or in the editor, stores m_outcome and then
 * accepts the dialog, so the opener reads outcome() after the close. UTypeid must be set before
 * the first show, because that is when the list is loaded.
 */
#include "listtools/Frm_QueryMain.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "listtools/FieldCatalogLoader.h"
#include "listtools/Frm_QueryItem.h"
#include "listtools/query/QueryLanguage.h"
#include "listtools/QueryFailureBox.h"
#include "listtools/QuerySchemeStore.h"
#include "ui/Ui.h"

#include <QAction>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::listtools {
namespace {

// Cr_Date as the list shows it; text that is not a date shows as it stands.
QString listDate(const QString& stored)
{
    // A full date-time is tried first, then the first ten characters alone, so a text with an
    // unreadable time still gives its date: "2004-05-06 ?" shows as 2004年05月06日.
    QDateTime when = QDateTime::fromString(stored, Qt::ISODate);
    const QDate date = when.isValid() ? when.date() : QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("yyyy年MM月dd日")) : stored;
}

} // namespace

// Builds the widgets without reading the database: UTypeid is still empty here, so loading waits
// for showEvent.
Frm_QueryMain::Frm_QueryMain(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_QueryMain"));
    setWindowTitle(QStringLiteral("综合查询"));
    resize(560, 380);

    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto* band = new QVBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 2);
    Toolbar = new QToolBar(CoolBar1);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    band->addWidget(Toolbar);
    const QList<QPair<QString, QString>> buttons{{QStringLiteral(" 执行方案 "), QStringLiteral("Run")},
                                                 {QStringLiteral(" 新建方案 "), QStringLiteral("Create")},
                                                 {QStringLiteral("编辑方案"), QStringLiteral("Edit")},
                                                 {QStringLiteral("删除方案"), QStringLiteral("Del")},
                                                 {QStringLiteral("退 出"), QStringLiteral("Exit")}};
    for (const auto& [caption, key] : buttons) {
        QAction* action = Toolbar->addAction(caption);
        action->setObjectName(key);
        // The lambda holds its own copy of the key, since the button list is gone by the time a
        // click arrives.
        connect(action, &QAction::triggered, this, [this, key = key] { runCommand(key); });
    }

    Frame1 = new QGroupBox(QStringLiteral("请选择方案"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    LvwQuery = new QTreeWidget(Frame1);
    LvwQuery->setObjectName(QStringLiteral("LvwQuery"));
    LvwQuery->setRootIsDecorated(false);
    LvwQuery->setSelectionMode(QAbstractItemView::SingleSelection);
    LvwQuery->setAllColumnsShowFocus(true);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(LvwQuery);
    connect(LvwQuery, &QTreeWidget::itemDoubleClicked, this, [this] { runCommand(QStringLiteral("Run")); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(Frame1, 1);

    SetupSchemeList();
}

void Frm_QueryMain::SetupSchemeList()
{
    LvwQuery->setHeaderLabels(
        {QStringLiteral("方案名称"), QStringLiteral("建立时间"), QStringLiteral("创建者")});
}

void Frm_QueryMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // runEditor hides and shows this window again, which brings further show events. Without this
    // test they would read the list again and reset column widths the user has changed.
    if (m_loaded)
        return;
    m_loaded = true;
    // The viewport has its real width once the window is shown. A width of 500 gives columns of
    // 200, 200 and 100.
    const int width = LvwQuery->viewport()->width();
    LvwQuery->setColumnWidth(0, int(width * 0.4));
    LvwQuery->setColumnWidth(1, int(width * 0.4));
    LvwQuery->setColumnWidth(2, int(width * 0.2));
    ui::guarded([this] { LoadSchemeList(); });
}

void Frm_QueryMain::LoadSchemeList()
{
    LvwQuery->clear();
    for (const SchemeHead& head : QuerySchemeStore(m_session.MainConnection).list(UTypeid)) {
        auto* item = new QTreeWidgetItem(LvwQuery, {head.Name, listDate(head.Cr_Date), head.Cr_User});
        // The id is stored with a leading "K": scheme 17 becomes "K17". findScheme adds the same
        // letter before comparing and selectedId cuts it off, so the three must change together.
        item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + head.MainId));
    }
}

QTreeWidgetItem* Frm_QueryMain::findScheme(const QString& mainId) const
{
    for (int i = 0; i < LvwQuery->topLevelItemCount(); ++i) {
        if (LvwQuery->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("K") + mainId)
            return LvwQuery->topLevelItem(i);
    }
    return nullptr;
}

QString Frm_QueryMain::selectedId() const
{
    QTreeWidgetItem* item = LvwQuery->currentItem();
    // Qt can make a row current through keyboard focus without selecting it. Such a row does not
    // count, so no command acts on a scheme the user has not picked.
    if (!item || !item->isSelected())
        return {};
    return item->data(0, Qt::UserRole).toString().mid(1);
}

void Frm_QueryMain::runCommand(const QString& key)
{
    ui::guarded([&] {
        if (key == QLatin1String("Run"))
            run();
        else if (key == QLatin1String("Create"))
            create();
        else if (key == QLatin1String("Edit"))
            edit();
        else if (key == QLatin1String("Del"))
            remove();
        else if (key == QLatin1String("Exit"))
            reject();
    });
}

void Frm_QueryMain::run()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    UCurState = QStringLiteral("Exec");
    QuerySchemeStore store(m_session.MainConnection);
    // The head is read afresh, as the scheme may have been changed or deleted since the list was
    // filled. A scheme that is gone ends the command without a message.
    const std::optional<SchemeHead> head = store.head(id);
    if (!head)
        return;
    if (head->QuerySql.isEmpty()) {
        ui::message(QStringLiteral("数据错误：未发现查询条件，请与系统管理员联系！"),
                    QStringLiteral("执行查询"), ui::Icon::Critical);
        return;
    }
    // The stored text is for reading only: the rows are compiled again into the query that runs.
    const CompiledScheme compiled = compileScheme(store.rows(id), head->LogicExpress,
                                                  loadFieldCatalog(m_session.MainConnection, UTypeid));
    if (!compiled.ok()) {
        showQueryFailure(*compiled.failure);
        return;
    }
    m_outcome = Outcome{head->Name, compiled.composed.query};
    accept();
}

void Frm_QueryMain::create()
{
    UCurState = QStringLiteral("Create");
    Frm_QueryItem editor(m_session, this);
    // The editor reads these members when it is first shown, so they are set before runEditor.
    // UMainID stays empty: the first save allocates it.
    editor.UState = QStringLiteral("1");
    editor.UTypeid = UTypeid;
    if (!runEditor(editor))
        LoadSchemeList();
}

void Frm_QueryMain::edit()
{
    QTreeWidgetItem* item = LvwQuery->currentItem();
    // A non-empty id also means that item is not null, which the call to item->text(0) below
    // relies on.
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    UCurState = QStringLiteral("Edit");
    Frm_QueryItem editor(m_session, this);
    editor.UState = QStringLiteral("2");
    editor.UMainID = id;
    editor.UTypeid = UTypeid;
    editor.UQueryProjectName = item->text(0);
    // After an edit the opener's window is in front again.
    if (!runEditor(editor))
        reject();
}

bool Frm_QueryMain::runEditor(Frm_QueryItem& editor)
{
    {
        // The list steps aside while the editor is open. Only the window is hidden: the list's
        // own modal display goes on, so that it can come back or close afterwards.
        QWidget::setVisible(false);
        // The guard shows the list again even if the editor throws. The inner block makes it act
        // before accept() below, so the dialog closes from its normal visible state.
        const auto showAgain = qScopeGuard([this] { QWidget::setVisible(true); });
        ui::runDialog(editor);
    }
    // Without an executed query the user has just returned, perhaps after saving. The caller then
    // decides whether the list is reloaded or closed.
    if (!editor.executedQuery())
        return false;
    UCurState = QStringLiteral("Exec");
    m_outcome = Outcome{editor.executedName(), *editor.executedQuery()};
    accept();
    return true;
}

void Frm_QueryMain::remove()
{
    QTreeWidgetItem* item = LvwQuery->currentItem();
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("真得要删除【") + item->text(0) + QStringLiteral("】查询方案吗？")))
        return;
    // A database error is caught here to give it its own title, and the list stays as it was.
    // Other exceptions go on to the guard in runCommand.
    try {
        QuerySchemeStore(m_session.MainConnection).remove(id);
    } catch (const db::DbError& error) {
        ui::message(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("删除方案错误"),
                    ui::Icon::Critical);
        return;
    }
    LoadSchemeList();
}

} // namespace zcps::listtools
