/*
 * Reads and writes a person's rows, one table per set and person type. Most edits go through the
 * shared EditRecordset: openEditSet points it at a set, saveField changes and sends a row,
 * releaseEditSet drops it. A0100, NewOrderID and CurrentSetID are shared with the editor and its
 * parts, so methods here update the person's id and number only after the row is written.
 */
#include "records/PersonRecordStore.h"

#include "app/Session.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "records/BindingTag.h"
#include "records/RecordEditorConfig.h"
#include "startup/SharedData.h"

#include <QUuid>

namespace zcps::records {

namespace {

const QString kBasicSet = QStringLiteral("A001");
const QString kCurrentRow = QStringLiteral("1000000000");
constexpr int kSingleRowId = 100;

} // namespace

PersonRecordStore::PersonRecordStore(Session& session, const RecordEditorConfig& config,
                                     ApplicantEditorMembers& members)
    : m_session(session), m_config(config), m(members)
{}

// Set id and person type are joined, so "A001" and "A003" give "A001A003". The result goes through
// checkedName because a table name cannot be bound as a parameter.
QString PersonRecordStore::setTable(const QString& setId) const
{
    return db::checkedName(setId + m.PersonTypeID);
}

QString PersonRecordStore::newPersonId()
{
    // 36 characters in groups of 8-4-4-4-12, without braces and in upper case.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// With no current person the filter is dropped and the rows of all persons in the table come back,
// unlike openPersonRows, which always filters by A0100.
db::Recordset PersonRecordStore::openSetRows(const QString& setId) const
{
    const QString table = setTable(setId);
    if (m.A0100.isEmpty())
        return db::Recordset(m_session.MainConnection,
                             QStringLiteral("Select * from %1 order by RID").arg(table));
    return db::Recordset(m_session.MainConnection,
                         QStringLiteral("Select * from %1 where A0100=? order by RID").arg(table),
                         db::Recordset::Lock::ReadOnly, {m.A0100});
}

// Leaves the new row pending: the caller must still call update or updateBatch, and may set
// further fields before that.
void PersonRecordStore::addPersonRow(db::Recordset& rows, const QString& personId, int orderId) const
{
    rows.addNew();
    rows.setValue(QStringLiteral("B0110"), m.DwNo);
    rows.setValue(QStringLiteral("A0100"), personId);
    rows.setValue(QStringLiteral("Status"), kCurrentRow);
    rows.setValue(QStringLiteral("OrderID"), orderId);
    rows.setValue(QStringLiteral("id"), kSingleRowId);
}

void PersonRecordStore::createNewPerson()
{
    releaseEditSet();
    const QString table = setTable(kBasicSet);
    // The condition is never true, so the recordset brings the table's columns but no rows and
    // serves only for adding.
    m.EditRecordset.open(m_session.MainConnection, QStringLiteral("Select * from %1 where 1<>1").arg(table),
                         db::Recordset::Lock::BatchOptimistic);
    const QString personId = newPersonId();
    const int orderId = startup::NextOrderNumber(m_session.MainConnection, m.PersonTypeID);
    addPersonRow(m.EditRecordset, personId, orderId);
    m.EditRecordset.setValue(QStringLiteral("A0101"), QStringLiteral("新人"));
    m.EditRecordset.updateBatch();
    // Set after updateBatch, so a failed insert leaves the window on its former person and number.
    m.A0100 = personId;
    m.NewOrderID = orderId;
}

// Returns the id of the person's basic row, adding the row if it is missing. It works on a
// recordset of its own, so saveField can call it while EditRecordset is open on another set.
QString PersonRecordStore::EnsurePersonRecord()
{
    db::Recordset person(
        m_session.MainConnection,
        QStringLiteral("Select * from %1 where A0100=? order by RID").arg(setTable(kBasicSet)),
        db::Recordset::Lock::Optimistic, {m.A0100});
    if (!person.isEmpty()) {
        // A row that is found leaves NewOrderID as it was; only a newly added row gets a number.
        m.A0100 = person.text(QStringLiteral("A0100"));
        return m.A0100;
    }
    // A window that knows its person keeps the id, so rows already written stay with their person.
    const QString personId = m.A0100.isEmpty() ? newPersonId() : m.A0100;
    const int orderId = startup::NextOrderNumber(m_session.MainConnection, m.PersonTypeID);
    addPersonRow(person, personId, orderId);
    person.update();
    // A caller that rolls back its transaction afterwards must restore these members itself, as
    // StorePaperDocument does.
    m.NewOrderID = orderId;
    m.A0100 = personId;
    return personId;
}

// Reuses the open recordset when both set and table match. It keeps the A0100 it was opened with,
// so changing to another person requires releaseEditSet first.
void PersonRecordStore::openEditSet(const QString& setId)
{
    const QString table = setTable(setId);
    // Another part may have left EditRecordset on a different table under the same set id.
    if (sameName(m.CurrentSetID, setId) && m.EditRecordset.isOpen() &&
        sameName(m.EditRecordset.tableName(), table))
        return;
    releaseEditSet();
    openPersonRows(setId, m.EditRecordset);
    // Set last: if opening throws, the id stays empty and the next call opens the set afresh.
    m.CurrentSetID = setId;
}

void PersonRecordStore::openPersonRows(const QString& setId, db::Recordset& rows) const
{
    rows.open(m_session.MainConnection,
              QStringLiteral("Select * from %1 where A0100=? order by RID").arg(setTable(setId)),
              db::Recordset::Lock::BatchOptimistic, {m.A0100});
}

// Writes one field and returns true, or returns false with nothing written when the set has no row
// for the person and is not among ownRowSets. Database errors are passed on after the edit set is
// released.
bool PersonRecordStore::saveField(const QString& setId, const QString& fieldName, const QVariant& value)
{
    (void)db::checkedName(fieldName);
    try {
        openEditSet(setId);
        db::Recordset& rows = m.EditRecordset;
        QString personId;
        // Stays at -1 unless a basic row is added here, so any order number from 0 upward is
        // recognised below as new.
        int createdOrder = -1;
        if (rows.isEmpty()) {
            // A missing basic row is added through EditRecordset itself, so it reaches the table
            // together with the edited field. A known A0100 is kept, so rows of other sets still
            // belong to it.
            if (sameName(setId, kBasicSet)) {
                personId = m.A0100.isEmpty() ? newPersonId() : m.A0100;
                createdOrder = startup::NextOrderNumber(m_session.MainConnection, m.PersonTypeID);
                addPersonRow(rows, personId, createdOrder);
            } else if (m_config.ownRowSets.contains(setId, Qt::CaseInsensitive)) {
                // Writes the basic row first if there is none, so that NewOrderID is current for
                // the row added next.
                personId = EnsurePersonRecord();
                addPersonRow(rows, personId, m.NewOrderID);
            } else {
                return false;
            }
        } else {
            // The cursor may stand before or after the rows; otherwise the current row is the one
            // changed.
            if (rows.eof() || rows.bof())
                rows.moveFirst();
            personId = rows.text(QStringLiteral("A0100"));
        }
        rows.setValue(fieldName, value);
        rows.updateBatch();
        // The members change only once the batch is written.
        if (!personId.isEmpty())
            m.A0100 = personId;
        if (createdOrder >= 0)
            m.NewOrderID = createdOrder;
        return true;
    } catch (...) {
        // Drops the pending change, so a later save does not send it again.
        releaseEditSet();
        throw;
    }
}

// Replaces the whole unit table by a single row for DwNo. Delete and insert share one transaction,
// so a failed insert does not leave the table empty.
void PersonRecordStore::rewriteUnitTable(const QString& description)
{
    const QString table = db::checkedName(m_config.unitTable);
    db::Connection& connection = m_session.MainConnection;
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("Delete from %1").arg(table));
    connection.execute(
        QStringLiteral("Insert into %1 (CodeID, codelevel, Code, Description, PPtr, CPtr, Dtype, flag) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table),
        {QStringLiteral("UN"), 1, m.DwNo, description, QStringLiteral("UN"), 0, QStringLiteral("C001"), 1});
    transaction.commit();
}

// Any non-empty unitFlag selects the unit table and makes codeSet irrelevant. Without it an empty
// code runs no query and gives an empty text.
QString PersonRecordStore::CodeDescription(const QString& codeSet, const QString& code,
                                           const QString& unitFlag) const
{
    db::Connection& connection = m_session.MainConnection;
    QVariant description;
    if (!unitFlag.isEmpty()) {
        description = connection.scalar(QStringLiteral("select Description from %1 where code=? order by RID")
                                            .arg(db::checkedName(m_config.unitTable)),
                                        {code});
    } else if (!code.isEmpty()) {
        description = connection.scalar(
            QStringLiteral("select Description from sr_codeitem where codeid=? and code=? order by RID"),
            {codeSet, code});
    }
    // isNull holds both for a QVariant that was never filled and for a database Null, so both
    // become an empty string.
    return description.isNull() ? QString() : description.toString();
}

// Asks the database directly, so a change still pending in EditRecordset is not seen. With several
// rows the lowest RID counts.
QVariant PersonRecordStore::storedValue(const QString& setId, const QString& fieldName) const
{
    const QVariant value =
        m_session.MainConnection.scalar(QStringLiteral("select %1 from %2 where A0100=? order by RID")
                                            .arg(db::checkedName(fieldName), setTable(setId)),
                                        {m.A0100});
    return value.isValid() ? value : QVariant();
}

void PersonRecordStore::openGridCodeList()
{
    QStringList marks;
    QVariantList codeSets;
    // Marks and values grow in the same pass, so each placeholder meets its own code set; two sets
    // give "codeid=? or codeid=?".
    for (const QString& codeSet : m_config.gridCodeSets) {
        marks << QStringLiteral("codeid=?");
        codeSets << codeSet;
    }
    m.GridCodeList.open(m_session.MainConnection,
                        QStringLiteral("Select * From sr_CodeItem where %1 order by RID")
                            .arg(marks.join(QStringLiteral(" or "))),
                        db::Recordset::Lock::ReadOnly, codeSets);
}

void PersonRecordStore::releaseEditSet()
{
    // Cleared even if nothing is open or closing fails, so openEditSet cannot take a dropped set
    // for the current one. Since errors from close are swallowed, saveField can call this in its
    // catch block and still rethrow the original error.
    m.CurrentSetID.clear();
    if (!m.EditRecordset.isOpen())
        return;
    try {
        m.EditRecordset.close();
    } catch (...) {
        // A batch recordset writes nothing when it closes; nothing to lose here.
    }
}

} // namespace zcps::records
