/*
 * Builds the applicant editor that fits a person type, adds the standard parts to it, sets the
 * person and mode, and shows it either modally or as a window that deletes itself.
 */
#include "records/ApplicantEditorFactory.h"

#include "records/ApplicantExitPart.h"
#include "records/Frm_Grb_PY.h"
#include "records/Frm_Grb_ZC.h"
#include "records/MemoSetPart.h"
#include "records/PaperDocumentPart.h"
#include "records/SetGridPart.h"
#include "ui/Ui.h"

namespace zcps::records {

void installRecordParts(ApplicantEditor& editor)
{
    installSetGrids(editor);
    installMemoSets(editor);
    installPaperDocument(editor);
    // The exit checks come last, so they ask nothing while another part keeps the window open.
    installApplicantExitChecks(editor);
}

// The editor's constructor has already run the program's installers when installRecordParts adds
// its parts, so the program's parts come first whenever the parts are called in turn.
std::unique_ptr<ApplicantEditor> createApplicantEditor(Session& session, const QString& personType,
                                                       QWidget* parent)
{
    std::unique_ptr<ApplicantEditor> editor;
    if (personType.compare(QLatin1String("A001"), Qt::CaseInsensitive) == 0)
        editor = std::make_unique<Frm_Grb_ZC>(session, parent);
    else if (personType.compare(QLatin1String("A002"), Qt::CaseInsensitive) == 0)
        editor = std::make_unique<Frm_Grb_PY>(session, parent);
    if (editor)
        installRecordParts(*editor);
    return editor;
}

ApplicantEditor* openApplicantEditor(Session& session, const QString& personType, int formWorkState,
                                     const QString& a0100, const QString& dwNo, bool modal, QWidget* parent)
{
    std::unique_ptr<ApplicantEditor> editor = createApplicantEditor(session, personType, parent);
    if (!editor)
        return nullptr;
    // Set before showing, because the load at the first show reads them.
    editor->FormWorkState = formWorkState;
    editor->A0100 = a0100;
    editor->DwNo = dwNo;
    if (modal) {
        ui::runDialog(*editor);
        return nullptr;
    }
    // Qt deletes the window on close, so the unique_ptr must let go of it; the returned pointer is
    // good only until then.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    ApplicantEditor* shown = editor.release();
    shown->show();
    return shown;
}

} // namespace zcps::records
