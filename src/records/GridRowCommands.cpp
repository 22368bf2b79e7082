/*
 * Adds, saves and deletes the rows of a person's set in step with the grid that shows them. Each
 * command runs inside dropOnError and a transaction: the stored rows change first, and row keys or
 * removed rows reach the grid only after the commit. The row key, which is the stored row's RID,
 * links both sides. After an error the working recordset is closed and the grid may differ from
 * the database, so the caller has to call reload before going on.
 */
#include "records/GridRowCommands.h"

#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/Transaction.h"
#include "grid/SpreadGrid.h"
#include "records/GridCellChecker.h"
#include "records/SetGridColumns.h"
#include "records/SetGridLoader.h"

#include <limits>
#include <QHash>

namespace zcps::records {

namespace {

// Status of the last row of a save; the other rows, and a row just added, get kOlderRow.
const QString kCurrentRow = QStringLiteral("1000000000");
const QString kOlderRow = QStringLiteral("0000000000");
// Distance between the ids that save gives to neighbouring rows.
constexpr qint64 kRowStep = 100;

using Lock = db::Recordset::Lock;

// Drops what a failed command left pending in the working recordset, so nothing half-done is sent
// later; the caller reloads it.
template <typename Command> auto dropOnError(db::Recordset& work, Command&& command)
{
    // The transaction lives inside the command, so it has already been unwound when the handler
    // closes the recordset.
    try {
        return command();
    } catch (...) {
        // A failure while closing is swallowed, so the caller gets the original error and not this
        // later one.
        try {
            work.close();
        } catch (...) {
        }
        throw;
    }
}

} // namespace

GridRowCommands::GridRowCommands(SetGridStore store, grid::SpreadGrid& grid, QList<ClsViewColumn> columns,
                                 double rowHeight)
    : m_store(std::move(store)), m_grid(grid), m_columns(std::move(columns)), m_rowHeight(rowHeight)
{}

bool GridRowCommands::add(db::Recordset& work, const QString& dwNo, const std::function<QString()>& personId,
                          int rowLimit, const std::function<int()>& orderId)
{
    // With a limit of 5, a grid of 5 rows is refused and one of 4 still grows; 0 switches the test
    // off.
    if (rowLimit > 0 && m_grid.maxRows() >= rowLimit)
        return false;
    // Keeps the user's column, but at least 1, as the grid may have no active column.
    const int column = m_grid.maxRows() > 0 ? std::max(m_grid.activeCol(), 1) : 1;
    const int row = m_grid.maxRows() + 1;
    // The grid grows before the database is touched, so after an error it holds an extra row until
    // reload.
    m_grid.setMaxRows(row);
    m_grid.setRowHeight(row, m_rowHeight);
    m_grid.setActiveCell(column, row);

    return dropOnError(work, [&] {
        db::Transaction transaction(m_store.connection());
        // Asked for inside the transaction, so that a person created here is rolled back together
        // with the row.
        const QString person = personId();
        m_store.openRows(work, person, Lock::BatchOptimistic);
        const int id = m_store.nextRowId(person);
        work.addNew();
        work.setValue(QStringLiteral("B0110"), dwNo);
        work.setValue(QStringLiteral("A0100"), person);
        work.setValue(QStringLiteral("Status"), kOlderRow);
        work.setValue(QStringLiteral("id"), id);
        if (orderId)
            work.setValue(QStringLiteral("OrderID"), orderId());
        work.updateBatch();
        transaction.commit();
        // The RID can be read once the row has been sent, and goes into the grid only when the
        // commit has succeeded.
        m_grid.setRowKey(row, work.value(QStringLiteral("RID")));
        return true;
    });
}

int GridRowCommands::firstIncompleteRow() const
{
    for (int r = 1; r <= m_grid.maxRows(); ++r) {
        for (int c = 1; c <= m_grid.maxCols(); ++c) {
            if (m_grid.text(c, r).isEmpty())
                return r;
        }
    }
    return 0;
}

// Deletes the person's rows and inserts the grid's rows anew, so a stored row that is missing from
// the grid is gone afterwards.
void GridRowCommands::save(db::Recordset& work, const QString& dwNo, const QString& personId, int orderId)
{
    dropOnError(work, [&] {
        db::Transaction transaction(m_store.connection());

        // The codes of coded columns, from the rows about to be rewritten.
        QHash<qint64, QVariantList> codes;
        // The old rows are read only when at least one column is coded.
        bool coded = false;
        for (const ClsViewColumn& column : m_columns)
            coded = coded || SetGridColumns::isCodeColumn(column);
        if (coded) {
            // This must come before the delete: the cells hold descriptions, so the codes can be
            // had only from the stored rows.
            db::Recordset old = m_store.openRows(personId);
            for (; !old.eof(); old.moveNext()) {
                QVariantList values;
                // One entry per column, with a placeholder for uncoded ones, so that the list can
                // be indexed by column position below.
                for (const ClsViewColumn& column : m_columns)
                    values << (SetGridColumns::isCodeColumn(column) ? old.value(column.FieldName)
                                                                    : QVariant());
                codes.insert(old.value(QStringLiteral("RID")).toLongLong(), values);
            }
        }

        m_store.connection().execute(QStringLiteral("Delete from %1 where A0100=?").arg(m_store.table()),
                                     {personId});
        // Reopened after the delete, so the recordset starts without the old rows and takes the
        // new ones.
        work.close();
        m_store.openRows(work, personId, Lock::BatchOptimistic);

        const int rows = m_grid.maxRows();
        QVariantList keys;
        for (int r = 1; r <= rows; ++r) {
            // Computed in 64 bits, so the test below sees the true product. Row 21474836 gives
            // 2147483600 and still fits; row 21474837 gives 2147483700 and is refused.
            const qint64 id = qint64(r) * kRowStep;
            if (id > std::numeric_limits<qint32>::max())
                throw db::DbError(QStringLiteral("6"), QStringLiteral("溢出"),
                                  QStringLiteral("row id of ") + m_store.table());
            work.addNew();
            work.setValue(QStringLiteral("B0110"), dwNo);
            work.setValue(QStringLiteral("A0100"), personId);
            work.setValue(QStringLiteral("Status"), r == rows ? kCurrentRow : kOlderRow);
            work.setValue(QStringLiteral("OrderID"), orderId);
            work.setValue(QStringLiteral("id"), int(id));
            // Found by the row's old key. A row with no match gets an empty list, and its coded
            // columns then get an invalid QVariant.
            const QVariantList held = codes.value(m_grid.rowKey(r).toLongLong());
            for (int c = 1; c <= m_columns.size(); ++c) {
                const ClsViewColumn& column = m_columns.at(c - 1);
                QVariant value;
                if (SetGridColumns::isCodeColumn(column)) {
                    value = held.value(c - 1);
                } else {
                    const QString text = m_grid.text(c, r);
                    // A text that cannot be converted ends the whole save; the exception leaves
                    // before the commit, so the deleted rows come back with the rollback.
                    const std::optional<QVariant> converted = GridCellChecker::savedValue(column, text);
                    if (!converted)
                        throw db::DbError(QStringLiteral("13"),
                                          QStringLiteral("类型不匹配：第%1行“%2”的内容“%3”")
                                              .arg(r)
                                              .arg(column.Description, text.trimmed()),
                                          QStringLiteral("save ") + m_store.table());
                    value = *converted;
                }
                work.setValue(column.FieldName, value);
            }
            // Sent row by row, so that the new RID can be read while the recordset still stands on
            // that row.
            work.updateBatch();
            keys << work.value(QStringLiteral("RID"));
        }
        transaction.commit();
        // Keys change only after the commit; after a rollback the grid rows still carry the keys
        // of the restored rows.
        for (int r = 1; r <= rows; ++r)
            m_grid.setRowKey(r, keys.at(r - 1));
        return 0;
    });
}

bool GridRowCommands::deleteActiveRow(db::Recordset& work, const QString& personId)
{
    return dropOnError(work, [&] {
        // The recordset may be closed or stand on other rows; it is opened on this person's rows
        // before it is searched.
        if (!m_store.holds(work))
            m_store.openRows(work, personId, Lock::BatchOptimistic);
        if (work.isEmpty())
            return false;
        const int row = m_grid.activeRow();
        // Grid rows count from 1, so an active row of 0 means that there is nothing to delete.
        if (row < 1 || row > m_grid.maxRows())
            return false;
        const QVariant key = m_grid.rowKey(row);
        db::Transaction transaction(m_store.connection());
        // Goes by the key and not by the row's position, so a row that has vanished from the
        // database raises an error and no other row is deleted in its place.
        if (!SetGridStore::moveToKey(work, key))
            throw db::DbError(QStringLiteral("3021"),
                              QStringLiteral("第%1行没有对应的记录，它可能已被删除。").arg(row),
                              QStringLiteral("delete from ") + m_store.table());
        work.deleteCurrent();
        work.updateBatch();
        transaction.commit();
        // The grid row goes after the commit, so a failed delete leaves it visible. The row count
        // is lowered separately and stops at 0.
        m_grid.deleteRows(row);
        m_grid.setMaxRows(std::max(m_grid.maxRows() - 1, 0));
        return true;
    });
}

void GridRowCommands::reload(db::Recordset& work, const QString& personId, SetGridLoader& loader)
{
    // Closing first drops whatever was pending. The grid is then filled from a recordset of its
    // own, and the working one is opened afresh for the next command.
    work.close();
    db::Recordset rows = m_store.openRows(personId);
    loader.LoadSetGrid(rows, m_grid, m_columns, m_rowHeight);
    m_store.openRows(work, personId, Lock::BatchOptimistic);
}

} // namespace zcps::records
