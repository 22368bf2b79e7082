/*
 * Keeps the result of a query in memory as an editable snapshot with a cursor and a filter, and
 * writes changed rows back by their RID. load() reads the rows into blocks of cells and decides
 * whether the set can be written; rebuildView() lists the row indices that pass the filter, and
 * the cursor moves over that list. Edits only mark cells and row states; writeRows() turns pending
 * states into UPDATE, INSERT or DELETE statements. With an optimistic lock that happens at the
 * latest when the cursor leaves the row, otherwise on updateBatch().
 */
#include "db/Recordset.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/FilterCriteria.h"
#include "db/SelectSource.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zcps::db {
namespace {

// Rows live in blocks of this many rows, so that a large snapshot never moves its cells.
constexpr int kBlockShift = 10;
// 1 << 10 gives 1024 rows a block and a mask of 1023, so row 2500 lies in block 2 at place 452.
constexpr int kBlockRows = 1 << kBlockShift;
constexpr int kBlockMask = kBlockRows - 1;

// What writeRows() has to do for a row. setCell() takes Unchanged to Modified but leaves New
// alone, since such a row still needs an INSERT. Gone rows keep their cells and their place in
// storage, so the indices of the other rows stay valid.
enum class RowState : std::uint8_t
{
    Unchanged,
    Modified, // changed columns pending
    New,      // added, not yet inserted
    Deleted,  // delete pending
    Gone,     // deleted and written, or added and dropped: no longer part of the set
};

// Whether an empty text stores Null (every kind but Text), and how values are normalised.
enum class Kind : std::uint8_t
{
    Text,
    Int,
    Float,
    Date,
    Blob
};

DbError closedError(const QString& purpose)
{
    return DbError(QStringLiteral("3704"), QStringLiteral("记录集已关闭"), purpose);
}

// Anything not listed, such as the integer types and bool, counts as Int. The result only steers
// how storable() treats a value before it is written.
Kind kindOfMetaType(int id)
{
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Kind::Text;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return Kind::Date;
    case QMetaType::QByteArray:
        return Kind::Blob;
    default:
        return Kind::Int;
    }
}

Kind kindOfDeclaredType(const QString& declared)
{
    switch (sqliteColumnType(declared)) {
    case ColumnType::Text:
        return Kind::Text;
    case ColumnType::Int:
        return Kind::Int;
    case ColumnType::Float:
        return Kind::Float;
    case ColumnType::Date:
        return Kind::Date;
    case ColumnType::Blob:
        return Kind::Blob;
    }
    return Kind::Text;
}

// "YYYY-MM-DD" without QDate::toString, which is slow enough to show when a snapshot holds
// hundreds of thousands of dates.
QString isoDate(const QDate& date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The digit arithmetic below fits four-digit years only; invalid dates and years outside 0 to
    // 9999 go through Qt instead.
    if (!date.isValid() || y < 0 || y > 9999)
        return date.toString(Qt::ISODate);
    // The text starts uninitialised, so each of its ten characters must be assigned below. For
    // 2024 the year digits come out as 2, 20 % 10 = 0, 202 % 10 = 2 and 4.
    QString s(10, Qt::Uninitialized);
    QChar* p = s.data();
    p[0] = QChar(u'0' + y / 1000);
    p[1] = QChar(u'0' + y / 100 % 10);
    p[2] = QChar(u'0' + y / 10 % 10);
    p[3] = QChar(u'0' + y % 10);
    p[4] = QChar(u'-');
    p[5] = QChar(u'0' + m / 10);
    p[6] = QChar(u'0' + m % 10);
    p[7] = QChar(u'-');
    p[8] = QChar(u'0' + d / 10);
    p[9] = QChar(u'0' + d % 10);
    return s;
}

// Dates read as ISO text on both engines (SQLite already stores them so).
QVariant normalisedDate(const QVariant& v)
{
    // A date with a time loses its milliseconds: 14:07:09.250 reads as 14:07:09. A plain QTime and
    // values that are already text pass through unchanged.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.isNull() ? QVariant() : QVariant(isoDate(v.toDate()));
    case QMetaType::QDateTime:
        return v.isNull() ? QVariant()
                          : QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return v;
    }
}

// Column names looked up without regard to letter case and without building a lower-case copy
// of the name on each read: field reads by name are the windows' most frequent call.
class NameIndex
{
public:
    void clear() { m_slots.clear(); }
    void build(const QStringList& names)
    {
        clear();
        std::size_t size = 8;
        // The table size is a power of two, so that a mask can replace the modulo, and at least
        // twice the number of names: 4 names get 8 slots, 5 names get 16. At least half the slots
        // therefore stay empty, which is what ends the probing in find() and insert().
        while (size < std::size_t(names.size()) * 2)
            size *= 2;
        m_slots.assign(size, {});
        for (int i = 0; i < names.size(); ++i) {
            // When a query returns the same column name twice, the first column keeps the name;
            // the later one can be read by index only.
            if (find(names[i]) < 0)
                insert(names[i], i);
        }
    }
    [[nodiscard]] int find(QStringView name) const
    {
        if (m_slots.empty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing: start at the hashed slot and step on, wrapping at the end, until the
        // name or an empty slot turns up. An empty slot proves the name absent because slots are
        // not removed singly, only cleared together.
        for (std::size_t at = hashOf(name) & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.index < 0)
                return -1;
            if (slot.name.size() == name.size() &&
                QStringView(slot.name).compare(name, Qt::CaseInsensitive) == 0)
                return slot.index;
        }
    }

private:
    struct Slot
    {
        QString name;
        int index = -1;
    };
    // Must give equal hashes to names that differ only in letter case, or find() would start at
    // the wrong slot and miss them. ASCII letters are folded by hand, other characters by Qt.
    static std::size_t hashOf(QStringView s)
    {
        std::size_t h = 1469598103934665603ull;
        for (const QChar c : s) {
            char16_t u = c.unicode();
            if (u < 128)
                u = (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
            else
                u = c.toCaseFolded().unicode();
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
    // Expects a table with a free slot and a name not yet in it; build() sees to both.
    void insert(const QString& name, int index)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = hashOf(name) & mask;
        while (m_slots[at].index >= 0)
            at = (at + 1) & mask;
        m_slots[at] = {name, index};
    }

    std::vector<Slot> m_slots;
};

} // namespace

// The whole state of a recordset. Rows are known by their index in storage, which does not change
// until the next load; visible maps cursor positions to these indices, so filtering and deleting
// never move cells.
struct Recordset::Impl
{
    // Not owned: the connection must outlive the open recordset, since loading and writing go
    // through it.
    Connection* connection = nullptr;
    QString source;
    QVariantList params;
    Lock lock = Lock::ReadOnly;
    bool open = false;

    // Columns.
    QStringList names;
    NameIndex byName;
    // Consulted by storable() only, so the kinds matter just for sets that can be written.
    std::vector<Kind> kinds;
    // -1 when the query returns no RID; the set is then read-only, because updates and deletes
    // find their row by it.
    int ridColumn = -1;
    QString table;
    QString readOnlyReason; // empty when writable

    // Rows: cells in blocks, a state per row, and a bit per changed column of each row.
    int columns = 0;
    int rowCount = 0;
    std::vector<std::vector<QVariant>> blocks;
    std::vector<RowState> states;
    // Stays empty until the first change, so a set that is only read pays nothing for it. It may
    // cover fewer rows than states; isDirty() takes the missing part as unchanged.
    std::vector<std::uint64_t> dirty;
    int dirtyWords = 1;

    // The view: visible row indices and the cursor over them. A row deleted while current stays
    // in the view until the cursor leaves it, so that moveNext goes on to the row after it.
    std::vector<int> visible;
    // Runs from -1, before the first row, to visible.size(), after the last.
    int pos = 0;
    // True while visible[pos] is a deleted row that is still waiting for leaveCurrent() to take it
    // out.
    bool currentDeleted = false;
    QString filterText;
    FilterCriteria filter;

    // --- rows --------------------------------------------------------------------------------
    QVariant* cells(int row) { return &blocks[row >> kBlockShift][std::size_t(row & kBlockMask) * columns]; }
    const QVariant* cells(int row) const
    {
        return &blocks[row >> kBlockShift][std::size_t(row & kBlockMask) * columns];
    }
    // Returns the block that takes the next row. The caller must append exactly one value per
    // column and then raise rowCount, for a full block is recognised by rowCount alone: at 1024,
    // 2048 and so on a new one is started.
    std::vector<QVariant>& blockForAppend()
    {
        if ((rowCount & kBlockMask) == 0) {
            blocks.emplace_back();
            // Reserving the full block up front means that appending rows does not reallocate it,
            // so pointers from cells() stay good.
            blocks.back().reserve(std::size_t(kBlockRows) * columns);
        }
        return blocks.back();
    }
    // Grows the bit array to cover the present rows when needed, which can move it: use the
    // pointer before another row is added. Column 70 of a row is bit 6 of its second word.
    std::uint64_t* dirtyBits(int row)
    {
        const std::size_t need = states.size() * dirtyWords;
        if (dirty.size() < need)
            dirty.resize(need, 0);
        return &dirty[std::size_t(row) * dirtyWords];
    }
    bool isDirty(int row, int column) const
    {
        const std::size_t at = std::size_t(row) * dirtyWords + column / 64;
        return at < dirty.size() && (dirty[at] >> (column % 64) & 1u);
    }
    void clearDirty(int row)
    {
        // A row beyond the end of the array has no bits set and needs no clearing.
        if (std::size_t(row + 1) * dirtyWords <= dirty.size())
            std::fill_n(&dirty[std::size_t(row) * dirtyWords], dirtyWords, 0);
    }
    static bool isPending(RowState s)
    {
        return s == RowState::Modified || s == RowState::New || s == RowState::Deleted;
    }

    // --- cursor ------------------------------------------------------------------------------
    int visibleCount() const { return static_cast<int>(visible.size()) - (currentDeleted ? 1 : 0); }
    // An empty view is at both ends at once, whatever pos says.
    bool atBof() const { return visible.empty() || pos < 0; }
    bool atEof() const { return visible.empty() || pos >= static_cast<int>(visible.size()); }
    bool onRow() const { return !atBof() && !atEof(); }
    // Still gives the storage index of a row deleted while current, unlike requireRow(), which
    // refuses it. updateBatch() relies on this to write such a delete.
    int currentRow() const { return onRow() ? visible[pos] : -1; }

    // Purposes are put together only when an error is thrown: reads must not pay for them.
    static QString purposeOf(const QString& op, const QString& detail)
    {
        return detail.isEmpty() ? op : op + QLatin1Char(' ') + detail;
    }
    void requireOpen(const QString& op, const QString& detail = {}) const
    {
        if (!open)
            throw closedError(purposeOf(op, detail));
    }
    // The row under the cursor, for reading or writing its fields.
    int requireRow(const QString& op, const QString& detail = {}) const
    {
        // Openness is checked first, so a closed recordset reports that it is closed and not that
        // it has no current row.
        requireOpen(op, detail);
        if (!onRow() || currentDeleted)
            throw DbError(QStringLiteral("3021"),
                          QStringLiteral("当前没有记录：已到记录集的开头或末尾，或当前记录已被删除"),
                          purposeOf(op, detail));
        return visible[pos];
    }
    int requireColumn(const QString& name, const QString& op) const
    {
        requireOpen(op, name);
        const int column = byName.find(name);
        if (column < 0)
            throw DbError(QStringLiteral("3265"), QStringLiteral("记录集中没有名为 %1 的字段").arg(name),
                          purposeOf(op, name));
        return column;
    }
    void requireWritable(const QString& op, const QString& detail = {}) const
    {
        requireOpen(op, detail);
        if (!readOnlyReason.isEmpty())
            throw DbError(QStringLiteral("3251"), QStringLiteral("记录集是只读的：") + readOnlyReason,
                          purposeOf(op, detail) +
                              (table.isEmpty() ? QString() : QStringLiteral(" on ") + table));
    }

    // Called before the cursor moves: an optimistic recordset writes the row it leaves (as ADO
    // does), and a row deleted while current drops out of the view. True when that drop already
    // brought the next row under the cursor.
    bool leaveCurrent()
    {
        // If this write throws, the cursor has not moved and the row stays pending, so the caller
        // can correct the value and move again.
        if (lock == Lock::Optimistic && onRow() && isPending(states[visible[pos]]))
            writeRows({visible[pos]});
        if (currentDeleted) {
            currentDeleted = false;
            // Erasing shifts the following rows up under an unchanged pos: with rows 4, 7, 9 in
            // view and 7 deleted at pos 1, pos 1 now holds 9. moveNext() must not step again in
            // that case.
            visible.erase(visible.begin() + pos);
            return true;
        }
        return false;
    }

    // The filter is applied only here, so a row edited later stays in view until the next rebuild
    // even if it no longer matches. The cursor goes to the first row, or to both ends of an empty
    // view.
    void rebuildView()
    {
        visible.clear();
        currentDeleted = false;
        visible.reserve(std::size_t(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            const RowState s = states[std::size_t(r)];
            if (s == RowState::Deleted || s == RowState::Gone)
                continue;
            if (filter.isEmpty() || filter.matches(cells(r)))
                visible.push_back(r);
        }
        pos = 0;
    }

    // --- reading -----------------------------------------------------------------------------
    // Forgets the columns and rows read, not what the recordset was opened on.
    void clearRows()
    {
        names.clear();
        byName.clear();
        kinds.clear();
        blocks.clear();
        states.clear();
        dirty.clear();
        visible.clear();
        rowCount = 0;
        pos = 0;
        currentDeleted = false;
        ridColumn = -1;
    }

    void load()
    {
        // Pending changes of the old rows are dropped here without being written.
        clearRows();

        QSqlQuery q = connection->query(source, params);
        const QSqlRecord record = q.record();
        columns = record.count();
        // One bit per column, rounded up to whole words: 64 columns need one word, 65 need two.
        // The minimum of one keeps the statement cache key from being empty.
        dirtyWords = std::max(1, (columns + 63) / 64);
        std::vector<bool> isDate(std::size_t(columns), false);
        for (int c = 0; c < columns; ++c) {
            const QSqlField field = record.field(c);
            names.push_back(field.name());
            const int type = field.metaType().id();
            kinds.push_back(kindOfMetaType(type));
            isDate[std::size_t(c)] = type == QMetaType::QDate || type == QMetaType::QDateTime;
        }
        const bool anyDate = std::find(isDate.begin(), isDate.end(), true) != isDate.end();

        while (q.next()) {
            std::vector<QVariant>& block = blockForAppend();
            for (int c = 0; c < columns; ++c) {
                if (anyDate && isDate[std::size_t(c)])
                    block.emplace_back(normalisedDate(q.value(c)));
                else
                    block.emplace_back(q.value(c));
            }
            ++rowCount;
        }
        // next() returns false both at the end and on a failure; without this check a broken read
        // would pass for a shorter result.
        if (q.lastError().isValid())
            throw DbError::fromSql(q.lastError(), source);
        states.assign(std::size_t(rowCount), RowState::Unchanged);

        byName.build(names);
        ridColumn = byName.find(u"RID");
        const SelectSource parsed = SelectSource::parse(source);
        table = parsed.table();
        // The first obstacle found is the one that error messages name. An empty reason is what
        // makes the set writable, so each branch has to set or clear it.
        if (lock == Lock::ReadOnly)
            readOnlyReason = QStringLiteral("以只读方式打开");
        else if (!parsed.isSingleTable())
            readOnlyReason = parsed.reason();
        else if (ridColumn < 0)
            readOnlyReason = QStringLiteral("记录中没有 RID 列");
        else
            readOnlyReason.clear();
        if (readOnlyReason.isEmpty() && connection->engine() == Engine::Sqlite)
            readDeclaredTypes();
    }

    // SQLite result columns carry no type of their own; the table's declared types tell.
    void readDeclaredTypes()
    {
        // Columns the table does not declare, such as computed ones, match no row below and keep
        // the kind Text.
        std::fill(kinds.begin(), kinds.end(), Kind::Text);
        QSqlQuery q =
            connection->query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        while (q.next()) {
            const int column = byName.find(q.value(0).toString());
            if (column >= 0)
                kinds[std::size_t(column)] = kindOfDeclaredType(q.value(1).toString());
        }
    }

    // --- writing -----------------------------------------------------------------------------
    QVariant storable(int column, const QVariant& value) const
    {
        if (value.isNull())
            return {};
        const Kind kind = kinds[std::size_t(column)];
        const int type = value.metaType().id();
        if (kind == Kind::Text) {
            // A null QString becomes an empty text, so that a Text column receives empty text and
            // not NULL.
            if (type == QMetaType::QString)
                return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
            if (type == QMetaType::QByteArray)
                return value;
            return QVariant(value.toString());
        }
        if (type != QMetaType::QString)
            return kind == Kind::Date ? normalisedDate(value) : value;
        const QString s = value.toString();
        if (s.isEmpty())
            return {};
        // Numbers typed as text are kept as numbers, as a requery would read them; anything else
        // goes to the engine as it is and fails there if it must.
        bool ok = false;
        // "12" is kept as the number 12, while "12.5", "12a" or a number too large for 64 bits
        // stays text.
        if (kind == Kind::Int) {
            const qlonglong n = s.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        } else if (kind == Kind::Float) {
            const double n = s.toDouble(&ok);
            if (ok)
                return QVariant(n);
        }
        return value;
    }

    void setCell(int row, int column, const QVariant& value)
    {
        cells(row)[column] = value;
        // Marks the column even when the value equals the old one, so assigning a field is enough
        // to have it written.
        dirtyBits(row)[column / 64] |= std::uint64_t(1) << (column % 64);
        if (states[std::size_t(row)] == RowState::Unchanged)
            states[std::size_t(row)] = RowState::Modified;
    }

    // Prepared statements of one write, one per distinct set of changed columns.
    struct Statements
    {
        QHash<QByteArray, QSqlQuery> updates;
        QHash<QByteArray, QSqlQuery> inserts;
        std::optional<QSqlQuery> remove;
    };

    // Rows with the same set of changed columns share one statement, so a batch that edits one
    // column in 500 rows prepares once. The reference lasts until the next insertion into the same
    // cache; writeRows() is done with it before asking again.
    QSqlQuery& prepared(QHash<QByteArray, QSqlQuery>& cache, int row, bool insert)
    {
        // This key only points into the dirty bits and is good for the lookup; the insertion below
        // makes a copy of its own that outlives them.
        const QByteArray key = QByteArray::fromRawData(reinterpret_cast<const char*>(dirtyBits(row)),
                                                       qsizetype(dirtyWords * sizeof(std::uint64_t)));
        auto it = cache.find(key);
        if (it != cache.end())
            return it.value();

        QStringList changed;
        for (int c = 0; c < columns; ++c) {
            if (isDirty(row, c)) {
                // Names go into the SQL text unquoted, so a column whose name is not a plain
                // identifier cannot be written.
                if (!isPlainName(names[c]))
                    throw DbError(QStringLiteral("3251"),
                                  QStringLiteral("列“%1”不能写回数据库").arg(names[c]), table);
                changed << names[c];
            }
        }
        QString sql;
        if (insert) {
            // A new row without any assigned field still has to be inserted, and a column list
            // cannot be empty.
            if (changed.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
            } else {
                QStringList marks;
                marks.fill(QStringLiteral("?"), changed.size());
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, changed.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            sql += connection->dialect().returningRid();
        } else {
            // Changed columns A and B give "SET A = ?, B = ? WHERE RID = ?". The list is not empty
            // here, because a row becomes Modified only through setCell(), which marks a column.
            sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE RID = ?")
                      .arg(table, changed.join(QStringLiteral(" = ?, ")));
        }
        QSqlQuery q(connection->database());
        if (!q.prepare(sql))
            throw connection->failure(q.lastError(), sql);
        return cache.insert(QByteArray(key.constData(), key.size()), q).value();
    }

    // Binds the changed columns in column order; returns how many.
    int bindChanged(QSqlQuery& q, int row)
    {
        // The order must match the one in which prepared() listed the names; both walk the columns
        // upwards and skip those without a bit.
        const QVariant* cell = cells(row);
        int at = 0;
        for (int c = 0; c < columns; ++c) {
            if (isDirty(row, c))
                q.bindValue(at++, cell[c]);
        }
        return at;
    }

    [[noreturn]] void rowNotFound(const QSqlQuery& q, int row) const
    {
        throw DbError(QStringLiteral("-2147217864"),
                      QStringLiteral("找不到要更新的记录（RID %1）：读出后它已被他人修改或删除")
                          .arg(cells(row)[ridColumn].toString()),
                      q.lastQuery());
    }

    // Writes the pending change of each row given, in order. More than one row runs in a
    // transaction of its own unless the caller holds one; the rows stay pending unless all succeed.
    void writeRows(const std::vector<int>& rows)
    {
        if (rows.empty())
            return;
        connection->ensureOpen(QStringLiteral("write ") + table);
        // Declared first so that it goes last: statements are released after the rollback, never
        // inside an aborted server transaction.
        Statements statements;
        std::optional<Transaction> transaction;
        // A single row is a single statement and needs no transaction of its own.
        if (rows.size() > 1 && !connection->inTransaction())
            transaction.emplace(*connection);

        std::vector<std::pair<int, QVariant>> newRids;
        for (const int row : rows) {
            switch (states[std::size_t(row)]) {
            case RowState::Modified: {
                QSqlQuery& q = prepared(statements.updates, row, false);
                // The changed columns take places 0 to n - 1, and the returned n is the place of
                // the RID: with two changes it is bound at 2.
                q.bindValue(bindChanged(q, row), cells(row)[ridColumn]);
                if (!q.exec())
                    throw connection->failure(q.lastError(), q.lastQuery());
                // A statement that matches no row is no SQL error, so the count has to be checked,
                // or the change would be lost unnoticed.
                if (q.numRowsAffected() == 0)
                    rowNotFound(q, row);
                break;
            }
            case RowState::New: {
                QSqlQuery& q = prepared(statements.inserts, row, true);
                bindChanged(q, row);
                if (!q.exec())
                    throw connection->failure(q.lastError(), q.lastQuery());
                QVariant rid;
                // An engine whose dialect adds a returning clause hands the RID back as a result
                // row; otherwise the driver is asked for the last inserted one.
                if (connection->dialect().returningRid().isEmpty())
                    rid = q.lastInsertId();
                else if (q.next())
                    rid = q.value(0);
                // Closes the returned result before the statement runs for another row or the
                // transaction commits.
                q.finish();
                // The RID is held back until the commit: had a later row failed, the snapshot
                // would otherwise show the RID of a row that was rolled back.
                newRids.emplace_back(row, rid);
                break;
            }
            case RowState::Deleted: {
                if (!statements.remove) {
                    const QString sql = QStringLiteral("DELETE FROM %1 WHERE RID = ?").arg(table);
                    statements.remove.emplace(connection->database());
                    if (!statements.remove->prepare(sql))
                        throw connection->failure(statements.remove->lastError(), sql);
                }
                QSqlQuery& q = *statements.remove;
                q.bindValue(0, cells(row)[ridColumn]);
                if (!q.exec())
                    throw connection->failure(q.lastError(), q.lastQuery());
                if (q.numRowsAffected() == 0)
                    rowNotFound(q, row);
                break;
            }
            case RowState::Unchanged:
            case RowState::Gone:
                break;
            }
        }
        if (transaction)
            transaction->commit();

        // Only now is the change written for good.
        for (const auto& [row, rid] : newRids)
            cells(row)[ridColumn] = rid;
        for (const int row : rows) {
            RowState& s = states[std::size_t(row)];
            // Deleted rows become Gone, Gone rows stay so, and the others now match the database.
            s = s == RowState::Deleted ? RowState::Gone : (s == RowState::Gone ? s : RowState::Unchanged);
            clearDirty(row);
        }
    }

    void reset()
    {
        open = false;
        clearRows();
        columns = 0;
        table.clear();
        readOnlyReason.clear();
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}

Recordset::Recordset(Connection& connection, const QString& sql, Lock lock, const QVariantList& params)
    : d(std::make_unique<Impl>())
{
    open(connection, sql, lock, params);
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// The shared closed object must stay unchanged. That holds because open() makes a new Impl first
// and the other changing methods stop when the set is not open.
Recordset::Impl& Recordset::self() const
{
    // A moved-from recordset reads as closed.
    static Impl closed;
    return d ? *d : closed;
}

void Recordset::open(Connection& connection, const QString& sql, Lock lock, const QVariantList& params)
{
    if (!d)
        d = std::make_unique<Impl>();
    self().reset();
    self().connection = &connection;
    self().source = sql;
    self().params = params;
    self().lock = lock;
    self().filterText.clear();
    self().filter = {};
    // open is set only after loading succeeds, so a failing query leaves the recordset closed.
    self().load();
    self().open = true;
    self().rebuildView();
}

void Recordset::close()
{
    if (!self().open)
        return;
    // Closing leaves the row as a move would: an optimistic recordset writes it first.
    std::optional<DbError> error;
    // Only the current row can be pending under an optimistic lock. Under other locks, changes not
    // yet sent by updateBatch() are dropped.
    if (self().lock == Lock::Optimistic && self().onRow() &&
        Impl::isPending(self().states[std::size_t(self().currentRow())])) {
        try {
            self().writeRows({self().currentRow()});
        } catch (const DbError& e) {
            // The error is kept until the reset is done, so that the recordset is closed even when
            // the last write fails.
            error = e;
        }
    }
    self().reset();
    if (error)
        throw *error;
}

bool Recordset::isOpen() const
{
    return self().open;
}

int Recordset::recordCount() const
{
    self().requireOpen(QStringLiteral("record count"));
    return self().visibleCount();
}

bool Recordset::eof() const
{
    self().requireOpen(QStringLiteral("EOF"));
    return self().atEof();
}

bool Recordset::bof() const
{
    self().requireOpen(QStringLiteral("BOF"));
    return self().atBof();
}

int Recordset::absolutePosition() const
{
    self().requireOpen(QStringLiteral("absolute position"));
    // Positions count from 1. Before the first row the answer is -2, after the last -3, and an
    // empty view also gives -3.
    if (self().atBof())
        return self().visible.empty() ? -3 : -2;
    if (self().atEof())
        return -3;
    return self().pos + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    const QString purpose = QStringLiteral("absolute position %1").arg(position);
    self().requireOpen(purpose);
    if (position < 1 || position > self().visibleCount())
        throw DbError(QStringLiteral("3001"),
                      QStringLiteral("记录位置 %1 超出范围 1..%2").arg(position).arg(self().visibleCount()),
                      purpose);
    // The range check above already leaves out a row deleted while current, so it fits the view
    // after this call. With five rows and the third deleted, position 3 is the former fourth row.
    self().leaveCurrent();
    self().pos = position - 1;
}

void Recordset::moveFirst()
{
    self().requireOpen(QStringLiteral("move first"));
    self().leaveCurrent();
    self().pos = 0;
}

void Recordset::moveNext()
{
    self().requireOpen(QStringLiteral("move next"));
    if (self().atEof())
        throw DbError(QStringLiteral("3021"), QStringLiteral("已到记录集末尾"), QStringLiteral("move next"));
    if (!self().leaveCurrent())
        ++self().pos;
}

void Recordset::movePrevious()
{
    self().requireOpen(QStringLiteral("move previous"));
    if (self().atBof())
        throw DbError(QStringLiteral("3021"), QStringLiteral("已到记录集开头"),
                      QStringLiteral("move previous"));
    self().leaveCurrent();
    // From the end, pos equals the size and lands on the last row. After a deletion the next row
    // has moved up to pos, so stepping back by one still reaches the row before the deleted one.
    self().pos = std::min(self().pos, static_cast<int>(self().visible.size())) - 1;
}

void Recordset::moveLast()
{
    self().requireOpen(QStringLiteral("move last"));
    self().leaveCurrent();
    // An empty view gives -1, which counts as both ends like any other position there.
    self().pos = static_cast<int>(self().visible.size()) - 1;
}

int Recordset::fieldCount() const
{
    return self().open ? self().columns : 0;
}

QString Recordset::fieldName(int index) const
{
    self().requireOpen(QStringLiteral("field name"));
    if (index < 0 || index >= self().columns)
        throw DbError(QStringLiteral("3265"), QStringLiteral("记录集中没有第 %1 个字段").arg(index),
                      QStringLiteral("field name"));
    return self().names[index];
}

int Recordset::fieldIndex(const QString& name) const
{
    if (!self().open)
        return -1;
    return self().byName.find(name);
}

QVariant Recordset::value(const QString& name) const
{
    const QString op = QStringLiteral("read field");
    const int column = self().requireColumn(name, op);
    return self().cells(self().requireRow(op, name))[column];
}

QVariant Recordset::value(int index) const
{
    const QString op = QStringLiteral("read field");
    // A closed recordset has no columns, so it normally fails here and openness need not be tested
    // on each read.
    if (index < 0 || index >= self().columns) {
        self().requireOpen(op, QString::number(index));
        throw DbError(QStringLiteral("3265"), QStringLiteral("记录集中没有第 %1 个字段").arg(index),
                      Impl::purposeOf(op, QString::number(index)));
    }
    // requireRow() is called only to throw the fitting error; ordinary reads thus avoid building
    // the index text.
    if (!self().onRow() || self().currentDeleted)
        self().requireRow(op, QString::number(index));
    return self().cells(self().visible[std::size_t(self().pos)])[index];
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    const QString op = QStringLiteral("write field");
    const int column = self().requireColumn(name, op);
    self().requireWritable(op, name);
    const int row = self().requireRow(op, name);
    // Updates and deletes find their row by the RID in the snapshot, so it may be chosen only
    // before the row is first inserted.
    if (column == self().ridColumn && self().states[std::size_t(row)] != RowState::New)
        throw DbError(QStringLiteral("3251"), QStringLiteral("RID 是记录的主键，不能修改"),
                      Impl::purposeOf(op, name));
    self().setCell(row, column, self().storable(column, value));
}

void Recordset::addNew()
{
    self().requireWritable(QStringLiteral("add new"));
    // May write the old row and throw; nothing has been added at that point.
    self().leaveCurrent();
    std::vector<QVariant>& block = self().blockForAppend();
    // The cells start null without being marked as changed, so the INSERT leaves them out and the
    // database fills in its defaults.
    for (int c = 0; c < self().columns; ++c)
        block.emplace_back();
    const int row = self().rowCount++;
    self().states.push_back(RowState::New);
    if (!self().dirty.empty())
        self().dirty.resize(self().states.size() * self().dirtyWords, 0);
    // The new row is shown at the end even if it does not pass the filter.
    self().visible.push_back(row);
    self().pos = static_cast<int>(self().visible.size()) - 1;
}

void Recordset::update()
{
    self().requireWritable(QStringLiteral("update"));
    // A batch-optimistic recordset keeps the change until updateBatch.
    if (self().lock != Lock::Optimistic || !self().onRow() || self().currentDeleted)
        return;
    const int row = self().currentRow();
    if (Impl::isPending(self().states[std::size_t(row)]))
        self().writeRows({row});
}

void Recordset::updateBatch(Affect which)
{
    self().requireWritable(QStringLiteral("update batch"));
    std::vector<int> rows;
    if (which == Affect::Current) {
        const int row = self().currentRow();
        if (row >= 0 && Impl::isPending(self().states[std::size_t(row)]))
            rows.push_back(row);
    } else {
        // Goes through storage and not the view, so pending rows hidden by the filter and rows
        // already deleted are written too. The order is that of reading, with added rows last.
        for (int r = 0; r < self().rowCount; ++r) {
            if (Impl::isPending(self().states[std::size_t(r)]))
                rows.push_back(r);
        }
    }
    self().writeRows(rows);
}

void Recordset::deleteCurrent()
{
    self().requireWritable(QStringLiteral("delete"));
    const int row = self().requireRow(QStringLiteral("delete"));
    RowState& state = self().states[std::size_t(row)];
    // The row never reached the database, so dropping it takes no statement.
    if (state == RowState::New) {
        state = RowState::Gone;
        self().clearDirty(row);
    } else if (self().lock == Lock::Optimistic) {
        // writeRows() picks the statement by state, so Deleted has to be set before the call. If
        // the delete fails, the former state returns and with it any pending edits.
        const RowState before = state;
        state = RowState::Deleted;
        try {
            self().writeRows({row});
        } catch (...) {
            state = before;
            throw;
        }
    } else {
        state = RowState::Deleted;
    }
    // The row stays under the cursor but can no longer be read; the next move takes it out of the
    // view.
    self().currentDeleted = true;
}

bool Recordset::hasPendingChanges() const
{
    if (!self().open)
        return false;
    return std::any_of(self().states.begin(), self().states.end(),
                       [](RowState s) { return Impl::isPending(s); });
}

void Recordset::setFilter(const QString& criteria)
{
    self().requireOpen(QStringLiteral("filter"));
    // Parsed before anything else happens, so faulty criteria leave the cursor, the pending row
    // and the old filter as they were.
    FilterCriteria parsed = FilterCriteria::parse(
        criteria, [this](const QString& name) { return fieldIndex(name); },
        QStringLiteral("filter ") + criteria);
    self().leaveCurrent();
    self().filter = std::move(parsed);
    self().filterText = criteria;
    self().rebuildView();
}

QString Recordset::filter() const
{
    return self().filterText;
}

bool Recordset::find(const QString& criteria)
{
    const QString purpose = QStringLiteral("find ") + criteria;
    self().requireOpen(purpose);
    const FilterCriteria parsed = FilterCriteria::parse(
        criteria, [this](const QString& name) { return fieldIndex(name); }, purpose);
    if (parsed.termCount() != 1)
        throw DbError(QStringLiteral("3001"), QStringLiteral("查找条件只能含一个比较"), purpose);
    if (self().atEof())
        return false;
    self().leaveCurrent();
    const int count = static_cast<int>(self().visible.size());
    // The search begins with the current row itself, so to find the next match call moveNext()
    // first. From before the first row it begins at row 0.
    for (int p = std::max(self().pos, 0); p < count; ++p) {
        if (parsed.matches(self().cells(self().visible[std::size_t(p)]))) {
            self().pos = p;
            return true;
        }
    }
    // Without a match the cursor ends after the last row, and eof() is true.
    self().pos = count;
    return false;
}

void Recordset::requery()
{
    self().requireOpen(QStringLiteral("requery"));
    // Should loading fail, the recordset stays closed.
    self().open = false;
    self().load();
    // Must come before the filter is parsed: fieldIndex() answers -1 for every name while the set
    // is closed.
    self().open = true;
    // The filter stays; it is checked against the columns the source now returns.
    try {
        self().filter = FilterCriteria::parse(
            self().filterText, [this](const QString& name) { return fieldIndex(name); },
            QStringLiteral("filter ") + self().filterText);
    } catch (const DbError&) {
        // A filter naming a column that is gone is dropped, and the error still reaches the
        // caller, but the recordset stays open with its rows unfiltered.
        self().filter = {};
        self().filterText.clear();
        self().rebuildView();
        throw;
    }
    self().rebuildView();
}

bool Recordset::isWritable() const
{
    return self().open && self().readOnlyReason.isEmpty();
}

QString Recordset::tableName() const
{
    return self().table;
}

const QString& Recordset::source() const
{
    // Survives close(); the reference shows the new text after another open().
    return self().source;
}

} // namespace zcps::db
