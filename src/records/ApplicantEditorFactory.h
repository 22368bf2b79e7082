#pragma once

#include <memory>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::records {

class ApplicantEditor;

// Adds the records library's own parts (set grids, memos, exit checks, paper document ...) to a new
// editor, after the parts the program installed. One line per part.
void installRecordParts(ApplicantEditor& editor);

// A new title ("A001": Frm_Grb_ZC) or merit ("A002": Frm_Grb_PY) editor, not shown; nullptr for
// any other person type.
[[nodiscard]] std::unique_ptr<ApplicantEditor>
createApplicantEditor(Session& session, const QString& personType, QWidget* parent = nullptr);

// Opens the applicant editor of the person type with its members set. Modal (the person lists,
// management mode): runs through the dialog runner and is released when it closes; returns
// nullptr. Modeless (the applicant login, personal mode): shown, deleted when it closes; returns it.
ApplicantEditor* openApplicantEditor(Session& session, const QString& personType, int formWorkState,
                                     const QString& a0100, const QString& dwNo, bool modal,
                                     QWidget* parent = nullptr);

} // namespace zcps::records
