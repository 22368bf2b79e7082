#pragma once

#include "db/DbError.h"

#include <QString>

namespace zcps::db {
class Connection;
class Recordset;
} // namespace zcps::db

namespace zcps::records {

struct ApplicantEditorMembers;
class PersonRecordStore;

// The title applicant's paper: a Word file stored whole in the person's A008A001 row (A0801), for
// an applicant who declares the senior level (C0141 "01"). Errors throw.
class PaperDocument
{
public:
    // Reading or writing the document's bytes failed; nothing of this attempt was written.
    class ImportError : public db::DbError
    {
    public:
        explicit ImportError(const db::DbError& error) : db::DbError(error) {}
    };

    enum class Standing
    {
        NoPerson,  // no basic-data row
        NotSenior, // a declared level other than "01", or none
        Senior,
    };

    PaperDocument(db::Connection& connection, ApplicantEditorMembers& members, PersonRecordStore& store);

    [[nodiscard]] Standing standing() const;

    // The exit rule: false when a senior applicant has no paper row. Otherwise true; a senior
    // applicant's subject code (A0164) is then copied into the paper row's Study.
    [[nodiscard]] bool applyExitRule();

    // Writes the file's bytes into the field of the recordset's row, and the file's name into
    // nameField when given, adding the person's row when the recordset has none: one transaction.
    // The recordset is released in any case. A file that cannot be read, or a failed write, throws
    // ImportError and leaves the database as it was (an older document and its name stay).
    void StorePaperDocument(const QString& path, db::Recordset& rows, const QString& fieldName,
                            const QString& nameField = {});

    // The name the file-name box shows: the chosen path's last part.
    [[nodiscard]] static QString fileNameOf(const QString& path);

private:
    db::Connection& m_connection;
    ApplicantEditorMembers& m;
    PersonRecordStore& m_store;
};

} // namespace zcps::records
