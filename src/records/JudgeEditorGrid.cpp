#include "records/JudgeEditorGrid.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "grid/SpreadGrid.h"
#include "records/ApplicantEditorMembers.h"
#include "records/GridCellChecker.h"
#include "records/GridRowCommands.h"
#include "records/PersonRecordStore.h"
#include "records/SetGridColumns.h"
#include "records/SetGridLoader.h"
#include "records/SetGridStore.h"
#include "ui/Ui.h"

namespace zcps::records {

namespace {

constexpr double kRowHeight = 20;
const QString kSystemTitle = QStringLiteral("系统提示");

} // namespace

JudgeEditorGrid::JudgeEditorGrid(Session& session, ApplicantEditorMembers& members, PersonRecordStore& store,
                                 grid::SpreadGrid* grid, QString setId, QObject* parent)
    : QObject(parent), m_session(session), m(members), m_store(store), m_grid(grid),
      m_setId(std::move(setId)), m_codes(session.MainConnection)
{
    connect(m_grid, &grid::SpreadGrid::cellChanged, this, [this](int col, int row) {
        try {
            cellChanged(col, row);
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
    connect(m_grid, &grid::SpreadGrid::leaveCell, this,
            [this](int, int, int, int, bool& cancel) { leaveCell(cancel); });
}

SetGridStore JudgeEditorGrid::rows() const
{
    return SetGridStore(m_session.MainConnection, m_store.setTable(m_setId));
}

void JudgeEditorGrid::prepare()
{
    m.ColumnDef = {};
    try {
        SetGridColumns::SetShowColCollect(m_session.MainConnection, m_setId, m.PersonTypeID, m.ColumnDefs);
    } catch (const db::DbError& error) {
        // The columns read so far stay; the load goes on.
        ui::message(QStringLiteral("SetShowColCollect出错！") + error.code() + QStringLiteral("\n") +
                        error.text(),
                    kSystemTitle, ui::Icon::Critical);
    }
    SetGridColumns::SetColumnTypes(*m_grid, m.ColumnDefs);
}

void JudgeEditorGrid::load()
{
    db::Recordset stored = rows().openRows(m.A0100);
    if (!stored.isEmpty())
        SetGridLoader(m_codes).LoadSetGrid(stored, *m_grid, m.ColumnDefs, kRowHeight);
}

void JudgeEditorGrid::cellChanged(int col, int row)
{
    if (col < 1 || col > m.ColumnDefs.size() || row < 1)
        return;
    const ClsViewColumn& column = m.ColumnDefs.at(col - 1);
    const GridCellChecker::Result result = GridCellChecker::check(column, m_grid->text(col, row));
    using Kind = GridCellChecker::Result::Kind;
    if (result.kind == Kind::Refuse || result.kind == Kind::Unreadable) {
        m.CellCheckFailed = true;
        if (result.emptyBeforeMessage)
            m_grid->setText(col, row, QString());
        ui::message(result.message, result.title, ui::Icon::Information);
        m_grid->setText(col, row, QString());
        return;
    }
    if (result.kind != Kind::Write)
        return;
    // A row that has not been stored yet is written by the next save.
    const QVariant rid = m_grid->rowKey(row);
    if (!rid.isValid() || rid.isNull())
        return;
    const QString sql = QStringLiteral("update %1 set %2=? where RID=? and A0100=?")
                            .arg(rows().table(), db::checkedName(column.FieldName));
    // The row was deleted by another copy since it was shown: say so rather than lose the text.
    if (m_session.MainConnection.execute(sql, {result.value, rid, m.A0100}) == 0)
        throw db::DbError(
            QStringLiteral("-2147217864"),
            QStringLiteral("找不到要更新的记录（RID %1）：读出后它已被他人修改或删除").arg(rid.toString()),
            sql);
}

void JudgeEditorGrid::leaveCell(bool& cancel)
{
    if (!m.CellCheckFailed)
        return;
    cancel = true;
    m.CellCheckFailed = false;
}

void JudgeEditorGrid::command(int index)
{
    if (index < 0 || index > 2)
        return;
    m.CurrentSetID = m_setId;
    GridRowCommands commands(rows(), *m_grid, m.ColumnDefs, kRowHeight);
    switch (index) {
    case 0:
        add(commands);
        break;
    case 1:
        save(commands);
        break;
    case 2:
        commands.deleteActiveRow(m.EditRecordset, m.A0100);
        break;
    }
}

void JudgeEditorGrid::add(GridRowCommands& commands)
{
    const int orderBefore = m.NewOrderID;
    try {
        // The row carries the order number this window gave its judge (0 for a judge it found),
        // written with the row in its one transaction.
        commands.add(
            m.EditRecordset, m.DwNo, [this] { return m_store.EnsurePersonRecord(); }, 0,
            [this] { return m.NewOrderID; });
    } catch (...) {
        // Rolled back, a basic row made for the judge included. The grid shows again what the
        // database holds, without the row that was not written.
        m.NewOrderID = orderBefore;
        SetGridLoader loader(m_codes);
        try {
            commands.reload(m.EditRecordset, m.A0100, loader);
        } catch (...) {
        }
        throw;
    }
}

void JudgeEditorGrid::save(GridRowCommands& commands)
{
    if (m_grid->maxRows() < 1)
        return;
    if (const int row = commands.firstIncompleteRow()) {
        ui::message(QStringLiteral("在第【") + QString::number(row) +
                        QStringLiteral("】行中存在空信息项，请输入完整！"),
                    QStringLiteral("提示"));
        return;
    }
    try {
        const QString personId = m_store.EnsurePersonRecord();
        commands.save(m.EditRecordset, m.DwNo, personId, m.NewOrderID);
    } catch (...) {
        // Rolled back: the judge's earlier rows stand, and the grid keeps what the user typed.
        QString code = QStringLiteral("0");
        QString text;
        try {
            throw;
        } catch (const db::DbError& error) {
            code = error.code();
            text = error.text();
        } catch (const std::exception& error) {
            text = QString::fromUtf8(error.what());
        }
        ui::message(ui::errorNumberAndText(code, text), kSystemTitle, ui::Icon::Critical);
        return;
    }
    ui::message(QStringLiteral("数据保存成功！"), QStringLiteral("提示"), ui::Icon::Information);
}

} // namespace zcps::records
