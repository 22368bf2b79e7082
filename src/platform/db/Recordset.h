#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace zcps::db {

// A client-side snapshot of a query's rows, with the cursor operations the windows use.
// Writes go back by the RID surrogate key; a recordset over a join, or one whose rows carry
// no RID, is read-only and says so when written.
class Recordset
{
public:
    enum class Lock { ReadOnly, Optimistic, BatchOptimistic };
    enum class Affect { Current, All };

    Recordset();
    Recordset(Connection& connection, const QString& sql, Lock lock = Lock::ReadOnly,
              const QVariantList& params = {});
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    void open(Connection& connection, const QString& sql, Lock lock = Lock::ReadOnly,
              const QVariantList& params = {});
    // Leaves the current row as a move would (an optimistic recordset writes its pending change,
    // and is closed even when that fails). Destroying an open recordset drops pending changes.
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] int state() const { return isOpen() ? 1 : 0; }

    // Counts and positions see only the rows the filter lets through (deleted rows never).
    [[nodiscard]] int recordCount() const;
    [[nodiscard]] bool eof() const;
    [[nodiscard]] bool bof() const;
    [[nodiscard]] bool isEmpty() const { return recordCount() == 0; }
    // 1-based; setting it moves the cursor. -2 at BOF, -3 at EOF.
    [[nodiscard]] int absolutePosition() const;
    void setAbsolutePosition(int position);
    // Optimistic: moving off a changed or added row writes it first. moveNext at EOF and
    // movePrevious at BOF throw.
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    [[nodiscard]] int fieldCount() const;
    [[nodiscard]] QString fieldName(int index) const;
    // Names match without regard to letter case; -1 when absent.
    [[nodiscard]] int fieldIndex(const QString& name) const;
    [[nodiscard]] bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Null stays distinct from the empty text. Dates read as "YYYY-MM-DD" text on both engines.
    [[nodiscard]] QVariant value(const QString& name) const;
    [[nodiscard]] QVariant value(int index) const;
    // The value as text, Null as the empty text (not trimmed).
    [[nodiscard]] QString text(const QString& name) const;
    // Writes a column of the current row; an empty text in a non-text column stores Null.
    void setValue(const QString& name, const QVariant& value);

    void addNew();
    // Optimistic: writes the current row now. Batch-optimistic: the change stays pending.
    void update();
    // Writes the pending changes of every row, or of the current row only.
    void updateBatch(Affect which = Affect::All);
    // Optimistic: deletes at once. Batch-optimistic: pending until updateBatch.
    void deleteCurrent();
    [[nodiscard]] bool hasPendingChanges() const;

    // Column comparisons (=, <>, <, >, <=, >=, like with %) joined by "and"; values compare without
    // regard to letter case. The empty text shows all rows again. Moves to the first visible row.
    void setFilter(const QString& criteria);
    [[nodiscard]] QString filter() const;
    // Moves forward from the current row to the first row that matches one comparison; EOF when none.
    bool find(const QString& criteria);
    // Runs the source again, dropping pending changes.
    void requery();

    [[nodiscard]] bool isWritable() const;
    [[nodiscard]] QString tableName() const;
    [[nodiscard]] const QString& source() const;

private:
    struct Impl;
    Impl& self() const;
    std::unique_ptr<Impl> d;
};

} // namespace zcps::db
