#pragma once

#include "db/Recordset.h"
#include "records/ApplicantEditorMembers.h"

#include <QString>
#include <QVariant>

namespace zcps {
class Session;
}

namespace zcps::records {

struct RecordEditorConfig;

// The applicant editors' reads and writes of one person's rows. Works on the window's shared
// members (EditRecordset, CurrentSetID, A0100, NewOrderID ...); every value is a bound parameter
// and every table or column name is checked before it enters a statement. Errors throw DbError.
class PersonRecordStore
{
public:
    PersonRecordStore(Session& session, const RecordEditorConfig& config, ApplicantEditorMembers& members);

    // The table of a set for the person type ("A004" -> "A004A001"), checked as a plain name.
    [[nodiscard]] QString setTable(const QString& setId) const;

    // For the load: the person's rows of a set, or the whole table while no person is known;
    // read-only, in the order the rows were written.
    [[nodiscard]] db::Recordset openSetRows(const QString& setId) const;

    // Opens rows, batch-optimistic, on the person's rows of a set, in the order they were written.
    void openPersonRows(const QString& setId, db::Recordset& rows) const;

    // Management mode with no person chosen: writes the basic-data row of a new person "新人" in
    // the unit DwNo and takes its id into A0100. EditRecordset stays open on that row.
    void createNewPerson();

    // The id of the person's basic-data row, written first when it is missing (for the unit DwNo;
    // under A0100 when the window already has an id, else under a new one). The result is also
    // taken into A0100.
    QString EnsurePersonRecord();

    // Writes one field of the person's row of a single-row set through EditRecordset (Null clears
    // it). A missing row is created for the basic-data set and for the editor's own single-row sets
    // (exam, paper); for any other set nothing is written and the result is false. On an error
    // EditRecordset is dropped, so nothing half-written is sent again.
    bool saveField(const QString& setId, const QString& fieldName, const QVariant& value);

    // Personal mode: the unit table's only row becomes the person's unit DwNo with this
    // description; delete and insert stand or fall together.
    void rewriteUnitTable(const QString& description);

    // The description of a code of a code set, or, with a unit flag, of a unit of the editor's
    // unit table; empty when there is none.
    [[nodiscard]] QString CodeDescription(const QString& codeSet, const QString& code,
                                          const QString& unitFlag) const;

    // What the database holds in a field of the person's first row of a set; Null without a row.
    [[nodiscard]] QVariant storedValue(const QString& setId, const QString& fieldName) const;

    // Reads GridCodeList: the code items of the code sets the grids show.
    void openGridCodeList();

    // Closes EditRecordset (pending changes dropped) and forgets its set.
    void releaseEditSet();

    // A new person id: a GUID as 36 characters, upper case, without braces.
    [[nodiscard]] static QString newPersonId();

private:
    void openEditSet(const QString& setId);
    void addPersonRow(db::Recordset& rows, const QString& personId, int orderId) const;

    Session& m_session;
    const RecordEditorConfig& m_config;
    ApplicantEditorMembers& m;
};

} // namespace zcps::records
