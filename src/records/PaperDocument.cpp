/*
 * Checks a senior applicant's paper and stores it. standing() tells whether a paper may be added,
 * StorePaperDocument writes the file, and applyExitRule tests for the row on leaving. The queries
 * name the A001 person type's tables directly, so the class serves that type only. Person id and
 * order number are shared with the editor through the members reference.
 */
#include "records/PaperDocument.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Stream.h"
#include "db/Transaction.h"
#include "records/ApplicantEditorMembers.h"
#include "records/PersonRecordStore.h"

namespace zcps::records {

namespace {

const QString kSenior = QStringLiteral("01");
const QString kCurrentRow = QStringLiteral("1000000000");
constexpr int kSingleRowId = 100;

} // namespace

PaperDocument::PaperDocument(db::Connection& connection, ApplicantEditorMembers& members,
                             PersonRecordStore& store)
    : m_connection(connection), m(members), m_store(store)
{}

PaperDocument::Standing PaperDocument::standing() const
{
    db::Recordset person(m_connection, QStringLiteral("Select * from A001A001 where A0100=? order by RID"),
                         db::Recordset::Lock::ReadOnly, {m.A0100});
    if (person.isEmpty())
        return Standing::NoPerson;
    return person.text(QStringLiteral("C0141")).trimmed() == kSenior ? Standing::Senior : Standing::NotSenior;
}

bool PaperDocument::applyExitRule()
{
    db::Recordset person(m_connection, QStringLiteral("Select * from A001A001 where A0100=? order by RID"),
                         db::Recordset::Lock::ReadOnly, {m.A0100});
    if (person.isEmpty())
        return true;
    // Copied out now because the person recordset is closed before the paper row is opened.
    const QString subject = person.text(QStringLiteral("A0164"));
    if (person.text(QStringLiteral("C0141")).trimmed() != kSenior)
        return true;
    person.close();
    db::Recordset paper(m_connection, QStringLiteral("Select * from A008A001 where A0100=? order by RID"),
                        db::Recordset::Lock::Optimistic, {m.A0100});
    if (paper.isEmpty())
        return false;
    // Overwritten at each passing check of a senior applicant, so Study follows a subject changed
    // after the paper was stored.
    paper.setValue(QStringLiteral("Study"), subject);
    paper.update();
    return true;
}

void PaperDocument::StorePaperDocument(const QString& path, db::Recordset& rows, const QString& fieldName,
                                       const QString& nameField)
{
    // However it ends, the caller's recordset is released and nothing pending is sent later.
    struct Release
    {
        db::Recordset& rows;
        ~Release() { rows = db::Recordset(); }
    } release{rows};

    QByteArray bytes;
    try {
        // Read before the transaction starts, so an unreadable file touches neither the database
        // nor the members.
        bytes = db::loadFileBytes(path);
    } catch (const db::DbError& error) {
        throw ImportError(error);
    }
    // EnsurePersonRecord changes both members in memory, which no database rollback undoes, so the
    // old values are kept for the catch block.
    const QString personBefore = m.A0100;
    const int orderBefore = m.NewOrderID;
    try {
        db::Transaction transaction(m_connection);
        // The caller must have opened rows for this person; an empty recordset means that no paper
        // row exists yet.
        if (rows.isEmpty()) {
            rows.addNew();
            rows.setValue(QStringLiteral("B0110"), m.DwNo);
            if (m.A0100.isEmpty())
                m.A0100 = m_store.EnsurePersonRecord();
            rows.setValue(QStringLiteral("A0100"), m.A0100);
            // Read after EnsurePersonRecord, which may just have assigned the number.
            rows.setValue(QStringLiteral("OrderID"), m.NewOrderID);
            rows.setValue(QStringLiteral("Status"), kCurrentRow);
            rows.setValue(QStringLiteral("id"), kSingleRowId);
        }
        rows.setValue(fieldName, bytes);
        if (!nameField.isEmpty())
            rows.setValue(nameField, fileNameOf(path));
        rows.updateBatch();
        transaction.commit();
    } catch (const db::DbError& error) {
        // A person row made for the paper went back with it.
        m.A0100 = personBefore;
        m.NewOrderID = orderBefore;
        throw ImportError(error);
    }
}

QString PaperDocument::fileNameOf(const QString& path)
{
    // The later separator of either kind counts: in "a\b/c.doc" they stand at 1 and 3, so mid(4)
    // gives "c.doc". Without a separator both searches return -1 and mid(0) keeps the whole text.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace zcps::records
